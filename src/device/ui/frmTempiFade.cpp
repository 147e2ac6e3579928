#include "device/DeviceParameters.h"
#include "project/ProjectFiles.h"
#include "device/ui/frmTempiFade.h"

#include "app/AppState.h"
#include "app/ui/Dialogs.h"
#include "app/ui/Icons.h"
#include "app/Ini.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/ui/Widgets.h"
#include "device/FadeSettings.h"
#include "device/ui/ParameterCombo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr int kFormNumber = 17;

// The level over time: the line input at its level, faded down (TFOU) while the spot plays over the
// mixed line input, faded back up (TFIN) after it.
class FadeGraph : public QFrame {
public:
    explicit FadeGraph(QWidget* parent) : QFrame(parent)
    {
        setFrameShape(QFrame::StyledPanel);
        setMinimumSize(300, 170);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(24, 28, -16, -26);
        const auto at = [&](qreal x, qreal y) {
            return QPointF(area.left() + x * area.width(), area.top() + y * area.height());
        };
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
        painter.drawLine(at(0, 0), at(0, 1));
        painter.drawLine(at(0, 1), at(1, 1));
        painter.fillRect(QRectF(at(0.38, 0.05), at(0.72, 1)), QColor(255, 170, 60, 110)); // the spot
        QPainterPath line(at(0, 0.3));
        line.lineTo(at(0.25, 0.3));
        line.lineTo(at(0.38, 0.7));
        line.lineTo(at(0.72, 0.7));
        line.lineTo(at(0.85, 0.3));
        line.lineTo(at(1, 0.3));
        painter.setPen(QPen(QColor(0, 64, 162), 2));
        painter.drawPath(line);
    }
};

QLabel* namedLabel(QWidget* parent, const char* name, const char* caption, const char* tag = "")
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    if (*tag)
        setTag(label, tag);
    return label;
}

// The arrows u_dTFOU, u_dTFIN, u_dTADU: each click steps the box's seconds.
QWidget* makeUpDown(QWidget* parent, const QString& name, QLineEdit* box)
{
    auto* arrows = new QWidget(parent);
    arrows->setObjectName(name);
    auto* layout = new QVBoxLayout(arrows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    struct Arrow {
        const char* suffix;
        Qt::ArrowType type;
        int step;
    };
    for (const Arrow arrow : {Arrow{"_up", Qt::UpArrow, 1}, Arrow{"_down", Qt::DownArrow, -1}}) {
        const int step = arrow.step;
        auto* button = new QToolButton(arrows);
        button->setObjectName(name + arrow.suffix);
        button->setArrowType(arrow.type);
        button->setAutoRepeat(true);
        button->setFixedSize(18, 12);
        button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(button, &QToolButton::clicked, box,
                         [box, step] { box->setText(steppedSeconds(box->text(), step)); });
        layout->addWidget(button);
    }
    return arrows;
}

} // namespace

