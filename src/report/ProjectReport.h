#pragma once
// The project report: player, project name and configuration, the input associations, the
// device parameter file, and the bodies of the playlist and schedule reports.

#include "app/AppState.h"

#include <QList>
#include <QString>
#include <optional>

struct ReportedInput {
    QString Alias;
    QString FileName;
};

struct ProjectReportContent {
    ProjectRecord project;
    bool showsAnalyzer = false;                  // the editor shows the analyzer section
    std::optional<QList<ReportedInput>> inputs;  // in Pos order; empty optional = no input associations
};

// Writes <ProjectFolder>/<ProjectName>.htm and returns its path (empty text when it could not be written).
QString WriteProjectReport(const ProjectReportContent& content);
