#pragma once
// Card operations from the command line, without a display.
//
//   orvel cards                                   the removable cards found, one mount point a line
//   orvel write-card PROJECT_FOLDER CARD_FOLDER   writes a saved project to a card as the editor's
//                                                 write button does; messages go to standard error
//
// `args` are the words after the command's name. Exit status: 0 done, 1 failed (no card found; the
// card could not be written completely), 2 bad arguments or not a project folder.

#include <QStringList>

class QTextStream;

int runCardsCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int runWriteCardCommand(const QStringList& args, QTextStream& out, QTextStream& err);
