/*
 * Checks how the program picks its language file and reads texts from it. InitLanguage picks a
 * file in this order: the LanguageFile setting, then a file matching the default locale, then
 * English.lan. It stores the full path in AppSettings.LanguageFilePath. GetString reads a code's
 * text from the file at that path, and TranslateForm builds codes from a form number and each
 * widget's tag. Most tests set LanguageFilePath directly, so the path must be set before the first
 * GetString or TranslateForm call.
 */
#include "app/AppState.h"
#include "app/Language.h"
#include "app/ui/TranslateForm.h"
#include "app/TextFile.h"
#include "app/ui/Widgets.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/TestProgram.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Restores the default locale when a test changes it.
struct LocaleGuard {
    // Sets the default locale for the guard's lifetime. The destructor always resets to the C
    // locale, not to whatever locale was in force before.
    explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(QLocale::c()); }
};

class LanguageTest : public ::testing::Test {
protected:
    TestProgram program;
    // Every entry, including the last, ends in CRLF, and the [Strings] header comes first.
    void writeLanguage(const QString& name, const QStringList& strings)
    {
        program.writeFile("Language/" + name, ("[Strings]\r\n" + strings.join("\r\n") + "\r\n").toUtf8());
    }
};

TEST_F(LanguageTest, ChoosesTheFileBySettingThenLocale)
{
    struct Case {
        const char* settingLine;
        QLocale locale;
        bool italianPresent;
        const char* expected;
    };
    // The setting wins over the locale. Italian in Italy finds Italiano.lan only when that file
    // exists. Italian in Switzerland falls back to English, so the locale match depends on more
    // than the language.
    const Case cases[] = {
        {"LanguageFile=Deutsch.lan", QLocale(QLocale::Italian, QLocale::Italy), true, "Deutsch.lan"},
        {"", QLocale(QLocale::Italian, QLocale::Italy), true, "Italiano.lan"},
        {"", QLocale(QLocale::Italian, QLocale::Switzerland), true, "English.lan"},
        {"", QLocale(QLocale::Italian, QLocale::Italy), false, "English.lan"},
        {"", QLocale(QLocale::English, QLocale::UnitedStates), true, "English.lan"},
    };
    for (const Case& c : cases) {
        // A fresh program folder for each case, shadowing the fixture's, so files from one case
        // cannot leak into the next.
        TestProgram program;
        program.writeSettings({"[Config]", c.settingLine});
        // English.lan is always present, so no case reaches the missing-English warning and
        // programEnds must stay 0.
        program.writeFile("Language/English.lan", "[Strings]\r\n");
        if (c.italianPresent)
            program.writeFile("Language/Italiano.lan", "[Strings]\r\n");
        // Declared inside the loop, so the locale is reset at the end of every case.
        LocaleGuard locale(c.locale);
        InitLanguage();
        EXPECT_EQ(AppSettings.LanguageFilePath, program.path("Language/") + c.expected) << c.expected;
        EXPECT_EQ(program.programEnds(), 0);
    }
}

TEST_F(LanguageTest, NoEnglishFileWarnsAndEndsTheProgram)
{
    ScopedDialogs dialogs;
    // The answer is queued before InitLanguage raises the prompt, so the warning returns instead
    // of waiting.
    dialogs->answer(Answer::Ok);
    program.writeSettings({"[Config]"});
    InitLanguage();
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].title, "Language file not found");
    EXPECT_EQ(dialogs->prompts()[0].text,
              "Unable to locate the language file 'English.lan'\r\nCopy the language file in the language directory\r\n"
              "and start the configuration program");
    EXPECT_EQ(program.programEnds(), 1);
}

// A named file that does not exist gives empty texts, and the program does not end.
TEST_F(LanguageTest, MissingConfiguredFileGivesEmptyTextsWithoutWarning)
{
    program.writeSettings({"[Config]", "LanguageFile=Gone.lan"});
    InitLanguage();
    EXPECT_EQ(GetString("0020001"), "");
    EXPECT_EQ(program.programEnds(), 0);
}

TEST_F(LanguageTest, GetStringCutsAt253AndIgnoresTrailingBlankInCode)
{
    // The text of 0050001 is 300 characters and must come back as 253. The code 70008 has only
    // five digits and is still found as written.
    writeLanguage("English.lan", {"0040054=Notice", "0050001=" + QString(300, 'x'), "70008=Cancelled"});
    AppSettings.LanguageFilePath = program.path("Language/English.lan");
    // A trailing blank in the requested code is ignored.
    EXPECT_EQ(GetString("0040054 "), "Notice");
    EXPECT_EQ(GetString("0050001"), QString(253, 'x'));
    EXPECT_EQ(GetString("70008"), "Cancelled");
    EXPECT_EQ(GetString("0059999"), "");
}

// A character outside the Basic Multilingual Plane at the limit is left out whole, not cut in half.
TEST_F(LanguageTest, GetStringCutsBeforeACharacterThatWouldBeSplit)
{
    const QString note = QString::fromUtf8("\xF0\x9F\x8E\xB5"); // two UTF-16 units
    // 252 x's plus the two-unit character make 254 units, one over the limit, so the character is
    // dropped whole. 251 plus 2 is exactly 253, so the second text is kept whole.
    writeLanguage("English.lan", {"0050001=" + QString(252, 'x') + note + "tail", "0050002=" + QString(251, 'x') + note});
    AppSettings.LanguageFilePath = program.path("Language/English.lan");
    EXPECT_EQ(GetString("0050001"), QString(252, 'x'));
    EXPECT_EQ(GetString("0050002"), QString(251, 'x') + note);
}

