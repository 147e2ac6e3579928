/*
 * Routes every modal prompt in the program through one process-wide DialogService. The service is
 * created lazily as WidgetDialogService and can be swapped with setDialogService. The free
 * functions at the end build a Prompt and pass it to dialogs(), so a replacement service sees
 * every question, notice, picker and modal screen. The widget service shows questions and notices
 * in frmSiNo, message boxes in QMessageBox and pickers in QFileDialog. For a copy it creates a
 * ProgressDialogReporter, which wraps a CopyProgressDialog whose Cancel can be guarded by a yes/no
 * question. askSiNo and showSiNoNotice also store their result in the global DialogResult.
 */
#include "app/ui/Dialogs.h"

#include "app/AppState.h"
#include "app/ui/frmSiNo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>

namespace {

// A function-local static that stays empty until dialogs() or setDialogService fills it.
std::unique_ptr<DialogService>& currentService()
{
    static std::unique_ptr<DialogService> service;
    return service;
}

QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toQtButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::None: break;
    }
    return QMessageBox::NoButton;
}

// Messages join their lines with CR LF; a label wants LF alone.
QString forDisplay(QString text) { return text.replace("\r\n", "\n"); }

// The copy window. Its Cancel takes a click or Escape, never a stray Enter or Space typed while a
// long copy runs: the button takes no focus and is not the default; the window has the focus.
// With a question, Cancel asks it first.
class CopyProgressDialog : public QProgressDialog {
public:
    // The title also becomes the first label text. The empty cancel text is replaced by the button
    // built below.
    CopyProgressDialog(QWidget* owner, const QString& title, int total, QString cancelQuestion)
        : QProgressDialog(title, {}, 0, total, owner), m_cancelQuestion(std::move(cancelQuestion))
    {
        setObjectName("CopyProgress");
        setWindowTitle(title);
        setWindowModality(Qt::WindowModal);
        // The window appears only once the copy is expected to run longer than 300 ms.
        setMinimumDuration(300);
        auto* button = new QPushButton(QProgressDialog::tr("Cancel")); // the toolkit's text, in the user's language
        button->setObjectName("cmdCancel");
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        setCancelButton(button);
        // This removes the dialog's own link from a click straight to canceled, so the click
        // reaches confirmCancel instead.
        QObject::disconnect(button, SIGNAL(clicked()), this, SIGNAL(canceled()));
        QObject::connect(button, &QPushButton::clicked, this, [this] { confirmCancel(); });
        // The dialog's own Escape shortcut cancels at once: it goes through the question too.
        for (QShortcut* escape : findChildren<QShortcut*>()) {
            // Every connection from the built-in Escape shortcut to this dialog is dropped before
            // it is rewired.
            QObject::disconnect(escape, nullptr, this, nullptr);
            QObject::connect(escape, &QShortcut::activated, this, [this] { confirmCancel(); });
        }
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QProgressDialog::showEvent(event);
        // Focus is taken again each time the window is shown, so typed keys land in keyPressEvent
        // rather than on a child.
        setFocus(Qt::OtherFocusReason);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            confirmCancel();
        // Accepting every key keeps QDialog from acting on it, so Enter cannot trigger a button
        // and Escape cannot reject the window.
        event->accept(); // Enter and the rest do nothing here
    }
    void closeEvent(QCloseEvent* event) override
    {
        // Closing from the title bar is refused and treated like a Cancel request, question
        // included.
        event->ignore();
        confirmCancel();
    }

private:
    void confirmCancel()
    {
        // Once the copy is cancelled, further clicks or Escape presses do not ask again.
        if (wasCanceled())
            return;
        // An empty question cancels at once. Otherwise askSiNo must return 1, meaning Yes; any
        // other answer lets the copy run on.
        if (m_cancelQuestion.isEmpty() || askSiNo(this, windowTitle(), m_cancelQuestion) == 1)
            cancel();
    }

