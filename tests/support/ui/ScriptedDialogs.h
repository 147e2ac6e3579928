#pragma once
// A DialogService for tests: answers prompts from a script and records every prompt asked.

#include "app/ui/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <variant>

class ScriptedDialogs : public DialogService {
public:
    // Answers the next Question/Notice/MessageBox prompt.
    ScriptedDialogs& answer(Answer a);
    // Answers the next picker prompt (empty text = cancelled).
    ScriptedDialogs& choose(const QString& path);
    // Cancels the copy/progress window after `steps` calls to step().
    ScriptedDialogs& cancelProgressAfter(int steps);

    // Drives the next modal screen: the handler gets the dialog (set up and translated, not yet
    // shown) and acts on it, typically by clicking its buttons; the result is the dialog's result.
    ScriptedDialogs& onModal(std::function<void(QDialog*)> handler);
    QStringList modalScreens() const { return m_modalScreens; } // object names, in order

    // By default an unscripted prompt fails the test; a lenient script answers Ok/Yes or empty text.
    ScriptedDialogs& lenient(bool on = true);

    const QList<Prompt>& prompts() const { return m_prompts; }
    QStringList texts() const;  // the text of every prompt, in order
    QStringList titles() const;
    bool scriptUsedUp() const { return m_script.empty(); }
    int progressSteps() const { return m_progressSteps; }

    Answer ask(QWidget* owner, const Prompt& prompt) override;
    QString pick(QWidget* owner, const Prompt& prompt) override;
    std::unique_ptr<ProgressReporter> beginProgress(QWidget* owner, const QString& title, int total,
                                                    const QString& cancelQuestion) override;
    int runModal(QDialog* dialog) override;

private:
    friend class ScriptedProgress;
    std::deque<std::variant<Answer, QString, std::function<void(QDialog*)>>> m_script;
    QStringList m_modalScreens;
    QList<Prompt> m_prompts;
    bool m_lenient = false;
    int m_cancelAfter = -1;
    int m_progressSteps = 0;
};

// Installs a ScriptedDialogs for the lifetime of the guard.
class ScopedDialogs {
public:
    ScopedDialogs();
    ~ScopedDialogs();
    ScriptedDialogs* operator->() { return m_dialogs; }
    ScriptedDialogs& operator*() { return *m_dialogs; }

private:
    ScriptedDialogs* m_dialogs;
    std::unique_ptr<DialogService> m_previous;
};

QString describe(const Prompt& prompt);
