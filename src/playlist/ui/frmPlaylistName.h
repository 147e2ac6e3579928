#pragma once
// Asks for the name of a new named playlist: at most 8 characters, none that a file name cannot
// hold. The answer goes to the shared NewPlaylistName (empty when cancelled).

#include <QDialog>

class QLabel;
class QLineEdit;

class frmPlaylistName : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 8;

    explicit frmPlaylistName(QWidget* parent = nullptr);

    QLineEdit* txtNomePlaylist() const { return m_txtNomePlaylist; }
    void Confirm(); // picOk, lblOk, Enter
    void Cancel();  // picCancel, lblCanc, Escape, the close box

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void textChanged();
    void showWarning(const QString& text);

    QLineEdit* m_txtNomePlaylist = nullptr;
    QLabel* m_lblCaratteriDisponibili = nullptr;
    QLabel* m_lblWarn = nullptr;
    QString m_counterPrefix;
    QString m_blankWarning;
};

// Shows the dialog modally over `owner` and returns NewPlaylistName.
QString askPlaylistName(QWidget* owner);
