#pragma once
// JSON text written straight into a byte buffer, for records printed one a line.

#include <QtGlobal>
#include <string>
#include <string_view>

// Appends `text` (UTF-8) as a JSON string, quotes included. A quote, a backslash and the control
// characters are escaped; a byte that is not part of valid UTF-8 becomes U+FFFD, as Qt decodes it,
// so the output is always valid UTF-8.
void appendJsonString(std::string& out, std::string_view text);

void appendJsonNumber(std::string& out, qint64 value);

inline void appendJsonBool(std::string& out, bool value) { out += value ? "true" : "false"; }
