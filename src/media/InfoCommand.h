#pragma once
// `orvel info [--json] FILE...`: the analysis of each file as the file information panel shows it,
// and whether the players accept the file. Runs without a display.

#include <QStringList>

class QTextStream;

// `args` are the words after "info". Returns 0 when every file was analysed (accepted or not),
// 1 when a file could not be read, 2 for bad arguments. The files are analysed on `threads`
// threads (one for each core by default) and printed in the order given.
int runInfoCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int runInfoCommand(const QStringList& args, QTextStream& out, QTextStream& err, int threads);
