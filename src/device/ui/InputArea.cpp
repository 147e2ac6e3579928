/*
 * Builds the input area from the generated form and ties its checkboxes, file list, buttons and
 * drops to an InputSession, which holds the folder, the ticked inputs and the stored associations.
 * Ticking an input recolours its indicator, sends every tick state to the session, refreshes the
 * file info and then runs ShowAssociatedFile, which retitles the file frame and picks the
 * associated file in the list. A pick in the list goes through chooseEntry and mp3Chosen; OK
 * (storeChosenFile) stores or removes the association and emits associationsChanged when the
 * session refuses nothing. Both preview channels share one PreviewGroup, so one stop halts both.
 */
#include "device/ui/InputArea.h"

#include "app/ui/Dialogs.h"
#include "app/Helpers.h"
#include "app/ui/Icons.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Settings.h"
#include "app/ui/Widgets.h"
#include "device/InputAssociations.h"
#include "device/PlayerConfigLayout.h"
#include "media/DurationCache.h"
#include "media/ui/FileInfoPanel.h"
#include "media/ui/Mp3FolderBrowser.h"
#include "media/ui/PreviewChannel.h"
#include "project/ProjectFiles.h"

#include "ui_InputArea.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Indicator side in pixels; the border radius is half of it, so the indicator is drawn round.
constexpr int kIndicatorSize = 14;
const QColor kEnabledLabel(0, 0, 0);
// Label colour for an input taken by the RS-485 bus; kEnabledLabel is the colour otherwise.
const QColor kDisabledLabel(0, 64, 162);
// Always entry 0 of the file list; choosing it and pressing OK removes the association, which
// storeChosenFile detects by comparing the current text with this.
const QString kBlankEntry = QStringLiteral(" ");

// The colour goes into the style sheet and is also kept in the "fill" property, so indicatorFill
// can read it back without parsing the sheet.
void setIndicator(QLabel* indicator, bool ticked)
{
    const QString fill = ticked ? "red" : "white";
    indicator->setProperty("fill", fill);
    indicator->setStyleSheet(QString("background-color: %1; border: 1px solid #5a6473; border-radius: %2px;")
                                 .arg(fill)
                                 .arg(kIndicatorSize / 2));
}

// Only WindowText changes in a copy of the label's palette; other roles stay as they were.
void setLabelColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Calls `action` on a double click on any of `widgets`.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(std::function<void()> action, QObject* parent) : QObject(parent), m_action(std::move(action)) {}

protected:
    // Double clicks are consumed (true), so the watched widget never sees them; every other event
    // passes on. One instance serves two widgets.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

QString indicatorFill(const QLabel* indicator) { return indicator->property("fill").toString(); }

// Needs exactly one URL naming an existing local regular file whose suffix is mp3 in any case:
// "Song.MP3" passes, two files or a folder give empty text.
QString droppedMp3File(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return {};
    const QFileInfo file(url.toLocalFile());
    return file.isFile() && file.suffix().compare("mp3", Qt::CaseInsensitive) == 0 ? file.absoluteFilePath()
                                                                                    : QString();
}

