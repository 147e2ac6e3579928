/*
 * Implements the operation host for the command line. Every message passes through say, which
 * holds one process-wide mutex while it writes and flushes, so lines from hosts on several threads
 * never interleave. Copies get either a reporter that never cancels or one that prints throttled
 * progress lines and stops once the host is cancelled.
 */
#include "app/TerminalHost.h"

#include <QMutex>
#include <QTextStream>

#include <unistd.h>

namespace {
class SilentCopy : public ProgressReporter {
public:
    bool step(int, const QString&) override { return true; }
};

QMutex& streamLock()
{
    static QMutex lock;
    return lock;
}
} // namespace

class TerminalHost::ProgressLines : public ProgressReporter {
public:
    explicit ProgressLines(TerminalHost& host) : m_host(host) {}
    bool step(int, const QString& itemName) override
    {
        m_current = itemName;
        return !m_host.cancelled();
    }
    void bytes(qint64 done, qint64 total) override
    {
        // Lines are printed at most once per 1000 ms, but the final one with done equal to total
        // is always printed.
        if (m_lastLine.isValid() && m_lastLine.elapsed() < 1000 && done < total)
            return;
        m_lastLine.start();
        m_host.say(describeCopyProgress(done, total, m_host.m_started.elapsed()) + (m_current.isEmpty() ? QString() : ", " + m_current));
    }

private:
    TerminalHost& m_host;
    QString m_current;
    QElapsedTimer m_lastLine;
};

TerminalHost::TerminalHost(QTextStream& err, QString program, Answer questionAnswer)
    : m_err(err), m_program(std::move(program)), m_questionAnswer(questionAnswer)
{
}

std::unique_ptr<ProgressReporter> TerminalHost::beginCopy(const QString&, int, const QString&)
{
    if (!m_showsCopyProgress)
        return std::make_unique<SilentCopy>();
    // The timer starts only at the first copy, so time estimates for later copies count from
    // there.
    if (!m_started.isValid())
        m_started.start();
    return std::make_unique<ProgressLines>(*this);
}

Answer TerminalHost::ask(const Prompt& prompt)
{
    QString text = prompt.text;
    text.replace("\r\n", "\n");
    say(prompt.title.isEmpty() ? text : prompt.title + ": " + text);
    // Notices and message boxes with only OK are answered Ok. File and folder pickers are
    // cancelled, and every other prompt gets the fixed answer.
    if (prompt.kind == Prompt::Kind::Notice || (prompt.kind == Prompt::Kind::MessageBox && prompt.buttons == MessageButtons::Ok))
        return Answer::Ok;
    if (prompt.kind == Prompt::Kind::PickFolder || prompt.kind == Prompt::Kind::PickOpenFile)
        return Answer::Cancel;
    return m_questionAnswer;
}

void TerminalHost::say(const QString& text)
{
    const QMutexLocker lock(&streamLock());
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
    // An empty step text prints no line.
    if (!text.isEmpty())
        m_host.say(text);
}

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }
