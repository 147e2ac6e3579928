/*
 * Defines the process-wide shared values with their start-up defaults. resetSharedState() assigns
 * those same defaults again, so every test starts from one known state.
 */
#include "app/AppState.h"

ProjectRecord Project;
AppSettingsRecord AppSettings;
QString CardPath;
bool CardSelectionCancelled = false;
int DialogResult = 0;
bool SaveMp3Inputs = false;
QString NewPlaylistName;
bool FirstStartDone = false;

void resetSharedState()
{
    Project = {};
    AppSettings = {};
    CardPath.clear();
    CardSelectionCancelled = false;
    DialogResult = 0;
    SaveMp3Inputs = false;
    NewPlaylistName.clear();
    FirstStartDone = false;
}
