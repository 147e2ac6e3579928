#pragma once
// Texts by seven-digit code (three-digit group, four-digit item) from the active language file.

#include <QString>

// Chooses AppSettings.LanguageFilePath: the LanguageFile setting, else Italiano.lan for Italian
// (Italy), else English.lan; with none of them the program ends after a warning. Then loads the
// toolkit's own texts for that language (loadToolkitTexts).
void InitLanguage();
// The same choice without the warning and without creating the settings file (the command line:
// its messages are empty when no language file is installed).
void chooseLanguage();
// The file of `configuredName` in the language folder, else Italiano.lan for Italian (Italy) when
// installed, else English.lan.
QString chosenLanguageFile(const QString& configuredName);

// The text of `code` in [Strings] of the active language file; empty when missing. A language
// file too large to read gives empty texts after one warning.
QString GetString(const QString& code);

// Like ReadIni, with at most 253 characters and no creation of a missing file.
QString ReadLanguageValue(const QString& file, const QString& section, const QString& key,
                          const QString& defaultValue);

// The toolkit's own texts (the standard buttons of message boxes, the file and folder pickers) in
// the language of the active language file, replacing those loaded before: the toolkit's `qtbase`
// catalogue of the locale that the file names under kToolkitLocaleCode ("it", "en"). Without that
// code, or without the catalogue, the toolkit speaks English.
void loadToolkitTexts();
inline constexpr const char* kToolkitLocaleCode = "9800001";

QString languageFolder();
bool isItalianItalyLocale(); // the user's locale is Italian as spoken in Italy
