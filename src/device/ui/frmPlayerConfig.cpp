/*
 * Main editor of a project's player configuration. It loads lazily on first show. Loading arranges
 * the sections, pictures and mode labels from the player model's editor layout, reads the device
 * file's parameters into sliders and radio buttons, and opens the input associations when the
 * player has inputs. Save builds a ProjectSaveJob from the widgets, runs it under a progress
 * window, reports the outcome and then checks the saved project for card problems. Closing, Escape
 * and writing a card first settle unsaved changes. The serial, extra, fade, playlist, schedule and
 * card screens all open from here.
 */
#include "device/ui/frmPlayerConfig.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "app/Ini.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ProgramEnd.h"
#include "app/ProgramFolder.h"
#include "app/Settings.h"
#include "app/ui/Shell.h"
#include "app/ui/Widgets.h"
#include "card/ui/CardActions.h"
#include "app/ui/frmProgress.h"
#include "app/ui/WindowHost.h"
#include "project/ProjectLoading.h"
#include "device/ui/frmConfig485.h"
#include "device/ui/frmPanelExtra.h"
#include "device/ui/frmTempiFade.h"
#include "device/ui/InputArea.h"
#include "media/DurationCache.h"
#include "project/PlayerModel.h"
#include "device/PlayerDescription.h"
#include "device/ProjectSave.h"
#include "project/ProjectCheck.h"
#include "project/ProjectFolder.h"
#include "project/ui/WizardScreen.h"
#include "playlist/ui/frmPlaylistEditor.h"
#include "project/ui/frmSalva.h"
#include "schedule/ui/frmPalinsesto.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace {

constexpr int kFormNumber = 4;
constexpr int kTitleRoom = 32; // the title's indent and padding in the group box frame
constexpr qsizetype kProblemsShown = 20; // a message box taller than the screen hides its button

QString joinedLines(const QStringList& parts) { return parts.join("\r\n"); }

// Gives the object name of the layout's picture widget; None gives an empty name, which matches no
// widget in arrangeSections, so every picture is hidden.
QString pictureName(PlayerPicture picture)
{
    switch (picture) {
    case PlayerPicture::SecuritySmall: return "picSecuritySmall";
    case PlayerPicture::DinSmall: return "picDinSmall";
    case PlayerPicture::DinLarge: return "picDin";
    case PlayerPicture::ReplayLarge: return "picReplay";
    case PlayerPicture::PanelLarge: return "picPanel";
    case PlayerPicture::None: break;
    }
    return {};
}

// Same mapping for the mode labels; None leaves all six hidden.
QString modeLabelName(ModeLabel label)
{
    switch (label) {
    case ModeLabel::DinSmall: return "lblModoDin";
    case ModeLabel::DinLarge: return "lblModoDinBig";
    case ModeLabel::ReplaySmall: return "lblModoReplay";
    case ModeLabel::ReplayLarge: return "lblModoReplayBig";
    case ModeLabel::PanelSmall: return "lblModoPanel";
    case ModeLabel::PanelLarge: return "lblModoPanelBig";
    case ModeLabel::None: break;
    }
    return {};
}

// The problems of one kind under their heading; a failed copy is named by its file's name.
void appendProblems(QStringList& parts, const OperationReport& report, OperationProblem::Kind kind,
                    const QString& heading)
{
    QStringList lines;
    for (const OperationProblem& problem : report.problems) {
        if (problem.kind != kind)
            continue;
        // Example: a NotCopied problem for songs/a.mp3 with reason R gives "a.mp3: R" (the name
        // ExtractFileName returns), while other kinds keep the full file and drop the colon when
        // the reason is empty.
        if (kind == OperationProblem::Kind::NotCopied)
            lines << ExtractFileName(problem.file) + ": " + problem.reason;
        else
            lines << (problem.reason.isEmpty() ? problem.file : problem.file + ": " + problem.reason);
    }
    // A kind with no problems adds neither its heading nor any line.
    if (!lines.isEmpty())
        parts << heading << lines;
}

} // namespace

