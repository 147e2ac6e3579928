/*
 * Edits the fade times, mix levels and volume-control reaction stored in the device section of the
 * open project's Config.txt, with FadeGraph drawing a fixed sketch of how they act. The
 * constructor builds the form and registers each slider and time box in hashes keyed by its
 * parameter name, then readValues fills them. readValues and Salva route each key by those hashes:
 * slider, time box, or otherwise the TAVC combo. Salva writes every value back to the same file
 * and closes the dialog only when the write succeeds.
 */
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

#include "ui_frmTempiFade.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QToolButton>
#include <tuple>

namespace {

constexpr int kFormNumber = 17;

} // namespace

// The level over time: the line input at its level, faded down (TFOU) while the spot plays over the
// mixed line input, faded back up (TFIN) after it.
void FadeGraph::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margins leave room for the axes. For example, on a 200 by 100 frame the area spans x 24
    // to 184 and y 28 to 74, so at(0.5, 0.5) gives (104, 51).
    const QRectF area = QRectF(rect()).adjusted(24, 28, -16, -26);
    const auto at = [&](qreal x, qreal y) {
        return QPointF(area.left() + x * area.width(), area.top() + y * area.height());
    };
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.drawLine(at(0, 0), at(0, 1));
    painter.drawLine(at(0, 1), at(1, 1));
    // The spot's band spans x 0.38 to 0.72, the same stretch where the line holds its lowered
    // level.
    painter.fillRect(QRectF(at(0.38, 0.05), at(0.72, 1)), QColor(255, 170, 60, 110)); // the spot
    // Y grows downward, so 0.3 is the full level and 0.7 the faded one. The slopes from 0.25 to
    // 0.38 and from 0.72 to 0.85 are the fade out and the fade in.
    QPainterPath line(at(0, 0.3));
    line.lineTo(at(0.25, 0.3));
    line.lineTo(at(0.38, 0.7));
    line.lineTo(at(0.72, 0.7));
    line.lineTo(at(0.85, 0.3));
    line.lineTo(at(1, 0.3));
    painter.setPen(QPen(QColor(0, 64, 162), 2));
    painter.drawPath(line);
}

frmTempiFade::frmTempiFade(QWidget* parent) : ModalScreen(parent)
{
    BusyCursor busy;
    // This path is kept so that Salva writes back to the same Config.txt that readValues reads.
    m_configTxt = ProjectFiles(Project.ProjectFolder).deviceFile();
    m_tavcList = volumeControlReactionList();
    Ui::frmTempiFade ui;
    ui.setupUi(this);
    setEscapeCloses(true);
    setDefaultAction([this] { Salva(); });
    setIcons({{ui.picCancel, AppIcon::Back}, {ui.picSave, AppIcon::Save}});
    for (const auto& [picture, label, action] :
         {std::tuple{ui.picCancel, ui.lblCanc, &frmTempiFade::Annulla}, {ui.picSave, ui.lblSave, &frmTempiFade::Salva}}) {
        connect(picture, &QToolButton::clicked, this, action);
        connect(label, &ClickableLabel::clicked, this, action);
    }
    ui.lblTime->setText(GetString("9500013"));
    setUpLevels({{"LMP3", ui.sliLMP3, ui.lblLMP3_DB, ui.lblKeyLMP3, "9500010"},
                 {"LLIN", ui.sliLLIN, ui.lblLLIN_DB, ui.lblKeyLLIN, "9500011"},
                 {"LLI2", ui.sliLLI2, ui.lblLLI2_DB, ui.lblKeyLLI2, "9500012"}});
    setUpTimes({{"TFOU", ui.txtTFOU, ui.u_dTFOU_up, ui.u_dTFOU_down},
                {"TFIN", ui.txtTFIN, ui.u_dTFIN_up, ui.u_dTFIN_down},
                {"TADU", ui.txtTADU, ui.u_dTADU_up, ui.u_dTADU_down}});
    m_cmbTAVC = ui.cmbTAVC;
    fillParameterCombo(m_cmbTAVC, m_tavcList);

    TranslateForm(this, kFormNumber);
    readValues();
}

void frmTempiFade::setUpLevels(const QList<Level>& levels)
{
    for (const Level& level : levels) {
        const QString key = level.key;
        level.slider->setRange(kMixLevelMinimum, kMixLevelMaximum);
        level.slider->setPageStep(kMixLevelPageStep);
        // A slider keeps this position when readValues finds no parsable value for its key.
        level.slider->setValue(kMixLevelBeforeReading);
        level.heading->setText(GetString(level.headingCode)); // what the level sets
        m_sliders.insert(key, level.slider);
        m_levelTexts.insert(key, level.text);
        // valueChanged also follows every movement while the handle is dragged.
        connect(level.slider, &QSlider::valueChanged, this, [this, key] { showLevel(key); });
        // setValue ran before the connection existed, so the label is filled here directly.
        showLevel(key);
    }
}

// Each time box takes two digits; its arrows step its seconds.
void frmTempiFade::setUpTimes(const QList<TimeBox>& boxes)
{
    for (const TimeBox& time : boxes) {
        QLineEdit* box = time.box;
        box->setMaxLength(kTimeBoxMaxLength);
        box->setText(QString::number(kSecondsMinimum));
        box->installEventFilter(this);
        m_boxes.insert(time.key, box);
        for (const auto& [arrow, step] : {std::pair{time.up, 1}, {time.down, -1}}) {
            // This plain copy of the step is the value each arrow's lambda captures. The box is
            // the receiver, so the connection goes when the box does.
            const int by = step;
            connect(arrow, &QToolButton::clicked, box, [box, by] { box->setText(steppedSeconds(box->text(), by)); });
        }
    }
}

void frmTempiFade::readValues()
{
    // Any key that is neither a slider nor a time box is treated as the TAVC combo's.
    for (const QString& key : fadeReadOrder()) {
        const QString stored = ReadIni(m_configTxt, kDeviceSection, key, "");
        if (QSlider* slider = m_sliders.value(key)) {
            if (const auto level = mixLevelFromText(stored))
                slider->setValue(*level);
            // The label is refreshed even when the value did not change, because setValue emits no
            // signal in that case.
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
    // Only LMP3, the spot level, uses the spot wording. LLIN and LLI2 use the volume wording.
    m_levelTexts[key]->setText(key == "LMP3" ? spotLevelText(position) : VolumeText(position));
}

void frmTempiFade::normalise(QLineEdit* box) { box->setText(normalisedSeconds(box->text())); }

// The time boxes take digits only; Enter and losing the focus put their text in order.
bool frmTempiFade::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Events for any object other than the three time boxes go to the base filter.
    if (!box || !m_boxes.values().contains(box))
        return QDialog::eventFilter(watched, event);
    // The focus change is not consumed, because the code then returns false.
    if (event->type() == QEvent::FocusOut)
        normalise(box);
    if (event->type() != QEvent::KeyPress)
        return false;
    // On Pass the box handles the key itself. Swallow drops the key. Normalise tidies the text and
    // consumes the key.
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
    // When the write fails, the dialog stays open with the user's values intact.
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
