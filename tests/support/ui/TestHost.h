#pragma once
// An operation host for tests: the steps go to the test's own progress window, yes/no questions
// are recorded and answered with `answerYes`, notices and copy windows go to the scripted dialogs.

#include "app/ProgressWindow.h"
#include "app/ui/WindowHost.h"

#include <QList>

class TestHost : public WindowHost {
public:
    explicit TestHost(ProgressWindow& progress) : WindowHost(nullptr), m_progress(progress) {}

    ProgressWindow& progress() override { return m_progress; }
    Answer ask(const Prompt& prompt) override
    {
        if (prompt.kind != Prompt::Kind::Question)
            return WindowHost::ask(prompt);
        questions << prompt;
        return answerYes ? Answer::Yes : Answer::No;
    }

    bool answerYes = false;
    QList<Prompt> questions;

private:
    ProgressWindow& m_progress;
};
