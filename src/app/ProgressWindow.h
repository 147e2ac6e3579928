#pragma once
// The progress of a long operation: a bar between ProgMin and ProgMax and an optional file
// counter "n/m". The operation drives it between its own steps; the user's Cancel only raises
// OperationCancelled. frmProgress shows it in a window; the command line prints it.

#include <QString>

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;

    int ProgMin = 0;
    int ProgMax = 0;
    int TotFile = 0;
    int IndiceFile = 0;

    void Progresso(int valProg);
    void Step(int NumFile, bool IndiceFileAutomatico);
    void IncrementaContatoreFile();
    // The operation text (lblOperazione).
    virtual void setOperazione(const QString& text) = 0;
    // Hidden while the operation asks a question, shown again afterwards.
    virtual void setShown(bool shown) = 0;

    int progressValue() const { return m_value; }
    double barFraction() const { return m_barFraction; }
    bool counterShown() const { return m_counterShown; }
    QString counterText() const { return QString::number(IndiceFile) + "/" + QString::number(TotFile); }

protected:
    // Called after every change of the bar or the counter; a window repaints and yields.
    virtual void refresh() = 0;

private:
    bool moveBar();
    void showCounter();

    int m_value = 0;
    double m_barFraction = 0;
    bool m_counterShown = false;
};
