/*
 * Implements the command-line dialog service. Each prompt is printed to the given stream as
 * "program: title: text". Questions get one fixed answer, and pickers and modal screens come back
 * cancelled. ScopedConsoleDialogs installs this service through setDialogService and restores the
 * previous service when it is destroyed.
 */
#include "app/ConsoleDialogs.h"

#include <QDialog>
#include <QTextStream>

namespace {
class SilentProgress : public ProgressReporter {
public:
    bool step(int, const QString&) override { return true; }
};
}

ConsoleDialogs::ConsoleDialogs(QTextStream& err, QString program, Answer questionAnswer)
    : m_err(err), m_program(std::move(program)), m_questionAnswer(questionAnswer)
{
}

Answer ConsoleDialogs::ask(QWidget*, const Prompt& prompt)
{
    QString text = prompt.text;
    // Windows line breaks become single newlines, so no stray carriage returns are printed.
    text.replace("\r\n", "\n");
    m_err << m_program << ": ";
    if (!prompt.title.isEmpty())
        m_err << prompt.title << ": ";
    m_err << text << '\n';
    m_err.flush();
    // Notices and OK-only message boxes allow only one answer. Every other prompt gets the answer
    // given to the constructor.
    if (prompt.kind == Prompt::Kind::Notice || (prompt.kind == Prompt::Kind::MessageBox && prompt.buttons == MessageButtons::Ok))
        return Answer::Ok;
    return m_questionAnswer;
}

QString ConsoleDialogs::pick(QWidget*, const Prompt&) { return {}; }

std::unique_ptr<ProgressReporter> ConsoleDialogs::beginProgress(QWidget*, const QString&, int, const QString&)
{
    return std::make_unique<SilentProgress>();
}

// A modal screen reports Rejected, as if the user had cancelled it.
int ConsoleDialogs::runModal(QDialog*) { return QDialog::Rejected; }

ScopedConsoleDialogs::ScopedConsoleDialogs(QTextStream& err, const QString& program, Answer questionAnswer)
    : m_previous(setDialogService(std::make_unique<ConsoleDialogs>(err, program, questionAnswer)))
{
}

ScopedConsoleDialogs::~ScopedConsoleDialogs() { setDialogService(std::move(m_previous)); }
