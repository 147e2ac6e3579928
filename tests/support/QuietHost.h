#pragma once
// An operation host for tests of the logic: what the operation says is kept as text, questions get
// a fixed answer.

#include "app/TerminalHost.h"

#include <QString>
#include <QTextStream>

class QuietHost : public TerminalHost {
public:
    explicit QuietHost(Answer questionAnswer = Answer::No) : TerminalHost(m_stream, "test", questionAnswer) {}
    QString said() const { return m_text; }

private:
    QString m_text;
    QTextStream m_stream{&m_text};
};
