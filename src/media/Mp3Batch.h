#pragma once
// The analysis of the files of a whole folder, as the editors' bulk adds need it.

#include "media/Mp3Info.h"

#include <QList>
#include <QStringList>
#include <functional>

// GetMp3Info on each of `paths`, spread over every core (the application's thread pool and the
// calling thread), the results in the order of `paths`. `betweenChunks` runs on the calling thread
// after each few files, so that a screen that analyses a whole folder keeps handling its events.
QList<Mp3Info> GetMp3Infos(const QStringList& paths, const std::function<void()>& betweenChunks = {});
