#pragma once
#include <functional>
// The player configuration editor: the hub of an open project. It shows the settings of the
// project's player in a layout chosen by type, configuration and mode, edits the editor's keys of
// Config.txt, holds the input file associations (InputArea), and starts every project operation.
//
// Opening it: set Funzione (0 new project, 1 loaded from disk, 2 read back from a memory card)
// and show it; the first show runs the load, which reads everything from the open Project.

#include "app/Operation.h"
#include "app/ui/Icons.h"
#include "app/ui/Screen.h"
#include "device/DeviceParameters.h"
#include "device/InputAssociations.h"
#include "device/InputSession.h"
#include "device/PlayerConfigLayout.h"

class InputArea;
class QAbstractButton;
class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QToolButton;

class frmPlayerConfig : public Screen {
    Q_OBJECT
public:
    explicit frmPlayerConfig(QWidget* parent = nullptr);
    ~frmPlayerConfig() override;

    int Funzione = 0;               // 0 new project, 1 from disk, 2 read back from a memory card
    bool AnnullaSalvataggio = true; // the save dialog's answer: true = cancelled

    // Writes the editor's parameters into the project's Config.txt.
    bool AggiornaFile_ConfigTXT(); // false when Config.txt could not be written
    // Shows CardPath in the status line (the card selection calls it when this editor asked).
    void AggiornaPercorsoMemoryCard();

    // The load sequence; the first show runs it when it has not run yet.
    void Load();
    bool isLoaded() const { return m_loaded; }

    bool NoInputMode() const { return m_layout.noInputMode(); }
    const EditorLayout& layout() const { return m_layout; }
    // The input associations' connection (the card write closes it while it copies inputcfg.mdb).
    InputAssociations& inputAssociations() { return m_inputs.associations(); }
    InputArea* inputArea() const { return m_inputArea; }
    // The parameters as the controls show them now.
    EditorParameters currentParameters() const;
    QString reportPath() const { return m_reportPath; }

    // Buttons of the button bar.
    // Saves the project; true when everything was saved (the editor then has no unsaved changes).
    bool Save();
    void Report();
    void Esci(); // closes the editor, which asks the exit question

protected:
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // Opened from here once their screens exist (wired when they are merged).
    void openSerialDialog(bool tipo232);
    void openExtraDialog();
    void openFadeDialog();
    void openPlaylistEditor();
    void openScheduleEditor();
    void writeMemoryCard();
    void eraseMemoryCard();
    void selectMemoryCard();
    void openManualFileCopy();
    std::function<void()> cardPathShown(); // AggiornaPercorsoMemoryCard as a callback
    void markModified();

private:
    template <class T> T* control(const QString& name) const { return findChild<T*>(name); }

    // ---- wiring the screen's form (frmPlayerConfigBuild.cpp) ----
    void wireOptionSections();
    void wireActions();
    void trackChanges();

    // ---- load steps ----
    void openInputAssociations();
    void restoreReadBackNames();
    void showParameters(const EditorParameters& p);
    void arrangeSections();
    void arrangeOptionGrid(const QList<QWidget*>& shown);
    static void fitToCaptions(QGroupBox* section);
    void applySerialTexts();
    void setTipoPlayer(const QString& description);

    // ---- behaviour ----
    void updateLevelText(QSlider* slider);
    void persistenceTextChanged();
    void commitPersistenceBox();
    void stepPersistence(int delta);
    void activeLowSelected();
    void UpdateRs485Inputs();
    void mirrorSerialTexts();
    void showUnsafeRows(const QStringList& rows);
    // With unsaved changes, asks whether to save them first; false when the user goes back or the
    // save did not complete.
    bool settleUnsavedChanges(const QString& question, const QString& keepSavedText = {}, const QString& backText = {});
    // The associations read afresh for the save and the report; none without inputs or database.
    std::optional<QList<InputAssociation>> reopenedAssociations();

    bool m_loaded = false;
    EditorLayout m_layout;
    InputSession m_inputs; // the input area's editing and the working copy of inputcfg.mdb
    QString m_reportPath;

    InputArea* m_inputArea = nullptr;
    QWidget* m_playerPanel = nullptr;
    QWidget* m_optionArea = nullptr;
    QGridLayout* m_optionGrid = nullptr;
    QList<QSlider*> m_sliders;
    QLineEdit* m_lstTPCM = nullptr;
    QLabel* m_lblTipoPlayer = nullptr;
    QLabel* m_lblPathMemoryCard = nullptr;
};

// The message that ends a save: the missing-file notice, the cancelled or completed message, or a
// warning naming every file that could not be written or copied.
void showProjectSaveReport(OperationHost& host, const OperationReport& report);

// A fresh editor opened with `funzione`, for the screens that hand over to it.
ScreenRef playerConfigScreen(int funzione);
