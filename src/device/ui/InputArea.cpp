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
#include "media/ui/FileInfoPanel.h"
#include "media/ui/Mp3FolderBrowser.h"
#include "media/ui/PreviewChannel.h"
#include "project/ProjectFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kIndicatorSize = 14;
const QColor kEnabledLabel(0, 0, 0);
const QColor kDisabledLabel(0, 64, 162);
const QString kBlankEntry = QStringLiteral(" ");

void setIndicator(QLabel* indicator, bool ticked)
{
    const QString fill = ticked ? "red" : "white";
    indicator->setProperty("fill", fill);
    indicator->setStyleSheet(QString("background-color: %1; border: 1px solid #5a6473; border-radius: %2px;")
                                 .arg(fill)
                                 .arg(kIndicatorSize / 2));
}

void setLabelColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QToolButton* previewButton(QWidget* parent, const QString& name, AppIcon icon)
{
    return makePictureButton(parent, name, appIcon(icon), {}, 20);
}

// Calls `action` on a double click on any of `widgets`.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(std::function<void()> action, QObject* parent) : QObject(parent), m_action(std::move(action)) {}

protected:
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

InputArea::InputArea(InputAssociations& associations, QWidget* parent) : QWidget(parent), m_session(associations)
{
    setObjectName("InputArea");
    m_previews = new PreviewGroup(this);
    m_mPlayer = m_previews->addChannel("mPlayer");
    m_mciPreview = m_previews->addChannel("mciPreview");

    m_fileInfo = new FileInfoPanel(FileInfoScreen::PlayerConfig, this, "fraFileInfo", "59", "60");
    auto* files = new QVBoxLayout;
    files->addWidget(buildFileFrame());
    files->addWidget(buildAssociatedFrame());
    files->addStretch();
    auto* lower = new QHBoxLayout;
    lower->addLayout(files, 3);
    lower->addWidget(m_fileInfo, 2, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildInputs());
    layout->addWidget(buildFolderRow());
    layout->addLayout(lower, 1);

    m_fileInfo->setOkButton(m_cmdOkFileMp3, [this] { return m_session.combination() > 0; });
    m_tmrInfoMp3 = new DelayedFileInfo(m_fileInfo, DelayedFileInfo::kDefaultDelayMs, [this] { return chosenPath(); }, this);
}

QGroupBox* InputArea::buildInputs()
{
    auto* frame = new QGroupBox("Inputs", this);
    frame->setObjectName("fraIngressiLogici");
    setTag(frame, "57");
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(18);
    for (int i = 1; i <= kInputCount; ++i) {
        auto* indicator = new QLabel(frame);
        indicator->setObjectName("shaIn");
        setIndex(indicator, i);
        indicator->setFixedSize(kIndicatorSize, kIndicatorSize);
        setIndicator(indicator, false);
        auto* check = new QCheckBox(frame);
        check->setObjectName("chkIn");
        setIndex(check, i);
        auto* name = new QLabel("IN" + QString::number(i), frame);
        name->setObjectName("lblIn");
        setIndex(name, i);
        setLabelColour(name, kEnabledLabel);
        grid->addWidget(indicator, 0, i - 1, Qt::AlignHCenter);
        grid->addWidget(check, 1, i - 1, Qt::AlignHCenter);
        grid->addWidget(name, 2, i - 1, Qt::AlignHCenter);
        connect(check, &QCheckBox::toggled, this, [this, i] { inputClicked(i); });
        m_shaIn << indicator;
        m_chkIn << check;
        m_lblIn << name;
    }
    grid->setColumnStretch(kInputCount, 1);
    return frame;
}

QWidget* InputArea::buildFolderRow()
{
    auto* row = new QWidget(this);
    auto* label = new QLabel("MP3 folder", row);
    label->setObjectName("lblMp3_Dir");
    setTag(label, "22");
    auto* picDisk = makeFolderPicture(row, GetString("50014"), 22, [this] { chooseFolder(); });
    m_dirMp3 = new QLineEdit(row);
    m_dirMp3->setObjectName("DirDirectoryMp3");
    m_dirMp3->setReadOnly(true);
    auto* filter = new DoubleClickFilter([this] { chooseFolder(); }, this);
    label->installEventFilter(filter);
    m_dirMp3->installEventFilter(filter);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(label);
    layout->addWidget(picDisk);
    layout->addWidget(m_dirMp3, 1);
    return row;
}

