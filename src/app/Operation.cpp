#include "app/Operation.h"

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

Prompt Prompt::choice(const QString& caption, const QString& text, const QString& yesText, const QString& noText,
                      const QString& cancelText)
{
    Prompt prompt = question(caption, text);
    prompt.yesText = yesText;
    prompt.noText = noText;
    prompt.cancelText = cancelText;
    return prompt;
}

Prompt Prompt::notice(const QString& caption, const QString& text, const QString& okText, TextTone tone)
{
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
    if (const WarningReceiver& receiver = warningReceiver())
        receiver(prompt);
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(QString(text).replace("\r\n", "\n")));
}

WarningReceiver setWarningReceiver(WarningReceiver receiver)
{
    return std::exchange(warningReceiver(), std::move(receiver));
}
