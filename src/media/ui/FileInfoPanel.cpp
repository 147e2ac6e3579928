#include "media/ui/FileInfoPanel.h"

#include "app/ui/Widgets.h"
#include "media/FileInfoCaptions.h"

#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

FileInfoPanel::FileInfoPanel(FileInfoScreen screen, QWidget* parent, const QString& objectName,
                             const QString& fileInfoTag, const QString& badFileTypeTag)
    : QFrame(parent), m_screen(screen)
{
    setObjectName(objectName);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    m_lblFileInfo = addLabel("lblFileInfo");
    m_lblFileInfo->setText(tr("File information"));
    QFont heading = m_lblFileInfo->font();
    heading.setBold(true);
    m_lblFileInfo->setFont(heading);
    setTag(m_lblFileInfo, fileInfoTag);
    m_lblVersioneMpeg = addLabel("lblVersioneMpeg");
    m_lblBitrate = addLabel("lblBitrate");
    m_lblFreq = addLabel("lblFreq");
    m_lblDurata = addLabel("lblDurata");
    m_lblBadFileType = addLabel("lblBadFileType");
    m_lblBadFileType->setText(tr("The player cannot play this file"));
    m_lblBadFileType->setStyleSheet("color: #c0392b; font-weight: bold;");
    m_lblBadFileType->setWordWrap(true);
    m_lblBadFileType->hide();
    setTag(m_lblBadFileType, badFileTypeTag);
    m_footer = new QHBoxLayout;
    layout->addLayout(m_footer);
    layout->addStretch();
}

QLabel* FileInfoPanel::addLabel(const QString& name)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    layout()->addWidget(label);
    return label;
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
    const QPointer<FileInfoPanel> alive(this);
    yieldToEvents();
    if (!alive)
        return;

    m_info = GetMp3Info(path);
    const FileAcceptance rule =
        m_screen == FileInfoScreen::PlayerConfig ? FileAcceptance::PlayerConfig : FileAcceptance::PlayerCompatible;
    m_accepted = acceptsFile(rule, m_info);
    const bool showCaptions =
        m_screen == FileInfoScreen::PlayerConfig ? (m_info.Found && m_info.Layer == 3) : m_accepted;
    if (showCaptions) {
        const FileInfoCaptions captions = fileInfoCaptions(m_info, QFileInfo(path).size());
        m_lblVersioneMpeg->setText(captions.version);
        m_lblBitrate->setText(captions.bitrate);
        m_lblFreq->setText(captions.frequency);
        m_lblDurata->setText(captions.duration);
    }
    m_lblBadFileType->setVisible(!m_accepted);
    reactToAnalysis();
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
        if (m_accepted && m_canStore && m_canStore()) {
            m_acceptButton->show();
            m_acceptButton->setEnabled(true);
        }
        break;
    case FileInfoScreen::Palinsesto:
        break;
    }
}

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
    m_timer->stop();
    const QString path = m_pickedPath ? m_pickedPath() : QString();
    if (m_panel && !path.isEmpty())
        m_panel->ShowFileInfo(path);
}
