// What every parameter dialog's Save does when Config.txt cannot be written.
#include "ParameterDialogFixture.h"
#include "device/ui/frmConfig485.h"
#include "device/ui/frmPanelExtra.h"
#include "device/ui/frmTempiFade.h"

#include <functional>
#include <memory>

namespace {

struct DialogCase {
    const char* name;
    std::function<QDialog*()> make;
};

class ParameterDialogSave : public ParameterDialogTest, public ::testing::WithParamInterface<DialogCase> {};

// Config.txt is removed after the dialog opens, so Save must warn with the file's path, keep the
// dialog open and not create the file again.
TEST_P(ParameterDialogSave, AFileThatCannotBeWrittenIsNamedAndTheDialogStaysOpen)
{
    writeProjectFile("Config.cfg", {"[Config]", "Use485=0"});
    writeProjectFile("Config.txt", {"[Config]", "LOUT=14"});
    std::unique_ptr<QDialog> dialog(GetParam().make());
    // The file goes between opening and saving (a card reader's project, a folder moved away).
    ASSERT_TRUE(QFile::remove(program.path("Projects/Shop/Config.txt")));
    // The single Ok answers the warning, and the prompt count of 1 then shows that no other
    // message came.
    dialogs->answer(Answer::Ok);
    click(dialog.get(), "picSave");
    ASSERT_EQ(dialogs->prompts().size(), 1);
    EXPECT_EQ(dialogs->prompts()[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(dialogs->prompts()[0].text.endsWith(program.path("Projects/Shop/Config.txt")))
        << dialogs->prompts()[0].text.toStdString();
    // A result other than Accepted shows the dialog did not close as a successful save.
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(projectFileExists("Config.txt")) << "a missing file is not created";
}

// Each dialog is built new for its case, and each gets the same missing Config.txt.
INSTANTIATE_TEST_SUITE_P(
    EveryDialog, ParameterDialogSave,
    ::testing::Values(DialogCase{"SerialPort", [] { return new frmConfig485(false, "Din Player 3"); }},
                      DialogCase{"PanelExtra", [] { return new frmPanelExtra; }},
                      DialogCase{"FadeTimes", [] { return new frmTempiFade; }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
