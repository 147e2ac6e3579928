#pragma once
// The dialog service of the command line, where no window can be shown: every notice, question and
// message box is written to a text stream (the command's standard error) as "caption: text";
// questions get a fixed answer, pickers and the program's own modal screens are cancelled, and
// copies run without a progress window.

#include "app/ui/Dialogs.h"

class QTextStream;

class ConsoleDialogs : public DialogService {
public:
    // `program` starts every line ("orvel write-card"); `questionAnswer` answers yes/no questions.
    ConsoleDialogs(QTextStream& err, QString program, Answer questionAnswer = Answer::No);

    Answer ask(QWidget* owner, const Prompt& prompt) override;
    QString pick(QWidget* owner, const Prompt& prompt) override;
    std::unique_ptr<ProgressReporter> beginProgress(QWidget* owner, const QString& title, int total,
                                                    const QString& cancelQuestion) override;
    int runModal(QDialog* dialog) override;

private:
    QTextStream& m_err;
    QString m_program;
    Answer m_questionAnswer;
};

// Installs a ConsoleDialogs for the lifetime of the guard.
class ScopedConsoleDialogs {
public:
    ScopedConsoleDialogs(QTextStream& err, const QString& program, Answer questionAnswer = Answer::No);
    ~ScopedConsoleDialogs();
    ScopedConsoleDialogs(const ScopedConsoleDialogs&) = delete;
    ScopedConsoleDialogs& operator=(const ScopedConsoleDialogs&) = delete;

private:
    std::unique_ptr<DialogService> m_previous;
};
