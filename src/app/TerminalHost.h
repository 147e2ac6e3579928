#pragma once
// The operation host of the command line, where no window can be shown: the progress window's
// step texts, every notice, question and message box go to a text stream (the command's standard
// error) as "program: caption: text"; questions get a fixed answer. A copy shows its progress
// (bytes done of all, the current file, the time left) at most once a second when asked to, which
// the commands do only when standard error is a terminal. Several hosts may write to one stream from
// threads of their own: each line is written whole.

#include "app/Operation.h"
#include "app/ProgressWindow.h"

#include <QElapsedTimer>

class QTextStream;

class TerminalHost : public OperationHost {
public:
    // `program` starts every line ("orvel write-card"); `questionAnswer` answers yes/no questions.
    TerminalHost(QTextStream& err, QString program, Answer questionAnswer = Answer::No);

    ProgressWindow& progress() override { return m_progress; }
    std::unique_ptr<ProgressReporter> beginCopy(const QString& title, int total, const QString& cancelQuestion) override;
    Answer ask(const Prompt& prompt) override;

    // Copies print their progress lines.
    void setShowsCopyProgress(bool shows) { m_showsCopyProgress = shows; }
    // One line "program: text".
    void say(const QString& text);
    // One line per problem: "program: file: reason".
    void writeReport(const OperationReport& report);

private:
    class StepLines : public ProgressWindow {
    public:
        explicit StepLines(TerminalHost& host) : m_host(host) {}
        void setOperazione(const QString& text) override;
        void setShown(bool) override {}

    protected:
        void refresh() override {}

    private:
        TerminalHost& m_host;
    };
    class ProgressLines;

    QTextStream& m_err;
    QString m_program;
    Answer m_questionAnswer;
    StepLines m_progress{*this};
    bool m_showsCopyProgress = false;
    QElapsedTimer m_started; // since the first copy of the operation
};

// Whether standard error is a terminal.
bool standardErrorIsTerminal();