void showProjectSaveReport(OperationHost& host, const OperationReport& report)
{
    using Kind = OperationProblem::Kind;
    // Any Missing problem outranks everything: only the first one is shown, as a notice, and
    // nothing else is reported.
    for (const OperationProblem& problem : report.problems) {
        if (problem.kind == Kind::Missing) {
            host.notice(GetString("0070009"), GetString("0070019") + ":\r\n" + problem.file, GetString("0140022"));
            return;
        }
    }
    // A cancelled save gets its own information box, not the problem list.
    if (report.status == OperationReport::Status::Cancelled) {
        host.messageBox(MessageIcon::Information, MessageButtons::Ok, GetString("0070005"), GetString("0070010"));
        return;
    }
    // Any other unsuccessful report lists its problems grouped by kind, in the heading order
    // below, with empty kinds left out.
    if (!report.succeeded()) {
        QStringList parts;
        appendProblems(parts, report, Kind::NotWritten, GetString("0030005"));
        appendProblems(parts, report, Kind::NotCopied, GetString("0070025"));
        appendProblems(parts, report, Kind::KeptInPlace, GetString("0070026"));
        appendProblems(parts, report, Kind::RowLeftOut, GetString("0040069"));
        host.messageBox(MessageIcon::Warning, MessageButtons::Ok, GetString("0070007"), joinedLines(parts));
        return;
    }
    host.messageBox(MessageIcon::Information, MessageButtons::Ok, GetString("0070005"), GetString("0070006"));
}