InputArea::InputArea(InputSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    // The form object is local: setupUi creates the widgets as children of this, and only the
    // pointers copied below are kept.
    Ui::InputArea ui;
    ui.setupUi(this);
    // Each list is in input order, so element i - 1 belongs to input i everywhere below.
    m_chkIn = {ui.chkIn_1, ui.chkIn_2, ui.chkIn_3, ui.chkIn_4, ui.chkIn_5, ui.chkIn_6, ui.chkIn_7, ui.chkIn_8};
    m_shaIn = {ui.shaIn_1, ui.shaIn_2, ui.shaIn_3, ui.shaIn_4, ui.shaIn_5, ui.shaIn_6, ui.shaIn_7, ui.shaIn_8};
    m_lblIn = {ui.lblIn_1, ui.lblIn_2, ui.lblIn_3, ui.lblIn_4, ui.lblIn_5, ui.lblIn_6, ui.lblIn_7, ui.lblIn_8};
    m_dirMp3 = ui.DirDirectoryMp3;
    m_fraFileName = ui.fraFileName;
    m_cmbFileMp3 = ui.cmbFileMp3;
    m_cmdOkFileMp3 = ui.cmdOkFileMp3;
    m_cmdPlayMp3 = ui.cmdPlayMp3;
    m_cmdStopMp3 = ui.cmdStopMp3;
    m_fraFileAssociato = ui.fraFileAssociato;
    m_lblFileAssociato = ui.lblFileAssociato;
    m_lblEtichettaTroppoLunga = ui.lblEtichettaTroppoLunga;
    m_lblDurataAssociato = ui.lblDurataAssociato;
    m_cmdMp3PreviewPlay = ui.cmdMp3Preview_Play;
    m_cmdMp3PreviewStop = ui.cmdMp3Preview_Stop;
    setIcons({{m_cmdPlayMp3, AppIcon::PlayOff}, {m_cmdStopMp3, AppIcon::Stop}, {m_cmdMp3PreviewPlay, AppIcon::PlayOff},
              {m_cmdMp3PreviewStop, AppIcon::Stop}});

    // Both channels join one group, so stopAll halts either preview and the group knows both play
    // buttons.
    m_previews = new PreviewGroup(this);
    m_mPlayer = m_previews->addChannel("mPlayer");
    m_mciPreview = m_previews->addChannel("mciPreview");
    m_previews->addPlayButton(m_cmdPlayMp3);
    m_previews->addPlayButton(m_cmdMp3PreviewPlay);

    m_fileInfo = new FileInfoPanel(FileInfoScreen::PlayerConfig, this, "fraFileInfo", "59", "60");
    ui.fileInfoPlace->addWidget(m_fileInfo);
    ui.fileInfoPlace->addStretch();
    // The OK button gets a check that holds only while the ticked combination is above zero.
    m_fileInfo->setOkButton(m_cmdOkFileMp3, [this] { return m_session.combination() > 0; });
    m_tmrInfoMp3 = new DelayedFileInfo(m_fileInfo, DelayedFileInfo::kDefaultDelayMs, [this] { return chosenPath(); }, this);

    wire(ui);
    setAcceptDrops(true);
}

void InputArea::wire(Ui::InputArea& ui)
{
    // Counts from 1 because inputClicked takes the input number; i is captured by value so each
    // connection keeps its own number.
    for (int i = 1; i <= kInputCount; ++i) {
        setIndicator(m_shaIn[i - 1], false);
        setLabelColour(m_lblIn[i - 1], kEnabledLabel);
        connect(m_chkIn[i - 1], &QCheckBox::toggled, this, [this, i] { inputClicked(i); });
    }
    ui.picDisk->setToolTip(GetString("50014"));
    setUpFolderPicture(ui.picDisk, this, [this] { chooseFolder(); });
    // One filter, owned by this widget, serves both the label and the folder field.
    auto* filter = new DoubleClickFilter([this] { chooseFolder(); }, this);
    ui.lblMp3_Dir->installEventFilter(filter);
    m_dirMp3->installEventFilter(filter);

    // activated fires on user picks only, not on setCurrentIndex, so chooseEntry's own
    // setCurrentIndex does not call back into it.
    connect(m_cmbFileMp3, &QComboBox::activated, this, [this](int index) { chooseEntry(index); });
    connect(m_cmdPlayMp3, &QToolButton::clicked, this, &InputArea::playChosenFile);
    connect(m_cmdStopMp3, &QToolButton::clicked, this, &InputArea::stopPreviews);
    connect(m_cmdOkFileMp3, &QPushButton::clicked, this, &InputArea::storeChosenFile);
    connect(m_cmdMp3PreviewPlay, &QToolButton::clicked, this, &InputArea::playAssociatedFile);
    connect(m_cmdMp3PreviewStop, &QToolButton::clicked, this, &InputArea::stopPreviews);
}

void InputArea::afterTranslate()
{
    // Kept as the base that ShowAssociatedFile extends with the combination's caption on every
    // call.
    m_fileFrameTitle = m_fraFileName->title();
    m_fraFileName->setTitle(m_fileFrameTitle);
}

void InputArea::setInputCount(int count)
{
    for (int i = 0; i < kInputCount; ++i) {
        // Inputs past count are hidden but keep their tick state; a count of 8 or more shows all.
        const bool shown = i < count;
        m_shaIn[i]->setVisible(shown);
        m_chkIn[i]->setVisible(shown);
        m_lblIn[i]->setVisible(shown);
    }
}

