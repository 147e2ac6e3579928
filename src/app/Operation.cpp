#include "app/Operation.h"

#include <QStringList>
#include <cstdio>
#include <utility>

bool OperationHost::askYesNo(const QString& caption, const QString& text, TextTone tone)
{
    Prompt prompt;
    prompt.kind = Prompt::Kind::Question;
    prompt.title = caption;
    prompt.text = text;
    prompt.tone = tone;
    return ask(prompt) == Answer::Yes;
}

void OperationHost::notice(const QString& caption, const QString& text, const QString& okText, TextTone tone)
{
    Prompt prompt;
    prompt.kind = Prompt::Kind::Notice;
    prompt.title = caption;
    prompt.text = text;
    prompt.okText = okText;
    prompt.tone = tone;
    ask(prompt);
}

Answer OperationHost::messageBox(MessageIcon icon, MessageButtons buttons, const QString& title,
                                 const QString& text, Answer defaultAnswer)
{
    Prompt prompt;
    prompt.kind = Prompt::Kind::MessageBox;
    prompt.icon = icon;
    prompt.buttons = buttons;
    prompt.title = title;
    prompt.text = text;
    prompt.defaultAnswer = defaultAnswer;
    return ask(prompt);
}

QStringList OperationReport::lines() const
{
    QStringList lines;
    for (const OperationProblem& problem : problems)
        lines << (problem.reason.isEmpty() ? problem.file : problem.file + ": " + problem.reason);
    return lines;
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
    Prompt prompt;
    prompt.kind = Prompt::Kind::MessageBox;
    prompt.icon = MessageIcon::Warning;
    prompt.title = title;
    prompt.text = text;
    if (const WarningReceiver& receiver = warningReceiver())
        receiver(prompt);
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(QString(text).replace("\r\n", "\n")));
}

WarningReceiver setWarningReceiver(WarningReceiver receiver)
{
    return std::exchange(warningReceiver(), std::move(receiver));
}