    QString m_cancelQuestion;
};

class ProgressDialogReporter : public ProgressReporter {
public:
    ProgressDialogReporter(QWidget* owner, const QString& title, int total, const QString& cancelQuestion)
        : m_dialog(owner, title, total, cancelQuestion)
    {
    }
    // The timer starts on the first step, so elapsed time counts from the first item. Events are
    // processed here so that the Cancel click and repaints happen during a copy that runs
    // synchronously. The return value turns false once the user has cancelled.
    bool step(int index, const QString& itemName) override
    {
        if (!m_started.isValid())
            m_started.start();
        m_item = itemName;
        // The last byte text is kept under the new item name until the next bytes() call replaces
        // it.
        m_dialog.setLabelText(m_bytes.isEmpty() ? itemName : itemName + "\n" + m_bytes);
        m_dialog.setValue(index);
        QCoreApplication::processEvents();
        return !m_dialog.wasCanceled();
    }
    // bytes() does not process events and does not check for cancellation; it only rewrites the
    // label.
    void bytes(qint64 done, qint64 total) override
    {
        m_bytes = describeCopyProgress(done, total, m_started.elapsed());
        m_dialog.setLabelText(m_item + "\n" + m_bytes);
    }
private:
    // The dialog is a member, so it is destroyed together with the reporter the caller holds.
    CopyProgressDialog m_dialog;
    QElapsedTimer m_started;
    QString m_item;
    QString m_bytes;
};

class WidgetDialogService : public DialogService {
public:
    // Notice prompts get a single button. A choice with a yesText gets three buttons, and anything
    // else gets frmSiNo's default pair. A result of 3 means Cancel. A result of 1 means Ok for a
    // Notice and Yes otherwise, and every other result, 2 included, means No.
    Answer ask(QWidget* owner, const Prompt& prompt) override
    {
        if (prompt.kind == Prompt::Kind::MessageBox)
            return messageBox(owner, prompt);
        frmSiNo dialog(owner);
        dialog.setWindowTitle(prompt.title);
        dialog.setNota(forDisplay(prompt.text));
        dialog.setNotaTone(prompt.tone);
        if (prompt.kind == Prompt::Kind::Notice)
            dialog.MostraSoloOk(prompt.okText);
        else if (!prompt.yesText.isEmpty())
            dialog.showThreeAnswers(prompt.yesText, prompt.noText, prompt.cancelText);
        dialog.exec();
        if (dialog.result() == 3)
            return Answer::Cancel;
        return dialog.result() == 1 ? (prompt.kind == Prompt::Kind::Notice ? Answer::Ok : Answer::Yes) : Answer::No;
    }

    // Only PickFolder opens the folder chooser; every other kind opens a file chooser with the
    // prompt's filter.
    QString pick(QWidget* owner, const Prompt& prompt) override
    {
        if (prompt.kind == Prompt::Kind::PickFolder)
            return QFileDialog::getExistingDirectory(owner, prompt.title, prompt.startFolder,
                                                     QFileDialog::ShowDirsOnly);
        return QFileDialog::getOpenFileName(owner, prompt.title, prompt.startFolder, prompt.filter);
    }

    std::unique_ptr<ProgressReporter> beginProgress(QWidget* owner, const QString& title, int total,
                                                    const QString& cancelQuestion) override
    {
        return std::make_unique<ProgressDialogReporter>(owner, title, total, cancelQuestion);
    }