void InputArea::setUseExternalPlayer(bool on)
{
    // Also makes stopPreviews do nothing, including the stop that inputClicked runs.
    m_external = on;
    m_previews->setUseExternalPlayer(on);
    m_cmdStopMp3->setVisible(!on);
    m_cmdMp3PreviewStop->setVisible(!on);
}

void InputArea::setFolder(const QString& folder)
{
    // The session judges the folder; when it refuses, the shown folder and the list stay
    // unchanged.
    if (!m_session.setFolder(folder))
        return;
    m_dirMp3->setText(QDir::toNativeSeparators(folder));
    FillMp3List();
}

void InputArea::chooseFolder()
{
    const QString chosen = chooseMp3Folder(this);
    if (!chosen.isEmpty())
        setFolder(chosen);
}

void InputArea::FillMp3List()
{
    m_cmbFileMp3->clear();
    // Real files start at index 1; afterwards the first file is chosen, or the blank entry when
    // the folder has none.
    m_cmbFileMp3->addItem(kBlankEntry);
    for (const QString& file : m_session.mp3Files()) {
        m_cmbFileMp3->addItem(file);
        yieldToEvents();
    }
    chooseEntry(m_cmbFileMp3->count() > 1 ? 1 : 0);
}

void InputArea::chooseEntry(int index)
{
    // Out-of-range indices, including -1 from a failed findText, are ignored.
    if (index < 0 || index >= m_cmbFileMp3->count())
        return;
    m_cmbFileMp3->setCurrentIndex(index);
    mp3Chosen();
}

QString InputArea::chosenPath() const { return m_session.pathOf(m_cmbFileMp3->currentText()); }

void InputArea::mp3Chosen()
{
    // OK is shown again here only for the blank entry with a combination ticked; for a file,
    // analysis starts only when the path is an existing file.
    m_cmdOkFileMp3->hide();
    if (m_cmbFileMp3->currentIndex() == 0) {
        if (m_session.combination() > 0)
            m_cmdOkFileMp3->show(); // OK removes the association
        m_fileInfo->ClearFileInfo();
        return;
    }
    if (QFileInfo(chosenPath()).isFile())
        m_tmrInfoMp3->restart();
}

void InputArea::inputClicked(int index)
{
    // Hidden at once; ShowAssociatedFile shows it again when the new combination has a stored row.
    m_fraFileAssociato->hide();
    if (!m_external)
        stopPreviews();
    setIndicator(m_shaIn[index - 1], m_chkIn[index - 1]->isChecked());
    // All eight states go to the session each time, hidden inputs included.
    QList<bool> ticked;
    for (const QCheckBox* check : std::as_const(m_chkIn))
        ticked << check->isChecked();
    m_session.setTicked(ticked);
    m_fileInfo->ShowFileInfo(chosenPath());
    ShowAssociatedFile();
}

