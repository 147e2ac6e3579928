/*
 * The configuration screen loads the projects folder, the player choice and the list of language
 * files from the settings file, then hides Save so it opens with nothing pending. A change the
 * user makes while the form is visible shows Save again, and Save's visibility is the
 * pending-changes flag that hasPendingChanges and Esci read. Salva checks the folder, writes all
 * values in one WriteIniValues call and hides Save only when the write succeeds. Esci asks before
 * dropping pending changes, and an accepted close runs Main().
 */
#include "app/ui/frmConfig.h"

#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "app/ui/Icons.h"
#include "app/Ini.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ProgramFolder.h"
#include "app/ui/Shell.h"
#include "app/ui/Startup.h"
#include "app/ui/Widgets.h"

#include "ui_frmConfig.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace {
constexpr int kFormNumber = 9;

}

frmConfig::frmConfig(QWidget* parent) : Screen("frmConfig", parent)
{
    BusyCursor busy;
    // The Ui object is local, so the widget pointers are copied into members; setupUi makes the
    // widgets children of this form, so they outlive it.
    Ui::frmConfig ui;
    ui.setupUi(this);
    m_cmbLanguage = ui.cmbLanguage;
    m_txtProjectDir = ui.txtProjectDir;
    m_cmdSelPrjDir = ui.cmdSelPrjDir;
    m_optInternal = ui.optInternal;
    m_optExternal = ui.optExternal;
    m_cmdSave = ui.cmdSave;
    m_lblSave = ui.lblSave;
    setIcons({{m_cmdSelPrjDir, AppIcon::Folder}, {m_cmdSave, AppIcon::Save}, {ui.cmdExit, AppIcon::Exit},
              {ui.picHelp, AppIcon::Help}});
    // Routes key presses in the folder box to eventFilter below.
    m_txtProjectDir->installEventFilter(this);

    // Load
    TranslateForm(this, kFormNumber);
    const QString settings = settingsFilePath();
    // The stored text is set before the textChanged connection further down, so loading it marks
    // nothing as changed.
    m_txtProjectDir->setText(ReadIni(settings, "Path", "ProjectsDir", ""));
    m_txtProjectDir->setToolTip(m_txtProjectDir->text());
    m_cmdSelPrjDir->setToolTip(GetString("0090005"));
    // Filled before the currentIndexChanged connection, so picking the stored language does not
    // show Save.
    loadLanguages();
    (ReadIni(settings, "Config", "UseExternalPlayer", "") == "1" ? m_optExternal : m_optInternal)->setChecked(true);
    ShowSaveButton(false);

    connect(m_cmbLanguage, &QComboBox::currentIndexChanged, this, &frmConfig::markChanged);
    connect(m_optInternal, &QRadioButton::clicked, this, &frmConfig::markChanged);
    connect(m_optExternal, &QRadioButton::clicked, this, &frmConfig::markChanged);
    connect(m_txtProjectDir, &QLineEdit::textChanged, this, [this](const QString& text) {
        // textChanged also fires for text set in code, so nothing is marked while the form is not
        // yet shown.
        if (!isVisible())
            return;
        m_txtProjectDir->setToolTip(text);
        markChanged();
    });
    connect(m_cmdSelPrjDir, &QToolButton::clicked, this, &frmConfig::SelectProjectsFolder);
    connect(m_cmdSave, &QToolButton::clicked, this, &frmConfig::Salva);
    connect(m_lblSave, &ClickableLabel::clicked, this, &frmConfig::Salva);
    connect(ui.cmdExit, &QToolButton::clicked, this, &frmConfig::Esci);
    connect(ui.lblEsci, &ClickableLabel::clicked, this, &frmConfig::Esci);
    connect(ui.picHelp, &QToolButton::clicked, this, [this] { ShowHelp(this); });
}