QGroupBox* InputArea::buildFileFrame()
{
    m_fraFileName = new QGroupBox("File", this);
    m_fraFileName->setObjectName("fraFileName");
    setTag(m_fraFileName, "58");
    m_cmbFileMp3 = new QComboBox(m_fraFileName);
    m_cmbFileMp3->setObjectName("cmbFileMp3");
    m_cmbFileMp3->setMinimumContentsLength(24);
    m_cmbFileMp3->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(m_cmbFileMp3, &QComboBox::activated, this, [this](int index) { chooseEntry(index); });

    m_cmdPlayMp3 = previewButton(m_fraFileName, "cmdPlayMp3", AppIcon::PlayOff);
    m_cmdStopMp3 = previewButton(m_fraFileName, "cmdStopMp3", AppIcon::Stop);
    m_previews->addPlayButton(m_cmdPlayMp3);
    connect(m_cmdPlayMp3, &QToolButton::clicked, this, &InputArea::playChosenFile);
    connect(m_cmdStopMp3, &QToolButton::clicked, this, &InputArea::stopPreviews);

    m_cmdOkFileMp3 = new QPushButton("OK", m_fraFileName);
    m_cmdOkFileMp3->setObjectName("cmdOkFileMp3");
    setTag(m_cmdOkFileMp3, "63");
    m_cmdOkFileMp3->setDefault(false);
    m_cmdOkFileMp3->hide();
    connect(m_cmdOkFileMp3, &QPushButton::clicked, this, &InputArea::storeChosenFile);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdPlayMp3);
    buttons->addWidget(m_cmdStopMp3);
    buttons->addStretch();
    buttons->addWidget(m_cmdOkFileMp3);
    auto* layout = new QVBoxLayout(m_fraFileName);
    layout->addWidget(m_cmbFileMp3);
    layout->addLayout(buttons);
    return m_fraFileName;
}

QGroupBox* InputArea::buildAssociatedFrame()
{
    m_fraFileAssociato = new QGroupBox("Associated file", this);
    m_fraFileAssociato->setObjectName("fraFileAssociato");
    setTag(m_fraFileAssociato, "61");
    m_lblFileAssociato = new QLabel(m_fraFileAssociato);
    m_lblFileAssociato->setObjectName("lblFileAssociato");
    // A long name is cut at the frame's edge; the marker says so and the tooltip shows it whole.
    m_lblFileAssociato->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont bold = m_lblFileAssociato->font();
    bold.setBold(true);
    m_lblFileAssociato->setFont(bold);
    m_lblEtichettaTroppoLunga = new QLabel("...", m_fraFileAssociato);
    m_lblEtichettaTroppoLunga->setObjectName("lblEtichettaTroppoLunga");
    m_lblEtichettaTroppoLunga->hide();

    auto* lblPreview = new QLabel("Preview", m_fraFileAssociato);
    lblPreview->setObjectName("lblPreview");
    setTag(lblPreview, "62");
    m_cmdMp3PreviewPlay = previewButton(m_fraFileAssociato, "cmdMp3Preview_Play", AppIcon::PlayOff);
    m_cmdMp3PreviewStop = previewButton(m_fraFileAssociato, "cmdMp3Preview_Stop", AppIcon::Stop);
    m_previews->addPlayButton(m_cmdMp3PreviewPlay);
    connect(m_cmdMp3PreviewPlay, &QToolButton::clicked, this, &InputArea::playAssociatedFile);
    connect(m_cmdMp3PreviewStop, &QToolButton::clicked, this, &InputArea::stopPreviews);

    auto* name = new QHBoxLayout;
    name->addWidget(m_lblFileAssociato, 1);
    name->addWidget(m_lblEtichettaTroppoLunga);
    auto* preview = new QHBoxLayout;
    preview->addWidget(lblPreview);
    preview->addWidget(m_cmdMp3PreviewPlay);
    preview->addWidget(m_cmdMp3PreviewStop);
    preview->addStretch();
    auto* layout = new QVBoxLayout(m_fraFileAssociato);
    layout->addLayout(name);
    layout->addLayout(preview);
    m_fraFileAssociato->hide();
    return m_fraFileAssociato;
}

