/*
 * Moves the progress bar and the file counter, calling refresh after each visible change.
 */
#include "app/ProgressWindow.h"

bool ProgressWindow::moveBar()
{
    // A value outside ProgMin..ProgMax changes nothing: the bar keeps its fraction.
    if (m_value > ProgMax || m_value < ProgMin)
        return false;
    // For example, with ProgMax 10 a value of 5 gives 0.5. With ProgMax 0 the fraction is 0.
    m_barFraction = ProgMax > 0 ? static_cast<double>(m_value) / ProgMax : 0;
    refresh();
    return true;
}

void ProgressWindow::showCounter()
{
    m_counterShown = true;
    refresh();
}

void ProgressWindow::Progresso(int valProg)
{
    m_value = valProg;
    moveBar();
}

void ProgressWindow::Step(int NumFile, bool IndiceFileAutomatico)
{
    ++m_value;
    // Even when the bar refuses, m_value stays incremented. The counter is then left alone.
    if (!moveBar())
        return;
    // A NumFile of zero or less hides the counter.
    if (NumFile <= 0) {
        m_counterShown = false;
        refresh();
        return;
    }
    if (IndiceFileAutomatico)
        ++IndiceFile;
    else
        IndiceFile = NumFile;
    showCounter();
}

void ProgressWindow::IncrementaContatoreFile()
{
    ++IndiceFile;
    showCounter();
}
