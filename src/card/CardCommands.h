#pragma once
// Card operations from the command line, without a display.
//
//   orvel cards                                   the removable cards found, one mount point a line
//   orvel write-card PROJECT_FOLDER CARD_FOLDER   writes a saved project to a card as the editor's
//                                                 write button does; messages go to standard error
//   orvel read-card CARD_FOLDER [NAME]            reads a card back into a new project of the projects
//                                                 folder (the settings file's), named NAME or after the
//                                                 card's project, and gives the MP3 files their own names
//                                                 back as the editor does; prints the project folder
//
// `args` are the words after the command's name. Exit status: 0 done, 1 failed (no card found; the
// card could not be written or read completely; the project name is in use or not usable), 2 bad
// arguments, not a project folder or not a folder.

#include <QStringList>

class QTextStream;

int runCardsCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int runWriteCardCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int runReadCardCommand(const QStringList& args, QTextStream& out, QTextStream& err);