frmTempiFade::frmTempiFade(QWidget* parent) : ModalScreen(parent)
{
    BusyCursor busy;
    m_configTxt = ProjectFiles(Project.ProjectFolder).deviceFile();
    m_tavcList = volumeControlReactionList();
    setObjectName("frmTempiFade");
    setWindowTitle("TempiFade");

    auto* top = new QHBoxLayout;
    top->addWidget(buildGraph(), 1);
    top->addWidget(buildSliders());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addPictureAction(buttons, this, "picCancel", appIcon(AppIcon::Back), "lblCanc", "Cancel", "13",
                     [this] { Annulla(); });
    addPictureAction(buttons, this, "picSave", appIcon(AppIcon::Save), "lblSave", "Save", "12",
                     [this] { Salva(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildTimes());
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    TranslateForm(this, kFormNumber);
    readValues();
}

QWidget* frmTempiFade::buildGraph()
{
    auto* picGrafico = new FadeGraph(this);
    picGrafico->setObjectName("picGrafico");
    auto* grid = new QGridLayout(picGrafico);
    grid->addWidget(namedLabel(picGrafico, "lblAudioLevel", "Livello audio", "1"), 0, 0, 1, 3);
    grid->addWidget(namedLabel(picGrafico, "lblLineInput", "Line Input", "2"), 1, 0);
    grid->addWidget(namedLabel(picGrafico, "lblLineInputMixed", "Line Input Mixed", "3"), 2, 1,
                    Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(namedLabel(picGrafico, "lblTime", "TIME"), 3, 2, Qt::AlignRight | Qt::AlignBottom);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    return picGrafico;
}

QWidget* frmTempiFade::buildSliders()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    int column = 0;
    for (const QString key : {"LMP3", "LLIN", "LLI2"}) {
        auto* slider = new QSlider(Qt::Vertical, box);
        slider->setObjectName("sli" + key);
        slider->setRange(kMixLevelMinimum, kMixLevelMaximum);
        slider->setPageStep(kMixLevelPageStep);
        slider->setValue(kMixLevelBeforeReading);
        slider->setMinimumHeight(150);
        auto* text = new QLabel(box);
        text->setObjectName("lbl" + key + "_DB");
        text->setAlignment(Qt::AlignCenter);
        text->setMinimumWidth(56);
        m_sliders.insert(key, slider);
        m_levelTexts.insert(key, text);
        // valueChanged also follows every movement while the handle is dragged.
        connect(slider, &QSlider::valueChanged, this, [this, key] { showLevel(key); });
        showLevel(key);
        auto* heading = new QLabel(key, box);
        heading->setObjectName("lblKey" + key);
        grid->addWidget(heading, 0, column, Qt::AlignHCenter);
        grid->addWidget(slider, 1, column, Qt::AlignHCenter);
        grid->addWidget(text, 2, column, Qt::AlignHCenter);
        ++column;
    }
    return box;
}

QWidget* frmTempiFade::buildTimes()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(0, 1);
    struct TimeRow {
        const char* key;
        const char* tag;
        const char* description;
    };
    const TimeRow rows[] = {
        {"TFOU", "6", "Fade time of the line input before the spot"},
        {"TFIN", "7", "Fade time of the line input after the spot"},
        {"TADU", "9", "Start of the spot before the end of the track"},
    };
    int row = 0;
    for (const TimeRow& r : rows) {
        const QString key = r.key;
        auto* description = namedLabel(box, qPrintable("lbl" + key), r.description, r.tag);
        description->setWordWrap(true);
        auto* text = new QLineEdit(box);
        text->setObjectName("txt" + key);
        text->setMaxLength(kTimeBoxMaxLength);
        text->setFixedWidth(40);
        text->setAlignment(Qt::AlignRight);
        text->setText(QString::number(kSecondsMinimum));
        text->installEventFilter(this);
        m_boxes.insert(key, text);
        auto* unit = namedLabel(box, "lblMillisecondi", "Sec", "10");
        setIndex(unit, row);
        grid->addWidget(description, row, 0);
        grid->addWidget(text, row, 1);
        grid->addWidget(makeUpDown(box, "u_d" + key, text), row, 2);
        grid->addWidget(unit, row, 3);
        ++row;
    }
    grid->addWidget(namedLabel(box, "lblTAVC", "Reaction time of the automatic volume control", "8"), row, 0);
    m_cmbTAVC = makeParameterCombo(box, "cmbTAVC", m_tavcList);
    grid->addWidget(m_cmbTAVC, row, 1, 1, 3);
    return box;
}

void frmTempiFade::readValues()
{
    for (const QString& key : fadeReadOrder()) {
        const QString stored = ReadIni(m_configTxt, kDeviceSection, key, "");
        if (QSlider* slider = m_sliders.value(key)) {
            if (const auto level = mixLevelFromText(stored))
                slider->setValue(*level);
            showLevel(key);
        } else if (QLineEdit* box = m_boxes.value(key)) {
            box->setText(normalisedSeconds(stored));
        } else {
            selectStoredText(m_cmbTAVC, m_tavcList, stored);
        }
    }
}

void frmTempiFade::showLevel(const QString& key)
{
    const int position = m_sliders[key]->value();
    m_levelTexts[key]->setText(key == "LMP3" ? spotLevelText(position) : VolumeText(position));
}

void frmTempiFade::normalise(QLineEdit* box) { box->setText(normalisedSeconds(box->text())); }

// The time boxes take digits only; Enter and losing the focus put their text in order.
bool frmTempiFade::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || !m_boxes.values().contains(box))
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut)
        normalise(box);
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (timeBoxKey(static_cast<QKeyEvent*>(event)->text())) {
    case TimeBoxKey::Pass: return false;
    case TimeBoxKey::Swallow: return true;
    case TimeBoxKey::Normalise: normalise(box); return true;
    }
    return false;
}

void frmTempiFade::Salva()
{
    // A box still being typed into has not lost its focus: put every box in order first, so no
    // empty or out-of-range time reaches the player.
    for (QLineEdit* box : m_boxes)
        normalise(box);
    QList<IniEntry> entries;
    for (const QString& key : fadeSaveOrder()) {
        QString value;
        if (QSlider* slider = m_sliders.value(key))
            value = QString::number(slider->value());
        else if (QLineEdit* box = m_boxes.value(key))
            value = box->text();
        else
            value = storedValueOf(m_cmbTAVC);
        entries.append({kDeviceSection, key, value});
    }
    if (storeParameters(this, m_configTxt, entries))
        accept();
}

void frmTempiFade::Annulla() { reject(); }

void openFadeTimes(QWidget* editor)
{
    frmTempiFade dialog(editor);
    dialog.frmDaMostrare = editor;
    execModal(&dialog);
}
