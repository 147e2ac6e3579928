#pragma once
// Fade times and mix levels: how the player mixes its spots with the line input.

#include "device/ParameterList.h"

#include "app/ui/ModalScreen.h"
#include <QHash>
#include <QPointer>

#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;

// The picture of the level over time (picGrafico).
class FadeGraph : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class frmTempiFade : public ModalScreen {
    Q_OBJECT
public:
    // Reads the keys from the open project's Config.txt.
    explicit frmTempiFade(QWidget* parent = nullptr);


    void Salva();
    void Annulla();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Level {
        const char* key; // LMP3, LLIN, LLI2
        QSlider* slider;
        QLabel* text;
        QLabel* heading;
        const char* headingCode;
    };
    struct TimeBox {
        const char* key; // TFOU, TFIN, TADU
        QLineEdit* box;
        QToolButton* up;
        QToolButton* down;
    };
    void setUpLevels(const QList<Level>& levels);
    void setUpTimes(const QList<TimeBox>& boxes);
    void readValues();
    void showLevel(const QString& key);
    void normalise(QLineEdit* box);

    QString m_configTxt;
    ParameterList m_tavcList;
    QHash<QString, QSlider*> m_sliders;  // LMP3, LLIN, LLI2
    QHash<QString, QLabel*> m_levelTexts;
    QHash<QString, QLineEdit*> m_boxes;  // TFOU, TFIN, TADU
    QComboBox* m_cmbTAVC = nullptr;
};

// picConfiguraFade of the player configuration editor: shows the dialog over `editor` and shows
// the editor again when it closes.
void openFadeTimes(QWidget* editor);
