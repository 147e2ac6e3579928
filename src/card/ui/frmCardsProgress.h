#pragma once
// The progress of a write to several cards at once: a line per card and one Cancel for them all.

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;

class frmCardsProgress : public QDialog {
    Q_OBJECT
public:
    // `onCancel` runs when the user confirms the Cancel.
    frmCardsProgress(QWidget* owner, const QStringList& cards, std::function<void()> onCancel);

    // Sets the line of card `index` to "<card>: <text>". Safe from any thread.
    void setLine(int index, const QString& text);
    QString linesShown() const;
    void Annulla();

private:
    QLabel* m_lblCards = nullptr;
    QStringList m_cards;
    QStringList m_lines;
    std::function<void()> m_onCancel;
};