TEST_F(LanguageTest, LanguageTextIsReadAfreshWhenTheFileChanges)
{
    writeLanguage("English.lan", {"0010001=Old"});
    AppSettings.LanguageFilePath = program.path("Language/English.lan");
    EXPECT_EQ(GetString("0010001"), "Old");
    // The new text is longer than the old, so the file's size changes.
    writeLanguage("English.lan", {"0010001=New text"});
    EXPECT_EQ(GetString("0010001"), "New text");
}

// A rewrite of the same size within the file system's time resolution is still seen.
TEST_F(LanguageTest, SameSizeRewriteWithTheSameModificationTimeIsSeen)
{
    writeLanguage("English.lan", {"0010001=Old"});
    const QString file = program.path("Language/English.lan");
    AppSettings.LanguageFilePath = file;
    const QDateTime modified = QFileInfo(file).lastModified();
    EXPECT_EQ(GetString("0010001"), "Old");
    // Same length as "Old", then the old modification time is put back, so neither size nor time
    // tells the two files apart.
    writeLanguage("English.lan", {"0010001=New"});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(GetString("0010001"), "New");
}

TEST_F(LanguageTest, FileOverTheSizeLimitGivesEmptyTextsAfterOneWarningNamingIt)
{
    ScopedDialogs dialogs;
    dialogs->answer(Answer::Ok);
    const QString file = program.path("Language/English.lan");
    writeLanguage("English.lan", {"0010001=Text"});
    QFile f(file);
    // Grows the file on disk by name to one byte past the limit. The text written before stays at
    // the start of the file.
    ASSERT_TRUE(f.resize(kTextFileSizeLimit + 1));
    AppSettings.LanguageFilePath = file;
    EXPECT_EQ(GetString("0010001"), "");
    // The second lookup must not warn again. Only one prompt is expected, and it must contain the
    // file's path.
    EXPECT_EQ(GetString("0010001"), "");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_TRUE(dialogs->prompts()[0].text.contains(file));
}

TEST_F(LanguageTest, TranslateFormUsesPrefixAndPaddedTag)
{
    // Codes are the form number as three digits followed by the tag as four digits. For form 10
    // and tag 7 the code is 0100007, and the window caption uses tag 0000.
    writeLanguage("English.lan", {"0100000=Din wizard", "0100007=Label seven", "0100012=Option twelve",
                                  "0100003=Check three", "0100004=Frame four", "0100005=Command five",
                                  "0101234=Long tag"});
    AppSettings.LanguageFilePath = program.path("Language/English.lan");

    QWidget form;
    form.setWindowTitle("Built-in");
    // Parents each widget to the form, so the form owns it and TranslateForm finds it among the
    // form's children.
    const auto make = [&form](QWidget* w, const char* name, const char* tag) {
        w->setParent(&form);
        w->setObjectName(name);
        setTag(w, tag);
        return w;
    };
    auto* label = static_cast<QLabel*>(make(new QLabel("l"), "lblSeven", "7"));
    auto* option = static_cast<QRadioButton*>(make(new QRadioButton("o"), "optTwelve", "12"));
    auto* check = static_cast<QCheckBox*>(make(new QCheckBox("c"), "chkThree", "3"));
    auto* frame = static_cast<QGroupBox*>(make(new QGroupBox("f"), "fraFour", "4"));
    auto* command = static_cast<QPushButton*>(make(new QPushButton("c"), "cmdFive", "5"));
    auto* untagged = static_cast<QLabel*>(make(new QLabel("u"), "lblNone", ""));
    auto* missing = static_cast<QLabel*>(make(new QLabel("keep"), "lblMissing", "99"));
    // "0101234" exists in the file, yet a five-character tag leaves the text as it was.
    auto* longTag = static_cast<QLabel*>(make(new QLabel("x"), "lblLong", "01234"));
    // Tagged 7 like lblSeven, but the name starts with an upper-case "Lbl". The expected text
    // stays, so the name prefix is matched case-sensitively.
    auto* wrongCase = static_cast<QLabel*>(make(new QLabel("case"), "LblSeven", "7"));

    TranslateForm(&form, 10);
    EXPECT_EQ(label->text(), "Label seven");
    EXPECT_EQ(option->text(), "Option twelve");
    EXPECT_EQ(check->text(), "Check three");
    EXPECT_EQ(frame->title(), "Frame four");
    EXPECT_EQ(command->text(), "Command five");
    EXPECT_EQ(untagged->text(), "u");
    // A code absent from the file (0100099) keeps the built-in text instead of blanking it.
    EXPECT_EQ(missing->text(), "keep");
    EXPECT_EQ(longTag->text(), "x");
    EXPECT_EQ(wrongCase->text(), "case");
    EXPECT_EQ(form.windowTitle(), "Din wizard");
}

TEST_F(LanguageTest, BlankWindowCaptionLeavesTheCaption)
{
    // A caption of only blanks counts as no caption.
    writeLanguage("English.lan", {"0110000=   "});
    AppSettings.LanguageFilePath = program.path("Language/English.lan");
    QWidget form;
    form.setWindowTitle("Built-in");
    TranslateForm(&form, 11);
    EXPECT_EQ(form.windowTitle(), "Built-in");
}

} // namespace