    // Running modal screens here lets a replacement service stand in for their exec.
    int runModal(QDialog* dialog) override { return dialog->exec(); }

private:
    // The Ok button is the starting set, and the YesNo and YesNoCancel choices replace it.
    static Answer messageBox(QWidget* owner, const Prompt& prompt)
    {
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        if (prompt.buttons == MessageButtons::YesNo)
            buttons = QMessageBox::Yes | QMessageBox::No;
        else if (prompt.buttons == MessageButtons::YesNoCancel)
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        QMessageBox box(toQtIcon(prompt.icon), prompt.title, forDisplay(prompt.text), buttons, owner);
        const QList<QMessageBox::StandardButton> order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        // Custom texts go in order to Yes, No and Cancel. If the box lacks one of these buttons,
        // button() finds nothing and that text is skipped.
        for (qsizetype i = 0; i < prompt.buttonTexts.size() && i < order.size(); ++i)
            if (QAbstractButton* button = box.button(prompt.buttons == MessageButtons::Ok ? QMessageBox::Ok : order[i]))
                button->setText(prompt.buttonTexts[i]);
        if (prompt.defaultAnswer != Answer::None)
            box.setDefaultButton(toQtButton(prompt.defaultAnswer));
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        // A box with only Ok answers Ok here. In any other box, an unexpected result code is
        // treated as Cancel.
        default: return prompt.buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel;
        }
    }
};

} // namespace

std::unique_ptr<DialogService> makeWidgetDialogService() { return std::make_unique<WidgetDialogService>(); }

// After setDialogService(nullptr), the next call creates the widget service again.
DialogService& dialogs()
{
    auto& service = currentService();
    if (!service)
        service = makeWidgetDialogService();
    return *service;
}

void showWarningsInWindows()
{
    // The service is looked up when each warning arrives, so a service installed later still
    // receives it. Warnings have no owner window.
    setWarningReceiver([](const Prompt& prompt) { dialogs().ask(nullptr, prompt); });
}

std::unique_ptr<DialogService> setDialogService(std::unique_ptr<DialogService> service)
{
    // Installing any service also routes the logic's warnings to whichever service is current.
    showWarningsInWindows();
    // The previous service is returned to the caller. It is null if no service had been created
    // yet.
    auto previous = std::move(currentService());
    currentService() = std::move(service);
    return previous;
}

int askSiNo(QWidget* owner, const QString& caption, const QString& note, TextTone tone)
{
    // DialogResult reads 0 while the question is open.
    DialogResult = 0;
    // Any answer other than Yes, Cancel included, gives 2.
    DialogResult = dialogs().ask(owner, Prompt::question(caption, note, tone)) == Answer::Yes ? 1 : 2;
    return DialogResult;
}

Answer askChoice(QWidget* owner, const QString& caption, const QString& note, const QString& yesText,
                 const QString& noText, const QString& cancelText)
{
    return dialogs().ask(owner, Prompt::choice(caption, note, yesText, noText, cancelText));
}

int showSiNoNotice(QWidget* owner, const QString& caption, const QString& note, const QString& okText,
                   TextTone tone)
{
    DialogResult = 0;
    // Only Ok gives 1; every other answer gives 0.
    DialogResult = dialogs().ask(owner, Prompt::notice(caption, note, okText, tone)) == Answer::Ok ? 1 : 0;
    return DialogResult;
}

Answer showMessageBox(QWidget* owner, MessageIcon icon, MessageButtons buttons, const QString& title,
                      const QString& text, Answer defaultAnswer)
{
    return dialogs().ask(owner, Prompt::messageBox(icon, buttons, title, text, defaultAnswer));
}

int execModal(QDialog* dialog) { return dialogs().runModal(dialog); }

QString pickOpenFile(QWidget* owner, const QString& title, const QString& startFolder, const QString& filter)
{
    Prompt prompt;
    prompt.kind = Prompt::Kind::PickOpenFile;
    prompt.title = title;
    prompt.startFolder = startFolder;
    prompt.filter = filter;
    return dialogs().pick(owner, prompt);
}

// The prompt text becomes the window title; the start folder is left empty.
QString BrowseForFolder(QWidget* ownerWindow, const QString& prompt)
{
    Prompt request;
    request.kind = Prompt::Kind::PickFolder;
    request.title = prompt;
    return dialogs().pick(ownerWindow, request);
}
