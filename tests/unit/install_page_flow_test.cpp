// Moving through the wizard and leaving it, on the headless window.

#include <gtest/gtest.h>

#include "install/ExitCodes.h"
#include "install_test_wizard.h"

namespace varnel {
namespace {

using test::TestWizard;

// Catches: a page skipped or shown out of order, or a click that does more
// than switch the page.
TEST(PageFlowTest, NextThenAcceptReachTheFolderPage) {
  TestWizard wizard;
  wizard.Start(test::SampleInstaller(wizard.temp));
  wizard.view.Click(ControlId::btnShowLicense);
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabLicense);
  wizard.view.Click(ControlId::btnAccept);
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabFolder);
  EXPECT_TRUE(wizard.view.dialogs.empty());
  EXPECT_FALSE(wizard.view.quitRequested);
}

struct ExitCase {
  ControlId page;
  ControlId exitButton;
};

const ExitCase kExitButtons[] = {
    {ControlId::tabIntro, ControlId::btnExit},
    {ControlId::tabLicense, ControlId::btnExit2},
    {ControlId::tabFolder, ControlId::btnExit3},
    {ControlId::tabInstalling, ControlId::btnExit4},
};

class ExitConfirmationTest : public testing::TestWithParam<ExitCase> {
 protected:
  void SetUp() override {
    wizard.Start(test::SampleInstaller(wizard.temp));
    wizard.view.ShowPage(GetParam().page);
  }
  TestWizard wizard;
};

// Catches: a question with the wrong text, kind or buttons, or an exit
// that does not wait for Yes.
TEST_P(ExitConfirmationTest, NoStaysOnThePage) {
  wizard.view.answers = {DialogButton::No};
  wizard.view.Click(GetParam().exitButton);
  ASSERT_EQ(wizard.view.dialogs.size(), 1u);
  const MessageDialog& question = wizard.view.dialogs[0].dialog;
  EXPECT_EQ(question.kind, DialogKind::Confirmation);
  EXPECT_STREQ(DialogTitle(question.kind), "Confirm");
  EXPECT_EQ(question.text, "Exit Installer ?");
  EXPECT_EQ(question.buttons, (std::vector<DialogButton>{DialogButton::Yes, DialogButton::No}));
  EXPECT_EQ(EscapeAnswer(question), DialogButton::No) << "Esc must answer No";
  EXPECT_FALSE(wizard.view.quitRequested);
  EXPECT_EQ(wizard.view.ActivePage(), GetParam().page);
}

TEST_P(ExitConfirmationTest, YesEndsTheProgram) {
  wizard.view.answers = {DialogButton::Yes};
  wizard.view.Click(GetParam().exitButton);
  EXPECT_TRUE(wizard.view.quitRequested);
  EXPECT_EQ(wizard.form.exitCode, exit_code::EndedByUser);
}

INSTANTIATE_TEST_SUITE_P(EveryExitButton, ExitConfirmationTest, testing::ValuesIn(kExitButtons));

// Catches: the Uninstall page's Exit asking a question first.
TEST(PageFlowTest, UninstallPageExitEndsWithoutAsking) {
  TestWizard wizard;
  wizard.LayOwnLog("Sample Tool");
  wizard.Start(test::SampleInstaller(wizard.temp), test::kUninstallerPath);
  ASSERT_EQ(wizard.view.ActivePage(), ControlId::tabUninstall);
  wizard.view.Click(ControlId::btnCancel);
  EXPECT_TRUE(wizard.view.dialogs.empty());
  EXPECT_TRUE(wizard.view.quitRequested);
  EXPECT_EQ(wizard.form.exitCode, exit_code::EndedByUser);
}

// Catches: a page flow that leads somewhere the real window would not let
// the user click.
TEST(PageFlowTest, OnlyTheShownPageCanBeClicked) {
  TestWizard wizard;
  wizard.Start(test::SampleInstaller(wizard.temp));
  EXPECT_THROW(wizard.view.Click(ControlId::btnAccept), std::logic_error);
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabIntro);
}

}  // namespace
}  // namespace varnel
