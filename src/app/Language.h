#pragma once
// Texts by seven-digit code (three-digit group, four-digit item) from the active language file.

#include <QString>

class QWidget;

// Chooses AppSettings.LanguageFilePath: the LanguageFile setting, else Italiano.lan for Italian
// (Italy), else English.lan; with none of them the program ends after a warning.
void InitLanguage();

// Sets the captions of the form's "fra", "lbl", "cmd" and "opt" controls that carry a Tag to the
// texts of group + Tag (four digits), then the window caption to item 0000 when it has one.
void TranslateForm(QWidget* form, int formNumber);

// The text of `code` in [Strings] of the active language file; empty when missing. A language
// file too large to read gives empty texts after one warning.
QString GetString(const QString& code);

// Like ReadIni, with at most 253 characters and no creation of a missing file.
QString ReadLanguageValue(const QString& file, const QString& section, const QString& key,
                          const QString& defaultValue);

QString languageFolder();
bool isItalianItalyLocale(); // the user's locale is Italian as spoken in Italy
