#pragma once
// Every modal question, notice, system message box, picker and copy-progress window goes through
// the one DialogService. The application installs the real one; tests install a scripted one that
// answers and records every prompt.

#include "app/Operation.h"

#include <QString>
#include <memory>

class QDialog;
class QWidget;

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
// The logic's warnings (showWarning) become message boxes of the dialog service. Installing a
// dialog service does this too.
void showWarningsInWindows();

// ---- what callers use ----

// frmSiNo as a yes/no question. Sets and returns DialogResult (1 yes, 2 no).
int askSiNo(QWidget* owner, const QString& caption, const QString& note, TextTone tone = TextTone::Normal);
// Leaving an editor, or writing a card, with unsaved edits: Save, Discard or Go back, asked in one
// message box (Escape goes back). `discardText` and `backText` replace the last two captions where
// the question offers something else, e.g. writing the saved version.
enum class UnsavedChoice { Save, Discard, GoBack };
UnsavedChoice askAboutUnsavedChanges(QWidget* owner, const QString& text, const QString& discardText = {},
                                     const QString& backText = {});
// frmSiNo as a one-button notice (MostraSoloOk). Sets and returns DialogResult (1 when confirmed).
int showSiNoNotice(QWidget* owner, const QString& caption, const QString& note, const QString& okText,
                   TextTone tone = TextTone::Normal);
// A system message box.
Answer showMessageBox(QWidget* owner, MessageIcon icon, MessageButtons buttons, const QString& title,
                      const QString& text, Answer defaultAnswer = Answer::None);
QString pickOpenFile(QWidget* owner, const QString& title, const QString& startFolder, const QString& filter);
int execModal(QDialog* dialog);
// A folder picker rooted at the desktop; empty text when cancelled.
QString BrowseForFolder(QWidget* ownerWindow, const QString& prompt);