namespace {

// After a save: the problems that keep the project from being written to a card, one line each
// (the first ones of a long list), in one warning; nothing when there are none.
void showProjectCheckProblems(OperationHost& host, const QList<CheckProblem>& problems)
{
    if (problems.isEmpty())
        return;
    QStringList lines = {GetString("9500051")};
    // The count is clamped to the list's size, so a short list is taken whole.
    for (const CheckProblem& problem : problems.first(std::min(problems.size(), kProblemsShown)))
        lines << describeCheckProblem(problem);
    // Example: 25 problems show the first 20, then a last line counting the remaining 5.
    if (problems.size() > kProblemsShown)
        lines << QString::fromUtf8("\u2026 ") + GetString("9500052") + ": " + QString::number(problems.size() - kProblemsShown);
    host.messageBox(MessageIcon::Warning, MessageButtons::Ok, GetString("9500050"), joinedLines(lines));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Load

void frmPlayerConfig::setVisible(bool visible)
{
    // Loading runs before the widget becomes visible, so the first show never displays unfilled
    // controls; later shows skip it.
    if (visible && !m_loaded)
        Load();
    Screen::setVisible(visible);
}

void frmPlayerConfig::Load()
{
    // m_loaded is set before any work, so a show during loading does not load again; markModified
    // and the activation update also wait on it.
    if (m_loaded)
        return;
    m_loaded = true;
    BusyCursor busy;
    TranslateForm(this, kFormNumber);
    setWindowTitle("Orvel GUI - " + GetString("0040000") + " - " + Project.ProjectName + "[*]");
    control<QLabel>("lblNomeProgetto")->setText(Project.ProjectName);
    m_inputArea->afterTranslate();
    // Mirrored right after translation, and again in applySerialTexts once the player-specific
    // serial texts are in place.
    mirrorSerialTexts();
    SaveMp3Inputs = true;
    m_inputArea->setUseExternalPlayer(AppSettings.UseExternalPlayer);
    m_inputs.setProjectFolder(Project.ProjectFolder);

    const PlayerModel player = PlayerModel::of(Project);
    m_layout = player.editorLayout();
    if (!NoInputMode())
        openInputAssociations();
    // Funzione 0 starts the file browser in the last MP3 folder and any other value in the project
    // folder; Funzione 2 also restores the read-back names.
    const QString folder = Funzione == 0 ? lastMp3Folder() : Project.ProjectFolder;
    if (Funzione == 2)
        restoreReadBackNames();
    // A folder that no longer exists falls back to the home folder.
    m_inputArea->setFolder(QFileInfo(folder).isDir() ? folder : QDir::homePath());

    // The parameters are read with the layout's loop-mode flag and shown before the sections are
    // arranged, which decides which of them are visible.
    showParameters(readEditorParameters(ProjectFiles(Project.ProjectFolder).deviceFile(), m_layout.sections.loopMode));
    (Project.Analyzer ? control<QRadioButton>("opt_Analizer_On") : control<QRadioButton>("optAlalizer_Off"))
        ->setChecked(true);
    m_reportPath = ProjectFiles(Project.ProjectFolder).report(Project.ProjectName);

    arrangeSections();
    if (m_layout.sections.loopMode) {
        control<QRadioButton>("optMPLL_loop")->setText("5 - " + GetString("0040042"));
        control<QRadioButton>("optMPLL_NoLoop")->setText("6 - " + GetString("0040043"));
    }
    // For players that keep the flag, Project.Use485 is refreshed from the project file before
    // UpdateRs485Inputs uses it below.
    if (player.keepsUse485())
        Project.Use485 = ProjectFiles(Project.ProjectFolder).use485();
    applySerialTexts();
    m_inputArea->setVisible(!NoInputMode());
    setTipoPlayer(playerDescription(Project.PlayerType, Project.PlayerConfig, Project.PlayerMode,
                                    Project.PlayerConfigDesc));
    if (!CardPath.isEmpty())
        AggiornaPercorsoMemoryCard();
    UpdateRs485Inputs();
    control<QSlider>("sliVolume")->setFocus(Qt::OtherFocusReason); // the first control of every layout
    setWindowModified(false); // what the load showed is what the project folder holds
}

void frmPlayerConfig::openInputAssociations()
{
    // On success nothing is shown; on failure loading goes on and the user gets the database's
    // last error text.
    if (m_inputs.open(Project.ProjectFolder))
        return;
    // Without its database the editor cannot store any association: say so rather than fail quietly.
    showSiNoNotice(this, GetString("0040051"), GetString("0040070") + "\r\n" + m_inputs.associations().lastErrorText(),
                   GetString("0140022"));
}

// The global function restores the names; the rows it reports as unsafe, if any, are shown in one
// notice.
void frmPlayerConfig::restoreReadBackNames() { showUnsafeRows(::restoreReadBackNames(Project)); }

void frmPlayerConfig::showUnsafeRows(const QStringList& rows)
{
    if (rows.isEmpty())
        return;
    showSiNoNotice(this, GetString("0040051"), GetString("0040069") + "\r\n" + rows.join("\r\n"), GetString("0140022"));
}

void frmPlayerConfig::showParameters(const EditorParameters& p)
{
    // The order must match m_sliders, which currentParameters reads back as volume, loudness,
    // treble and bass.
    const int levels[] = {p.volume, p.loudness, p.treble, p.bass};
    for (int i = 0; i < m_sliders.size(); ++i)
        m_sliders[i]->setValue(levels[i]);
    // Each on/off pair is set by checking one of its two radio buttons.
    const auto select = [this](const char* on, const char* off, bool first) {
        control<QRadioButton>(first ? on : off)->setChecked(true);
    };
    select("optMonitor_On", "optMonitor_Off", p.monitorOn);
    select("optIMOD_ActiveHigh", "optIMOD_ActiveLow", p.activeHigh);
    m_lstTPCM->setText(p.persistenceText);
    // The stored on/off choice is set after the text, so it is the choice that stays shown.
    select("optTPCM_On", "optTPCM_Off", p.persistenceOn);
    select("optMICP_ContinuosPlay", "optMICP_Zero", p.continuousPlay);
    select("optMIRS_Restart", "optMirs_Zero", p.restart);
    select("optMPLL_loop", "optMPLL_NoLoop", p.loop);
}

void frmPlayerConfig::arrangeSections()
{
    const ShownSections& s = m_layout.sections;
    const bool inputs = !NoInputMode();
    // fraMICP and fraMirs share one flag; the serial frames join the grid only in input mode,
    // otherwise their bis copies show beside the player panel.
    const QList<std::pair<const char*, bool>> options = {
        {"fraMonitor", s.monitor},
        {"fraAnalyzer", m_layout.analyzer},
        {"fraIMOD", s.inputLogic},
        {"fraTPCM", s.persistence},
        {"fraMICP", s.continuousPlay},
        {"fraMirs", s.continuousPlay},
        {"fraMPLL", s.loopMode},
        {"fra232", s.serial232 && inputs},
        {"fra485", s.serial485 && inputs},
        {"fraExtra", s.extra},
        {"fraFADE", s.fade},
        {"fraCopiaFilesFlash", m_layout.manualCopy},
    };
    QList<QWidget*> shown;
    // Every frame's visibility is set, but only the visible ones go to the grid, in this list's
    // order.
    for (const auto& [name, visible] : options) {
        QWidget* frame = control<QWidget>(name);
        frame->setVisible(visible);
        if (visible)
            shown << frame;
    }
    arrangeOptionGrid(shown);
    // With no section shown, the whole option area hides.
    m_optionArea->setVisible(!shown.isEmpty());

    // The bis frames are not in the grid, so they are fitted here on their own.
    for (const char* copy : {"fra232bis", "fra485bis"})
        fitToCaptions(control<QGroupBox>(copy));
    control<QWidget>("fra232bis")->setVisible(s.serial232 && !inputs);
    control<QWidget>("fra485bis")->setVisible(s.serial485 && !inputs);
    // Without inputs the player panel takes the place of the input area.
    m_playerPanel->setVisible(!inputs);
    if (inputs)
        m_inputArea->setInputCount(m_layout.inputCount);

    control<QWidget>("picPlaylistCell")->setVisible(m_layout.playlistButton);
    control<QWidget>("picPalinsestoCell")->setVisible(m_layout.scheduleButton);
    // Only the picture whose name equals the layout's shows; all the others hide.
    const QString picture = pictureName(m_layout.picture);
    for (const char* name : {"picSecuritySmall", "picDinSmall", "picDin", "picReplay", "picPanel"})
        control<QWidget>(name)->setVisible(picture == name);
    const QString mode = modeLabelName(m_layout.modeLabel);
    for (const char* name :
         {"lblModoDin", "lblModoDinBig", "lblModoReplay", "lblModoReplayBig", "lblModoPanel", "lblModoPanelBig"})
        control<QWidget>(name)->setVisible(mode == name);
}

// The shown option sections fill two columns, row by row. Each is at least as wide as its title
// and its choices, whatever their language.
void frmPlayerConfig::arrangeOptionGrid(const QList<QWidget*>& shown)
{
    for (QWidget* section : shown)
        fitToCaptions(qobject_cast<QGroupBox*>(section));
    // Example: 3 sections stay in one column on rows 0 to 2 with the stretch on row 3; 5 sections
    // use two columns on rows 0 to 2, (5 + 1) / 2 = 3, so the stretch is again on row 3.
    const int columns = shown.size() > 3 ? 2 : 1;
    for (int i = 0; i < shown.size(); ++i)
        m_optionGrid->addWidget(shown[i], i / columns, i % columns, Qt::AlignTop);
    // The stretching row below the last one keeps the sections packed at the top.
    m_optionGrid->setRowStretch(int((shown.size() + columns - 1) / columns), 1);
}

void frmPlayerConfig::fitToCaptions(QGroupBox* section)
{
    if (!section)
        return;
    // Each button with a caption gets its size hint as its least width, so a longer translated
    // caption is not cut.
    for (QAbstractButton* choice : section->findChildren<QAbstractButton*>())
        if (!choice->text().isEmpty())
            choice->setMinimumWidth(choice->sizeHint().width());
    QFont title = section->font();
    title.setBold(true); // the screen's style sheet
    // kTitleRoom adds the frame's indent and padding to the bold title's width.
    const int titleWidth = QFontMetrics(title).horizontalAdvance(section->title()) + kTitleRoom;
    // The frame's own least width counts its choices' new least widths and its margins.
    section->setMinimumWidth(std::max({section->minimumWidth(), titleWidth, section->minimumSizeHint().width()}));
}

void frmPlayerConfig::applySerialTexts()
{
    // Players with an RS-232 port get these two texts replaced before mirroring, so the bis copies
    // repeat the replacements.
    if (PlayerModel::of(Project).hasRs232Port()) {
        control<QLabel>("lblRS232")->setText(GetString("0110021"));
        control<QLabel>("lblConfig232")->setText(GetString("0110020"));
    }
    mirrorSerialTexts();
}

// The serial sections' titles live in lblRS232 and lbl485; the "bis" copies repeat every text.
void frmPlayerConfig::mirrorSerialTexts()
{
    const QString title232 = control<QLabel>("lblRS232")->text();
    const QString title485 = control<QLabel>("lbl485")->text();
    control<QGroupBox>("fra232")->setTitle(title232);
    control<QGroupBox>("fra232bis")->setTitle(title232);
    control<QGroupBox>("fra485")->setTitle(title485);
    control<QGroupBox>("fra485bis")->setTitle(title485);
    // Each bis label copies its source, e.g. lblConfig232 into lblConfig232bis.
    for (const char* name : {"lblConfig232", "lblConfigure232", "lblConfig485", "lblConfigPorta485"})
        control<QLabel>(QString(name) + "bis")->setText(control<QLabel>(name)->text());
}

void frmPlayerConfig::setTipoPlayer(const QString& description)
{
    m_lblTipoPlayer->setText(description);
    // The same part of the description fills every mode label; the Replay and Panel labels put a
    // caption in front of it, the DIN labels show it bare.
    const QString part = modeTextPart(description);
    for (const char* name : {"lblModoReplay", "lblModoReplayBig", "lblModoPanel", "lblModoPanelBig"})
        control<QLabel>(name)->setText(GetString("0040047") + ": " + part);
    for (const char* name : {"lblModoDin", "lblModoDinBig"})
        control<QLabel>(name)->setText(part);
}

// ---------------------------------------------------------------------------------------------
// Parameters

void frmPlayerConfig::updateLevelText(QSlider* slider)
{
    // The slider is told apart by its object name; any slider not named as one of the first three
    // is treated as bass.
    const QString name = slider->objectName();
    const int position = slider->value();
    if (name == "sliVolume")
        control<QLabel>("lblVolume_DB")->setText(VolumeText(position));
    else if (name == "sliLoudness")
        control<QLabel>("lblLoudness_dB")->setText(LoudnessText(position));
    else if (name == "sliTreble")
        control<QLabel>("lblTreble_dB")->setText(ToneText(position));
    else
        control<QLabel>("lblBass_dB")->setText(ToneText(position));
}

void frmPlayerConfig::persistenceTextChanged()
{
    // Only text that persistenceStateOf recognises moves the radio buttons; other text leaves them
    // as they are.
    if (const auto on = persistenceStateOf(m_lstTPCM->text()))
        control<QRadioButton>(*on ? "optTPCM_On" : "optTPCM_Off")->setChecked(true);
}

void frmPlayerConfig::commitPersistenceBox()
{
    // The radio buttons follow the typed text first; the text is then replaced only when leaving
    // the box changes it.
    persistenceTextChanged();
    const QString text = persistenceTextOnLeave(m_lstTPCM->text());
    if (text != m_lstTPCM->text())
        m_lstTPCM->setText(text);
}

void frmPlayerConfig::stepPersistence(int delta)
{
    // Unreadable text counts as 0; e.g. "10" stepped by -20 gives 0, and no step goes above
    // kPersistenceMaximum.
    const int value = wholeNumber(m_lstTPCM->text()).value_or(0);
    m_lstTPCM->setText(QString::number(std::clamp(value + delta, 0, kPersistenceMaximum)));
}

void frmPlayerConfig::activeLowSelected()
{
    // Only the Security and Panel notes show a notice; any other note lets active low be chosen
    // silently.
    const ActiveLowNote note = PlayerModel::of(Project).activeLowNote();
    if (note == ActiveLowNote::Security)
        showSiNoNotice(this, GetString("0040051"), GetString("0040052") + " " + GetString("0040053"),
                       GetString("0140022"));
    else if (note == ActiveLowNote::Panel)
        showSiNoNotice(this, GetString("0040051"), GetString("0040055") + " " + GetString("0040056"),
                       GetString("0140022"));
}

EditorParameters frmPlayerConfig::currentParameters() const
{
    const auto checked = [this](const char* name) { return control<QRadioButton>(name)->isChecked(); };
    EditorParameters p;
    // Slider order matches showParameters.
    p.volume = m_sliders[0]->value();
    p.loudness = m_sliders[1]->value();
    p.treble = m_sliders[2]->value();
    p.bass = m_sliders[3]->value();
    p.monitorOn = checked("optMonitor_On");
    p.activeHigh = checked("optIMOD_ActiveHigh");
    p.persistenceOn = checked("optTPCM_On");
    p.persistenceText = m_lstTPCM->text();
    p.continuousPlay = checked("optMICP_ContinuosPlay");
    p.restart = checked("optMIRS_Restart");
    p.loop = checked("optMPLL_loop");
    return p;
}

bool frmPlayerConfig::AggiornaFile_ConfigTXT()
{
    // A value still being typed is settled as leaving the box would (at most 255).
    commitPersistenceBox();
    return writeEditorParameters(ProjectFiles(Project.ProjectFolder).deviceFile(), currentParameters(), m_layout.sections);
}

void frmPlayerConfig::AggiornaPercorsoMemoryCard()
{
    m_lblPathMemoryCard->setText(GetString("0040023") + ": " + CardPath);
}

void frmPlayerConfig::UpdateRs485Inputs()
{
    // A player with no inputs taken by RS-485 leaves the input area untouched.
    const QList<int> inputs = PlayerModel::of(Project).inputsTakenByRs485();
    if (!inputs.isEmpty())
        m_inputArea->UpdateRs485Inputs(inputs, Project.Use485);
}

// ---------------------------------------------------------------------------------------------
// Events

bool frmPlayerConfig::event(QEvent* event)
{
    // Every activation reapplies the RS-485 inputs, since a screen opened over the editor may have
    // changed Project.Use485; before loading there is nothing to update.
    if (event->type() == QEvent::WindowActivate && m_loaded)
        UpdateRs485Inputs();
    return Screen::event(event);
}

bool frmPlayerConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lstTPCM) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Enter commits the box and is consumed, so it goes no further.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                commitPersistenceBox();
                return true;
            }
            const QString text = key->text();
            // A key whose first character the box refuses is swallowed; keys without text, such as
            // the arrows, pass through.
            if (!text.isEmpty() && !persistenceBoxAccepts(text.at(0)))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // Losing focus commits too, but the event is still passed on.
            commitPersistenceBox();
        }
    } else if (watched == m_lblPathMemoryCard && event->type() == QEvent::MouseButtonDblClick) {
        selectMemoryCard();
        return true;
    }
    return Screen::eventFilter(watched, event);
}

