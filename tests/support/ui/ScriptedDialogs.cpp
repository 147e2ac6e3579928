#include "support/ui/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <gtest/gtest.h>

QString describe(const Prompt& prompt)
{
    // Indexed by the integer value of Prompt::Kind, so these names must stay in the same order as
    // its enumerators.
    static const char* kinds[] = {"Question", "Notice", "MessageBox", "PickFolder", "PickOpenFile"};
    return QString("%1 [%2] %3").arg(kinds[static_cast<int>(prompt.kind)], prompt.title, prompt.text);
}

ScriptedDialogs& ScriptedDialogs::answer(Answer a)
{
    m_script.push_back(a);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::choose(const QString& path)
{
    m_script.push_back(path);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::onModal(std::function<void(QDialog*)> handler)
{
    m_script.push_back(std::move(handler));
    return *this;
}

int ScriptedDialogs::runModal(QDialog* dialog)
{
    m_modalScreens << dialog->objectName();
    using Handler = std::function<void(QDialog*)>;
    // A missing or mismatched front entry is left in place, so a queued answer or path still waits
    // for its own prompt.
    if (m_script.empty() || !std::holds_alternative<Handler>(m_script.front())) {
        if (!m_lenient)
            ADD_FAILURE() << "unscripted modal screen: " << dialog->objectName().toStdString();
        return QDialog::Rejected;
    }
    const Handler handler = std::get<Handler>(m_script.front());
    m_script.pop_front();
    // Preset to Rejected so that a handler which closes the dialog without accepting it yields
    // Rejected.
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    handler(dialog);
    // Lets events posted by the handler's clicks run before the result is read; a dialog that is
    // still open is then hidden.
    QCoreApplication::processEvents();
    if (dialog->isVisible())
        dialog->hide();
    return dialog->result();
}

ScriptedDialogs& ScriptedDialogs::cancelProgressAfter(int steps)
{
    m_cancelAfter = steps;
    return *this;
}

ScriptedDialogs& ScriptedDialogs::lenient(bool on)
{
    m_lenient = on;
    return *this;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList list;
    for (const Prompt& p : m_prompts)
        list << p.text;
    return list;
}

QStringList ScriptedDialogs::titles() const
{
    QStringList list;
    for (const Prompt& p : m_prompts)
        list << p.title;
    return list;
}

Answer ScriptedDialogs::ask(QWidget*, const Prompt& prompt)
{
    m_prompts.append(prompt);
    if (!m_script.empty() && std::holds_alternative<Answer>(m_script.front())) {
        const Answer a = std::get<Answer>(m_script.front());
        m_script.pop_front();
        return a;
    }
    if (!m_lenient)
        ADD_FAILURE() << "unscripted prompt: " << describe(prompt).toStdString();
    // Lenient fallback: a Question or any button set other than Ok gets Yes, and a plain Ok notice
    // gets Ok.
    return prompt.kind == Prompt::Kind::Question || prompt.buttons != MessageButtons::Ok ? Answer::Yes : Answer::Ok;
}

QString ScriptedDialogs::pick(QWidget*, const Prompt& prompt)
{
    m_prompts.append(prompt);
    if (!m_script.empty() && std::holds_alternative<QString>(m_script.front())) {
        const QString path = std::get<QString>(m_script.front());
        m_script.pop_front();
        return path;
    }
    if (!m_lenient)
        ADD_FAILURE() << "unscripted picker: " << describe(prompt).toStdString();
    return {};
}

class ScriptedProgress : public ProgressReporter {
public:
    explicit ScriptedProgress(ScriptedDialogs& owner) : m_owner(owner) {}
    bool step(int, const QString&) override
    {
        ++m_owner.m_progressSteps;
        // The count is kept on the owner across every reporter. With cancelAfter 2, calls one and
        // two return true and the third returns false; a negative limit never cancels.
        return m_owner.m_cancelAfter < 0 || m_owner.m_progressSteps <= m_owner.m_cancelAfter;
    }
private:
    ScriptedDialogs& m_owner;
};

std::unique_ptr<ProgressReporter> ScriptedDialogs::beginProgress(QWidget*, const QString&, int, const QString&)
{
    return std::make_unique<ScriptedProgress>(*this);
}

ScopedDialogs::ScopedDialogs()
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The raw pointer is taken before ownership moves into the installed service.
    m_dialogs = dialogs.get();
    m_previous = setDialogService(std::move(dialogs));
}

ScopedDialogs::~ScopedDialogs()
{
    // Leftover entries mean the test scripted prompts that never came.
    if (!m_dialogs->scriptUsedUp())
        ADD_FAILURE() << "the dialog script was not used up";
    setDialogService(std::move(m_previous));
}
