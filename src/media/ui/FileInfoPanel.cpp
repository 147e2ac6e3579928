/*
 * Analyses a picked MP3 with GetMp3Info, fills four captions from fileInfoCaptions, shows the
 * bad-file label when the screen's rule refuses the file, then shows or enables the screen's
 * accept button. DelayedFileInfo drives the panel from a timer: restart hides the button and
 * clears the panel, and once the interval passes without another restart, fire asks for the picked
 * path and calls ShowFileInfo. ShowFileInfo clears the panel before analysing, so a refused file
 * never keeps the previous file's captions. Screens read m_accepted through fileAccepted.
 */
#include "media/ui/FileInfoPanel.h"

#include "app/ui/Widgets.h"
#include "media/FileInfoCaptions.h"

#include "ui_FileInfoPanel.h"

#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

FileInfoPanel::FileInfoPanel(FileInfoScreen screen, QWidget* parent, const QString& objectName,
                             const QString& fileInfoTag, const QString& badFileTypeTag)
    : QFrame(parent), m_screen(screen)
{
    setObjectName(objectName);
    Ui::FileInfoPanel ui;
    ui.setupUi(this);
    m_lblFileInfo = ui.lblFileInfo;
    m_lblVersioneMpeg = ui.lblVersioneMpeg;
    m_lblBitrate = ui.lblBitrate;
    m_lblFreq = ui.lblFreq;
    m_lblDurata = ui.lblDurata;
    m_lblBadFileType = ui.lblBadFileType;
    m_footer = ui.footer;
    setTag(m_lblFileInfo, fileInfoTag);
    setTag(m_lblBadFileType, badFileTypeTag);
    if (screen == FileInfoScreen::PlayerConfig)
        reserveCaptionWidth();
}

// Room for the widest captions a file gives, so that the panel, and the window around it, keeps
// its width when the first file's information appears.
void FileInfoPanel::reserveCaptionWidth()
{
    int widest = 0;
    for (const char* sample : {"MPEG 2.5 Layer 3", "Bitrate: 320kbit (VBR)", "48000 - 2 Ch (Single Channel)",
                               "00:00:00  999.999 Kb"})
        widest = std::max(widest, m_lblFreq->fontMetrics().horizontalAdvance(QString::fromLatin1(sample)));
    for (QLabel* caption : {m_lblVersioneMpeg, m_lblBitrate, m_lblFreq, m_lblDurata})
        caption->setMinimumWidth(widest);
}

void FileInfoPanel::setAddButton(QWidget* button) { m_acceptButton = button; }

void FileInfoPanel::setOkButton(QWidget* button, std::function<bool()> canStore)
{
    m_acceptButton = button;
    m_canStore = std::move(canStore);
}

void FileInfoPanel::hideAcceptButton()
{
    if (m_acceptButton)
        m_acceptButton->hide();
}

void FileInfoPanel::ClearFileInfo()
{
    for (QLabel* caption : {m_lblVersioneMpeg, m_lblBitrate, m_lblFreq, m_lblDurata})
        caption->clear();
    m_lblBadFileType->hide();
    m_accepted = false;
}

void FileInfoPanel::ShowFileInfo(const QString& path)
{
    ClearFileInfo();
    if (m_screen == FileInfoScreen::PlayerConfig)
        hideAcceptButton();
    // Events are processed here, and the panel may be deleted meanwhile. The QPointer then becomes
    // null, and the method returns before it touches any member.
    const QPointer<FileInfoPanel> alive(this);
    yieldToEvents();
    if (!alive)
        return;

    m_info = GetMp3Info(path);
    const FileAcceptance rule =
        m_screen == FileInfoScreen::PlayerConfig ? FileAcceptance::PlayerConfig : FileAcceptance::PlayerCompatible;
    m_accepted = acceptsFile(rule, m_info);
    // On PlayerConfig, any found Layer III file gets captions even when refused (an MPEG 2 file,
    // for instance). Other screens show captions only for accepted files.
    const bool showCaptions =
        m_screen == FileInfoScreen::PlayerConfig ? (m_info.Found && m_info.Layer == 3) : m_accepted;
    if (showCaptions) {
        // The file's size is read separately from the analysis, here through QFileInfo.
        const FileInfoCaptions captions = fileInfoCaptions(m_info, QFileInfo(path).size());
        m_lblVersioneMpeg->setText(captions.version);
        m_lblBitrate->setText(captions.bitrate);
        m_lblFreq->setText(captions.frequency);
        m_lblDurata->setText(captions.duration);
    }
    m_lblBadFileType->setVisible(!m_accepted);
    reactToAnalysis();
    // The signal goes out after the button's state is set, so listeners see the final state.
    emit analysed(m_accepted);
}

void FileInfoPanel::reactToAnalysis()
{
    if (!m_acceptButton)
        return;
    switch (m_screen) {
    case FileInfoScreen::PlaylistEditor:
    case FileInfoScreen::CopiaFile:
        if (m_accepted) {
            m_acceptButton->show();
            m_acceptButton->setEnabled(true);
        } else if (!m_info.Found) {
            m_acceptButton->setEnabled(false);
        }
        break;
    case FileInfoScreen::PlayerConfig:
        // A refused file never hides the button here; ShowFileInfo hid it before the analysis.
        if (m_accepted && m_canStore && m_canStore()) {
            m_acceptButton->show();
            m_acceptButton->setEnabled(true);
        }
        break;
    // Nothing to do: the schedule editor reads fileAccepted.
    case FileInfoScreen::Palinsesto:
        break;
    }
}

// The timer is parented to this object, so it is deleted with it.
DelayedFileInfo::DelayedFileInfo(FileInfoPanel* panel, int delayMs, std::function<QString()> pickedPath, QObject* parent)
    : QObject(parent), m_panel(panel), m_timer(new QTimer(this)), m_pickedPath(std::move(pickedPath))
{
    m_timer->setObjectName("tmrInfoMp3");
    m_timer->setInterval(delayMs);
    connect(m_timer, &QTimer::timeout, this, &DelayedFileInfo::fire);
}

void DelayedFileInfo::restart()
{
    m_timer->stop();
    if (m_panel) {
        m_panel->hideAcceptButton();
        m_panel->ClearFileInfo();
    }
    m_timer->start();
}

void DelayedFileInfo::stop() { m_timer->stop(); }

void DelayedFileInfo::fire()
{
    // Stopping the timer makes each restart lead to at most one analysis.
    m_timer->stop();
    const QString path = m_pickedPath ? m_pickedPath() : QString();
    // A deleted panel is skipped. An empty path means nothing is picked, and the panel stays as
    // restart left it.
    if (m_panel && !path.isEmpty())
        m_panel->ShowFileInfo(path);
}
