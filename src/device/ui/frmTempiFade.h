#pragma once
// Fade times and mix levels: how the player mixes its spots with the line input.

#include "device/ParameterList.h"

#include "app/ui/ModalScreen.h"
#include <QHash>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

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
    QWidget* buildGraph();
    QWidget* buildSliders();
    QWidget* buildTimes();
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
