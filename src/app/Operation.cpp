/*
 * Builds the prompts that operations hand to OperationHost::ask and turns the answers into plain
 * results. It also formats sizes and copy progress for people. Warnings given outside any
 * operation go to one replaceable receiver, or to standard error when none is installed.
 */
#include "app/Operation.h"

#include "app/Language.h"

#include <QStringList>
#include <cstdio>
#include <utility>

Prompt Prompt::question(const QString& caption, const QString& text, TextTone tone)
{
    Prompt prompt;
    prompt.kind = Kind::Question;
    prompt.title = caption;
    prompt.text = text;
    prompt.tone = tone;
    return prompt;
}

Prompt Prompt::notice(const QString& caption, const QString& text, const QString& okText, TextTone tone)
{
    // A notice starts as a question and changes only its kind and its button caption.
    Prompt prompt = question(caption, text, tone);
    prompt.kind = Kind::Notice;
    prompt.okText = okText;
    return prompt;
}

Prompt Prompt::messageBox(MessageIcon icon, MessageButtons buttons, const QString& title, const QString& text,
                          Answer defaultAnswer)
{
    Prompt prompt;
    prompt.kind = Kind::MessageBox;
    prompt.icon = icon;
    prompt.buttons = buttons;
    prompt.title = title;
    prompt.text = text;
    prompt.defaultAnswer = defaultAnswer;
    return prompt;
}

bool OperationHost::askYesNo(const QString& caption, const QString& text, TextTone tone)
{
    // Only Yes counts as agreement: No, Cancel, Ok and None all give false.
    return ask(Prompt::question(caption, text, tone)) == Answer::Yes;
}

void OperationHost::notice(const QString& caption, const QString& text, const QString& okText, TextTone tone)
{
    ask(Prompt::notice(caption, text, okText, tone));
}

Answer OperationHost::messageBox(MessageIcon icon, MessageButtons buttons, const QString& title,
                                 const QString& text, Answer defaultAnswer)
{
    return ask(Prompt::messageBox(icon, buttons, title, text, defaultAnswer));
}

QStringList OperationReport::lines() const
{
    QStringList lines;
    for (const OperationProblem& problem : problems)
        lines << (problem.reason.isEmpty() ? problem.file : problem.file + ": " + problem.reason);
    return lines;
}

QString formatSize(qint64 bytes, const QLocale& locale)
{
    static const char* const units[] = {"bytes", "KB", "MB", "GB", "TB"};
    // Below 1024 the count stays whole, e.g. 500 gives "500 bytes".
    if (bytes < 1024)
        return locale.toString(bytes) + " " + units[0];
    double value = double(bytes);
    int unit = 0;
    // The limit on unit stops at TB, so larger sizes show as many TB. For example, 1536 divides
    // once to 1.5 and gives "1.5 KB".
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    return locale.toString(value, 'f', 1) + " " + units[unit];
}

QString describeCopyProgress(qint64 done, qint64 total, qint64 elapsedMs)
{
    QString left = "?";
    if (done > 0 && elapsedMs > 0) {
        // The rest is estimated at the rate so far, and adding 0.5 rounds to the nearest second.
        // For example, done 100, total 300 and elapsed 6000 ms give 200 × 6000 / 100 / 1000 = 12
        // s.
        const qint64 seconds = qint64(double(total - done) * double(elapsedMs) / double(done) / 1000.0 + 0.5);
        // For example, 125 seconds read "2 min 5 s".
        left = seconds >= 60 ? QString("%1 min %2 s").arg(seconds / 60).arg(seconds % 60) : QString("%1 s").arg(seconds);
    }
    // With nothing done yet, or no time elapsed, the time left stays "?".
    return GetString("9200007").arg(formatSize(done), formatSize(total), left);
}

namespace {
WarningReceiver& warningReceiver()
{
    static WarningReceiver receiver;
    return receiver;
}
} // namespace

void showWarning(const QString& title, const QString& text)
{
    const Prompt prompt = Prompt::messageBox(MessageIcon::Warning, MessageButtons::Ok, title, text);
    // Without a receiver the text goes to standard error, with CRLF pairs turned into LF.
    if (const WarningReceiver& receiver = warningReceiver())
        receiver(prompt);
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(QString(text).replace("\r\n", "\n")));
}

WarningReceiver setWarningReceiver(WarningReceiver receiver)
{
    // The previous receiver is handed back, so a caller can put it back afterwards.
    return std::exchange(warningReceiver(), std::move(receiver));
}