void frmConfig::loadLanguages()
{
    // Language files are listed by name, ignoring case, and each entry drops its last extension:
    // "English.lan" is shown as "English".
    const QStringList files = QDir(languageFolder()).entryList({"*.lan"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files)
        m_cmbLanguage->addItem(QFileInfo(file).completeBaseName());
    // The first file is the default when no language is stored or the stored one is not in the
    // list.
    if (m_cmbLanguage->count() > 0)
        m_cmbLanguage->setCurrentIndex(0);
    const QString configured = ReadIni(settingsFilePath(), "Config", "LanguageFile", "");
    if (!configured.isEmpty()) {
        // The stored name, passed through StripExtension, is matched exactly but without regard to
        // case; no match keeps the first entry.
        const int index = m_cmbLanguage->findText(StripExtension(configured), Qt::MatchFixedString);
        if (index >= 0)
            m_cmbLanguage->setCurrentIndex(index);
    }
}

// isVisibleTo(this) reads Save's own visibility, so the answer holds whether or not the form
// itself is on screen.
bool frmConfig::hasPendingChanges() const { return m_cmdSave->isVisibleTo(this); }

void frmConfig::ShowSaveButton(bool show)
{
    m_cmdSave->setVisible(show);
    m_lblSave->setVisible(show);
    // Enabling happens only on show; Salva disables Save before hiding it.
    if (show)
        m_cmdSave->setEnabled(true);
}

void frmConfig::markChanged()
{
    // Signals raised while the form is built, before it is visible, leave Save hidden.
    if (isVisible())
        ShowSaveButton(true);
}

bool frmConfig::eventFilter(QObject* watched, QEvent* event)
{
    // Any key but Tab in the folder box opens the folder picker; the key itself is swallowed.
    if (watched == m_txtProjectDir && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab and Backtab still move the focus, and F1 goes on to Screen::eventFilter; returning
        // true drops every other key.
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_F1) {
            SelectProjectsFolder();
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void frmConfig::SelectProjectsFolder()
{
    const QString folder = BrowseForFolder(this, GetString("0090005"));
    // A cancelled picker (empty result) or a path that is not a folder leaves the box unchanged;
    // setText fires textChanged, which marks the change.
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return;
    m_txtProjectDir->setText(folder);
}

void frmConfig::Salva()
{
    const QString settings = settingsFilePath();
    const QString folder = m_txtProjectDir->text().trimmed();
    // The trimmed text goes back into the box, so the box shows what is about to be saved.
    m_txtProjectDir->setText(folder);
    if (!QFileInfo(folder).isDir()) {
        showMessageBox(this, MessageIcon::Information, MessageButtons::Ok, GetString("0090010"), GetString("0090015"));
        return;
    }
    // The folder is stored through AddBackslash, and the player as "1" or "0".
    QList<IniEntry> entries = {{"Path", "ProjectsDir", AddBackslash(folder)},
                               {"Config", "UseExternalPlayer", m_optExternal->isChecked() ? "1" : "0"}};
    // With no .lan files the index is -1 and the stored LanguageFile is left as it was.
    if (m_cmbLanguage->currentIndex() >= 0)
        entries.append({"Config", "LanguageFile", m_cmbLanguage->currentText() + ".lan"});
    // The message adds the settings file's path on a new line, and Save stays visible.
    if (!WriteIniValues(settings, entries)) {
        // The changes stay pending, so the user can try again or leave knowing they are lost.
        showMessageBox(this, MessageIcon::Warning, MessageButtons::Ok, GetString("0090010"),
                       GetString("0090020") + "\r\n" + settings);
        return;
    }
    showMessageBox(this, MessageIcon::Information, MessageButtons::Ok, GetString("0090010"), GetString("0090009"));
    m_cmdSave->setEnabled(false);
    ShowSaveButton(false);
}

void frmConfig::Esci()
{
    // With nothing pending the form closes at once; with pending changes any answer but Yes keeps
    // it open.
    if (hasPendingChanges()
        && showMessageBox(this, MessageIcon::Question, MessageButtons::YesNo, GetString("0090010"),
                          GetString("0090008")) != Answer::Yes)
        return;
    close();
}

void frmConfig::closeEvent(QCloseEvent* event)
{
    // Screen::closeEvent may refuse the close, so Main() runs only when the event is still
    // accepted.
    Screen::closeEvent(event);
    if (event->isAccepted())
        Main();
}