void InputArea::afterTranslate()
{
    m_fileFrameTitle = m_fraFileName->title();
    m_fraFileName->setTitle(fileFrameCaption(m_fileFrameTitle, 0));
}

void InputArea::setInputCount(int count)
{
    for (int i = 0; i < kInputCount; ++i) {
        const bool shown = i < count;
        m_shaIn[i]->setVisible(shown);
        m_chkIn[i]->setVisible(shown);
        m_lblIn[i]->setVisible(shown);
    }
}

void InputArea::setUseExternalPlayer(bool on)
{
    m_external = on;
    m_previews->setUseExternalPlayer(on);
    m_cmdStopMp3->setVisible(!on);
    m_cmdMp3PreviewStop->setVisible(!on);
}

void InputArea::setFolder(const QString& folder)
{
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
    m_cmbFileMp3->addItem(kBlankEntry);
    for (const QString& file : m_session.mp3Files()) {
        m_cmbFileMp3->addItem(file);
        yieldToEvents();
    }
    chooseEntry(m_cmbFileMp3->count() > 1 ? 1 : 0);
}

void InputArea::chooseEntry(int index)
{
    if (index < 0 || index >= m_cmbFileMp3->count())
        return;
    m_cmbFileMp3->setCurrentIndex(index);
    mp3Chosen();
}

QString InputArea::chosenPath() const { return m_session.pathOf(m_cmbFileMp3->currentText()); }

void InputArea::mp3Chosen()
{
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
    m_fraFileAssociato->hide();
    if (!m_external)
        stopPreviews();
    setIndicator(m_shaIn[index - 1], m_chkIn[index - 1]->isChecked());
    QList<bool> ticked;
    for (const QCheckBox* check : std::as_const(m_chkIn))
        ticked << check->isChecked();
    m_session.setTicked(ticked);
    m_fileInfo->ShowFileInfo(chosenPath());
    ShowAssociatedFile();
}

void InputArea::ShowAssociatedFile()
{
    m_fraFileName->setTitle(fileFrameCaption(m_fileFrameTitle, m_session.combination()));
    if (m_session.combination() == 0) {
        m_fraFileAssociato->hide();
        return;
    }
    const auto row = m_session.association();
    if (!row) {
        setAssociatedName(GetString("0040032"));
        m_fraFileAssociato->hide();
        return;
    }
    m_fraFileAssociato->show();
    setAssociatedName(row->fileName);
    chooseEntry(0);
    const int entry = m_cmbFileMp3->findText(row->fileName, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (entry > 0)
        chooseEntry(entry);
}

void InputArea::setAssociatedName(const QString& name)
{
    m_lblFileAssociato->setText(name);
    m_lblFileAssociato->setToolTip(name);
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
        if (refusal == InputRefusal::NothingChosen)
            return;
        yieldToEvents();
    }
    if (refusal == InputRefusal::WriteFailed) {
        WriteLog("frmPlayerConfig/Routine cmdOKFileMp3: err n\u00b0" + QString::number(m_session.associations().lastErrorNumber())
                 + ":" + m_session.associations().lastErrorText());
        WriteLog("File: " + entry);
    }
    ShowAssociatedFile();
}

void InputArea::UpdateRs485Inputs(const QList<int>& inputs, bool use485)
{
    for (int index : inputs) {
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
    if (m_cmbFileMp3->currentIndex() > 0 && QFileInfo(path).isFile())
        m_previews->play(m_mPlayer, m_cmdPlayMp3, path);
}

QString InputArea::associatedFilePath()
{
    const AssociatedFile file = m_session.associatedFile();
    if (file.refusal == InputRefusal::UnsafeName)
        showSiNoNotice(window(), GetString("0040051"), GetString("0040069") + "\r\n" + file.description,
                       GetString("0140022"));
    return file.path;
}

void InputArea::playAssociatedFile()
{
    const QString path = associatedFilePath();
    if (path.isEmpty())
        return;
    BusyCursor busy;
    m_previews->play(m_mciPreview, m_cmdMp3PreviewPlay, path);
}
