#include "app/TerminalHost.h"

#include <QTextStream>

namespace {
class SilentCopy : public ProgressReporter {
public:
    bool step(int, const QString&) override { return true; }
};
} // namespace

TerminalHost::TerminalHost(QTextStream& err, QString program, Answer questionAnswer)
    : m_err(err), m_program(std::move(program)), m_questionAnswer(questionAnswer)
{
}

std::unique_ptr<ProgressReporter> TerminalHost::beginCopy(const QString&, int, const QString&)
{
    return std::make_unique<SilentCopy>();
}

Answer TerminalHost::ask(const Prompt& prompt)
{
    QString text = prompt.text;
    text.replace("\r\n", "\n");
    say(prompt.title.isEmpty() ? text : prompt.title + ": " + text);
    if (prompt.kind == Prompt::Kind::Notice || (prompt.kind == Prompt::Kind::MessageBox && prompt.buttons == MessageButtons::Ok))
        return Answer::Ok;
    if (prompt.kind == Prompt::Kind::PickFolder || prompt.kind == Prompt::Kind::PickOpenFile)
        return Answer::Cancel;
    return m_questionAnswer;
}

void TerminalHost::say(const QString& text)
{
    m_err << m_program << ": " << text << '\n';
    m_err.flush();
}

void TerminalHost::writeReport(const OperationReport& report)
{
    for (const QString& line : report.lines())
        say(line);
}

void TerminalHost::StepLines::setOperazione(const QString& text)
{
    if (!text.isEmpty())
        m_host.say(text);
}
