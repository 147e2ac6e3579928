#pragma once
// Every modal question, notice, system message box, picker and copy-progress window goes through
// the one DialogService. The application installs the real one; tests install a scripted one that
// answers and records every prompt.

#include <QColor>
#include <QString>
#include <memory>

class QDialog;
class QWidget;

enum class MessageIcon { None, Information, Warning, Question, Critical };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class Answer { None, Ok, Yes, No, Cancel };

struct Prompt {
    enum class Kind {
        Question,    // frmSiNo with yes and no
        Notice,      // frmSiNo with one button
        MessageBox,  // a system message box
        PickFolder,
        PickOpenFile,
    };
    Kind kind = Kind::MessageBox;
    QString title;
    QString text;
    QString okText;                        // Notice: the button's caption
    QColor textColor;                      // Notice/Question: colour of the message, invalid = default
    MessageIcon icon = MessageIcon::None;  // MessageBox
    MessageButtons buttons = MessageButtons::Ok;
    Answer defaultAnswer = Answer::None;   // MessageBox: default button, None = the toolkit's choice
    QString startFolder;                   // pickers
    QString filter;                        // PickOpenFile, e.g. "Playlists (*.m3u *.txt)"
};

// Progress of a long multi-file operation with a Cancel button.
class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;
    // Reports that item `index` (0-based) of the total is being worked on. Returns false once
    // the user has cancelled.
    virtual bool step(int index, const QString& itemName) = 0;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Question, Notice and MessageBox prompts; the answer is Yes, No, Ok or Cancel.
    virtual Answer ask(QWidget* owner, const Prompt& prompt) = 0;
    // Picker prompts; empty text when cancelled.
    virtual QString pick(QWidget* owner, const Prompt& prompt) = 0;
    // `cancelQuestion`, when given, is asked (yes/no) before a Cancel takes effect.
    virtual std::unique_ptr<ProgressReporter> beginProgress(QWidget* owner, const QString& title, int total,
                                                            const QString& cancelQuestion) = 0;
    // Shows one of the program's own modal screens (save dialog, parameter dialogs, name dialog...)
    // and returns its result code.
    virtual int runModal(QDialog* dialog) = 0;
};

DialogService& dialogs();
// Replaces the service; returns the previous one. Passing nullptr restores the real dialogs.
std::unique_ptr<DialogService> setDialogService(std::unique_ptr<DialogService> service);
std::unique_ptr<DialogService> makeWidgetDialogService();

// ---- what callers use ----

// frmSiNo as a yes/no question. Sets and returns DialogResult (1 yes, 2 no).
int askSiNo(QWidget* owner, const QString& caption, const QString& note, QColor textColor = {});
// frmSiNo as a one-button notice (MostraSoloOk). Sets and returns DialogResult (1 when confirmed).
int showSiNoNotice(QWidget* owner, const QString& caption, const QString& note, const QString& okText,
                   QColor textColor = {});
// A system message box.
Answer showMessageBox(QWidget* owner, MessageIcon icon, MessageButtons buttons, const QString& title,
                      const QString& text, Answer defaultAnswer = Answer::None);
QString pickOpenFile(QWidget* owner, const QString& title, const QString& startFolder, const QString& filter);
int execModal(QDialog* dialog);
