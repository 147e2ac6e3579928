#pragma once
// The program's own message dialog: a yes/no question, a notice with one button, or a question with
// a third answer. Yes (or OK) has the focus when it opens; Tab moves it, Enter or Space answers the
// focused side, Escape gives the third answer, else No (a notice: OK).

#include "app/Operation.h"

#include <QDialog>
#include <QFrame>

class ClickableLabel;
class QLabel;
class QToolButton;

// An answer of the dialog: the whole area (picture, label and the space around them) answers a click.
// It takes the focus by Tab, shows it with a frame, and answers Space, Enter and Return.
class AnswerArea : public QFrame {
    Q_OBJECT
public:
    explicit AnswerArea(QWidget* parent = nullptr);
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class frmSiNo : public QDialog {
    Q_OBJECT
public:
    explicit frmSiNo(QWidget* parent = nullptr);

    void setNota(const QString& text);
    void setNotaColor(const QColor& color);
    void setNotaTone(TextTone tone);
    // Turns the dialog into a notice with one button captioned `TestoOK`.
    void MostraSoloOk(const QString& TestoOK);
    void Reimposta() {}
    // Gives the answers their own captions: yes (1), no (2) and, when `cancelText` is not empty, a
    // third one (3) that Escape gives too.
    void showThreeAnswers(const QString& yesText, const QString& noText, const QString& cancelText);

    // 1 yes or OK, 2 no, 3 the third answer, 0 while unanswered; also copied to the shared DialogResult.
    int result() const { return m_result; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}

private:
    void answer(int result);
    void wireAnswer(AnswerArea* area, QToolButton* picture, ClickableLabel* label, int result);

    QLabel* m_lblNota = nullptr;
    QFrame* m_cmdSi = nullptr;
    QFrame* m_cmdNo = nullptr;
    QFrame* m_cmdAnnulla = nullptr;
    QToolButton* m_picSi = nullptr;
    QToolButton* m_picNo = nullptr;
    ClickableLabel* m_lblYes = nullptr;
    ClickableLabel* m_lblNo = nullptr;
    ClickableLabel* m_lblAnnulla = nullptr;
    int m_result = 0;
};