void frmPlayerConfig::markModified()
{
    // Changes made while the form is being filled do not count.
    if (m_loaded)
        setWindowModified(true);
}

bool frmPlayerConfig::settleUnsavedChanges(const QString& question, const QString& keepSavedText,
                                           const QString& backText)
{
    if (!isWindowModified())
        return true;
    switch (askAboutUnsavedChanges(this, question, keepSavedText, backText)) {
    // The save's result decides: a failed or refused save stops the caller.
    case UnsavedChoice::Save: return Save();
    case UnsavedChoice::Discard: return true;
    case UnsavedChoice::GoBack: return false;
    }
    // Reached only for a value outside the three choices, and it keeps the editor as it is.
    return false;
}

// Escape leaves the editor as Exit does, with its questions.
void frmPlayerConfig::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape is accepted here so it does not reach the base screen; Esci closes, which runs
        // closeEvent's questions.
        event->accept();
        Esci();
        return;
    }
    Screen::keyPressEvent(event);
}

void frmPlayerConfig::closeEvent(QCloseEvent* event)
{
    // After unsaved changes are settled, a yes/no/cancel question follows: Yes goes back to the
    // main menu with the player type reset, No ends the program, and anything else keeps the
    // editor open.
    if (!settleUnsavedChanges(GetString("9500007"))) {
        event->ignore();
        return;
    }
    const QString question = joinedLines({GetString("0040017"), GetString("0040018"), GetString("0040019"),
                                          GetString("0040020")});
    const Answer answer = showMessageBox(this, MessageIcon::Question, MessageButtons::YesNoCancel,
                                         GetString("0040021"), question, Answer::Cancel);
    if (answer != Answer::Yes && answer != Answer::No) {
        event->ignore();
        return;
    }
    // Either way, previews stop and the association changes that were not saved are dropped before
    // the editor is left.
    m_inputArea->stopPreviews();
    m_inputs.discard(); // changes not saved are dropped
    if (answer == Answer::Yes) {
        hide();
        Project.PlayerType = playerTypeNumber(PlayerType::Security);
        frmDaMostrare = mainMenuScreen();
    } else {
        frmDaMostrare = {};
        endProgram();
    }
    Screen::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Buttons

bool frmPlayerConfig::Save()
{
    // Only input mode asks for confirmation; if it is refused, AnnullaSalvataggio stays true and
    // nothing is saved.
    if (!NoInputMode()) {
        AnnullaSalvataggio = true;
        AnnullaSalvataggio = !confirmProjectSave(this);
        if (AnnullaSalvataggio)
            return false;
    }
    // A persistence value still being typed is settled before the widgets are read into the job.
    commitPersistenceBox();
    ProjectSaveJob job;
    job.project = &Project;
    job.parameters = currentParameters();
    job.shown = m_layout.sections;
    job.showsAnalyzer = m_layout.analyzer;
    job.copyInputFiles = SaveMp3Inputs;
    job.programFolder = programFolder();
    job.inputs = reopenedAssociations();
    // The commit step and the database file are given only when the associations are open;
    // otherwise the job has neither.
    if (m_inputs.isOpen()) {
        job.commitInputs = [this] { return m_inputs.commit(); };
        job.inputDatabase = m_inputs.associations().savedFile();
    }
    WindowHost host(this);
    OperationReport report;
    {
        // The block ends HostBusy before the report is shown.
        HostBusy busy(host);
        host.progressWindow()->show();
        report = saveProject(job, host);
    }
    showProjectSaveReport(host, report);
    // A failed save leaves the window marked modified.
    if (!report.succeeded())
        return false;
    setWindowModified(false);
    QList<CheckProblem> problems;
    {
        HostBusy busy(host);
        // The check runs only after a successful save, on the folder as it was just written.
        problems = checkProject(Project.ProjectFolder, DurationCache::shared());
    }
    showProjectCheckProblems(host, problems);
    return true;
}

void frmPlayerConfig::Report()
{
    BusyCursor busy;
    // The report shows the parameters of Config.txt: one that was not written would be reported wrongly.
    QString unwritten = ProjectFiles(Project.ProjectFolder).deviceFile();
    if (AggiornaFile_ConfigTXT()) {
        unwritten = m_reportPath;
        // An empty result from WriteProjectReport counts as a failed report.
        if (!WriteProjectReport(projectReportContent(Project, m_layout.analyzer, reopenedAssociations())).isEmpty()) {
            openWithDefaultApplication(m_reportPath);
            return;
        }
    }
    showMessageBox(this, MessageIcon::Warning, MessageButtons::Ok, GetString("0070007"),
                   GetString("0030005") + "\r\n" + unwritten);
}

void frmPlayerConfig::Esci() { close(); }

std::optional<QList<InputAssociation>> frmPlayerConfig::reopenedAssociations()
{
    // No inputs, or a database that cannot be reopened, gives nullopt, and the caller then gets no
    // rows.
    if (NoInputMode() || !m_inputs.reopen())
        return std::nullopt;
    return m_inputs.associations().rows();
}

// ---------------------------------------------------------------------------------------------
// Screens opened from here.

void frmPlayerConfig::openSerialDialog(bool tipo232)
{
    // The dialog shows the editor's current player description.
    openSerialSettings(this, tipo232, m_lblTipoPlayer->text());
    UpdateRs485Inputs(); // the dialog may have changed the RS-485 choice
}

void frmPlayerConfig::openExtraDialog() { openPanelExtra(this); }

void frmPlayerConfig::openFadeDialog() { openFadeTimes(this); }

void frmPlayerConfig::openPlaylistEditor() { ::openPlaylistEditor(this); }

void frmPlayerConfig::openScheduleEditor() { ::openScheduleEditor(this); }

// Each card screen gets a callback that refreshes the card path label.
std::function<void()> frmPlayerConfig::cardPathShown()
{
    return [this] { AggiornaPercorsoMemoryCard(); };
}

void frmPlayerConfig::writeMemoryCard()
{
    // The card gets what the last save left in the project folder.
    if (!settleUnsavedChanges(GetString("9500001") + "\n\n" + GetString("9500002"), GetString("9500004"),
                              GetString("9500005")))
        return;
    // The editor holds a working copy, never inputcfg.mdb itself: nothing to hand over.
    const InputDatabaseHandOver handOver{};
    writeCardFromEditor(this, handOver, cardPathShown());
}

void frmPlayerConfig::eraseMemoryCard() { eraseCardFromEditor(this, cardPathShown()); }

void frmPlayerConfig::selectMemoryCard() { openCardSelection(this, cardPathShown()); }

void frmPlayerConfig::openManualFileCopy() { openManualCopy(this, cardPathShown()); }

// Each call of the factory makes a new editor with the given Funzione, which Load reads when the
// editor is first shown.
ScreenRef playerConfigScreen(int funzione)
{
    return ScreenRef(std::function<QWidget*()>([funzione] {
        auto* editor = new frmPlayerConfig;
        editor->Funzione = funzione;
        return editor;
    }));
}
