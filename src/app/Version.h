/*
 * Returns the program's version text, taken from the ORVEL_VERSION macro.
 */
#pragma once

#include <QString>

inline QString programVersion() { return QStringLiteral(ORVEL_VERSION); } // "major.minor.revision"