void InputArea::ShowAssociatedFile()
{
    // Without a combination there is no card name to follow the title's dash.
    const int combination = m_session.combination();
    m_fraFileName->setTitle(combination > 0 ? fileFrameCaption(m_fileFrameTitle, combination) : m_fileFrameTitle);
    if (m_session.combination() == 0) {
        m_fraFileAssociato->hide();
        return;
    }
    const auto row = m_session.association();
    // No stored row: the label gets a fixed text and the frame stays hidden.
    if (!row) {
        setAssociatedName(GetString("0040032"));
        m_fraFileAssociato->hide();
        return;
    }
    m_fraFileAssociato->show();
    setAssociatedName(row->fileName);
    const QString file = m_session.associatedFile().path;
    // Play time comes from the shared duration cache; empty text when the session gives no path.
    m_lblDurataAssociato->setText(file.isEmpty() ? QString() : durationText(DurationCache::shared().duration(file)));
    // Resetting to blank first means a stored name missing from the list leaves the blank entry
    // chosen, not the previous pick; the match is exact and case sensitive, and index 0 is
    // skipped.
    chooseEntry(0);
    const int entry = m_cmbFileMp3->findText(row->fileName, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (entry > 0)
        chooseEntry(entry);
}

void InputArea::setAssociatedName(const QString& name)
{
    m_lblFileAssociato->setText(name);
    m_lblFileAssociato->setToolTip(name);
    // Names at or above kAssociatedNameMarkerLength show the marker label; the tooltip always
    // holds the full name.
    m_lblEtichettaTroppoLunga->setVisible(name.size() >= kAssociatedNameMarkerLength);
}

void InputArea::storeChosenFile()
{
    const QString entry = m_cmbFileMp3->currentText();
    InputRefusal refusal = InputRefusal::None;
    if (entry == kBlankEntry) {
        refusal = m_session.removeAssociation();
        m_fraFileAssociato->hide();
    } else {
        refusal = m_session.associate(entry);
        // Nothing chosen returns without logging or refreshing the view.
        if (refusal == InputRefusal::NothingChosen)
            return;
        yieldToEvents();
    }
    // A write failure logs the session's last error and the entry; other refusals are neither
    // logged nor signalled, and every path here ends in a refresh.
    if (refusal == InputRefusal::WriteFailed) {
        WriteLog("frmPlayerConfig/Routine cmdOKFileMp3: err n\u00b0" + QString::number(m_session.associations().lastErrorNumber())
                 + ":" + m_session.associations().lastErrorText());
        WriteLog("File: " + entry);
    } else if (refusal == InputRefusal::None) {
        emit associationsChanged();
    }
    ShowAssociatedFile();
}

bool InputArea::addDroppedFile(const QString& path)
{
    const QFileInfo file(path);
    setFolder(file.absolutePath());
    const int entry = m_cmbFileMp3->findText(file.fileName(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // Checks that the session took the file's folder and that the name is a real entry, so a
    // refused folder or an unlisted name fails.
    if (m_session.folder() != file.absolutePath() || entry <= 0)
        return false;
    chooseEntry(entry);
    // Stopping the timer avoids a second, delayed analysis; ShowFileInfo runs now so fileAccepted
    // describes this file.
    m_tmrInfoMp3->stop(); // the dropped file is analysed at once
    m_fileInfo->ShowFileInfo(chosenPath());
    if (!m_fileInfo->fileAccepted() || m_session.combination() <= 0)
        return false;
    storeChosenFile();
    return true;
}

void InputArea::dragEnterEvent(QDragEnterEvent* event)
{
    // Without a ticked combination the drag is refused.
    if (m_session.combination() > 0 && !droppedMp3File(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void InputArea::dropEvent(QDropEvent* event)
{
    const QString path = droppedMp3File(event->mimeData());
    if (path.isEmpty())
        return;
    // The drop is accepted before storing, so it counts as taken even when addDroppedFile returns
    // false.
    event->acceptProposedAction();
    addDroppedFile(path);
}

void InputArea::UpdateRs485Inputs(const QList<int>& inputs, bool use485)
{
    for (int index : inputs) {
        // Entries are input numbers from 1.
        m_chkIn[index - 1]->setEnabled(!use485);
        setLabelColour(m_lblIn[index - 1], use485 ? kDisabledLabel : kEnabledLabel);
        if (use485)
            m_chkIn[index - 1]->setChecked(false); // a ticked input runs its click
    }
}

void InputArea::stopPreviews()
{
    if (m_external)
        return;
    BusyCursor busy;
    m_previews->stopAll();
}

void InputArea::playChosenFile()
{
    BusyCursor busy;
    const QString path = chosenPath();
    // The blank entry or a missing file plays nothing.
    if (m_cmbFileMp3->currentIndex() > 0 && QFileInfo(path).isFile())
        m_previews->play(m_mPlayer, m_cmdPlayMp3, path);
}

QString InputArea::associatedFilePath()
{
    const AssociatedFile file = m_session.associatedFile();
    // On UnsafeName a notice is shown, yet the session's path is still returned.
    if (file.refusal == InputRefusal::UnsafeName)
        showSiNoNotice(window(), GetString("0040051"), GetString("0040069") + "\r\n" + file.description,
                       GetString("0140022"));
    return file.path;
}

void InputArea::playAssociatedFile()
{
    const QString path = associatedFilePath();
    // An empty path means nothing to play and no busy cursor.
    if (path.isEmpty())
        return;
    BusyCursor busy;
    m_previews->play(m_mciPreview, m_cmdMp3PreviewPlay, path);
}
