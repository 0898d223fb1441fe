// Moving through the wizard and leaving it, on the headless window.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Catches: Alt+F4, the task bar's Close or Esc ending the wizard without the
// question (a close handled by default destroys the window at once).
TEST_P(ExitConfirmationTest, CloseRequestAndEscAskTheSameQuestion) {
  wizard.view.answers = {DialogButton::No, DialogButton::No, DialogButton::Yes};
  wizard.view.RequestClose();
  wizard.view.PressKey(PageStep::Exit);
  ASSERT_EQ(wizard.view.dialogs.size(), 2u);
  for (const auto& shown : wizard.view.dialogs) EXPECT_EQ(shown.dialog.text, "Exit Installer ?");
  EXPECT_FALSE(wizard.view.quitRequested);
  EXPECT_EQ(wizard.view.ActivePage(), GetParam().page);
  wizard.view.RequestClose();
  EXPECT_TRUE(wizard.view.quitRequested);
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

// Catches: a close request or Esc on the Uninstall page asking first, as its
// Exit does not.
TEST(PageFlowTest, UninstallPageCloseAndEscEndWithoutAsking) {
  for (const bool byKey : {false, true}) {
    TestWizard wizard;
    wizard.LayOwnLog("Sample Tool");
    wizard.Start(test::SampleInstaller(wizard.temp), test::kUninstallerPath);
    byKey ? wizard.view.PressKey(PageStep::Exit) : wizard.view.RequestClose();
    EXPECT_TRUE(wizard.view.dialogs.empty());
    EXPECT_TRUE(wizard.view.quitRequested);
  }
}

// Catches: Enter doing nothing, skipping a page, or taking a step the mouse
// could not (a page without a forward button, a button disabled or hidden).
TEST(PageFlowTest, EnterTakesOnlyTheShownPagesForwardStep) {
  TestWizard wizard;
  wizard.Start(test::SampleInstaller(wizard.temp));
  wizard.view.PressKey(PageStep::Forward);
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabLicense);
  wizard.view.PressKey(PageStep::Forward);
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabFolder);

  wizard.view.SetEnabled(ControlId::btnGoInstall, false);
  wizard.view.PressKey(PageStep::Forward);
  wizard.view.SetEnabled(ControlId::btnGoInstall, true);
  wizard.view.SetVisible(ControlId::btnGoInstall, false);
  wizard.view.PressKey(PageStep::Forward);
  wizard.view.ShowPage(ControlId::tabInstalling);
  wizard.view.PressKey(PageStep::Forward);
  // Only the test's own switch reached the Installing page: no run began.
  EXPECT_EQ(std::ranges::count(wizard.view.pagesShown, ControlId::tabInstalling), 1);
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabInstalling);
  EXPECT_TRUE(wizard.view.dialogs.empty());
}

// Catches: a close request while the uninstall run has its OK disabled
// ending the program in the middle of the removal.
TEST(PageFlowTest, CloseIsIgnoredWhileThePagesExitIsDisabled) {
  TestWizard wizard;
  test::WriteFile(wizard.services.HostPath("C:\\Setup\\Sample Tool.ilg"), std::string());
  wizard.Start(test::SampleInstaller(wizard.temp));
  wizard.view.ShowPage(ControlId::tabUninstalled);
  wizard.view.SetEnabled(ControlId::btnUninstallExit, false);
  wizard.view.RequestClose();
  wizard.view.PressKey(PageStep::Exit);
  wizard.view.PressKey(PageStep::Forward);
  EXPECT_FALSE(wizard.view.quitRequested);
  EXPECT_TRUE(wizard.view.dialogs.empty());
}

// How a user may ask to leave during the installation run.
struct LeaveDuringRun {
  const char* name;
  void (*ask)(HeadlessView& view);
};

const LeaveDuringRun kWaysToLeave[] = {
    {"exit_button", [](HeadlessView& view) { view.Click(ControlId::btnExit4); }},
    {"close_request", [](HeadlessView& view) { view.RequestClose(); }},
    {"escape", [](HeadlessView& view) { view.PressKey(PageStep::Exit); }},
};

class LeaveDuringRunTest : public testing::TestWithParam<LeaveDuringRun> {};

// Catches: a close or Esc during the run stopping it (files without their
// log, uninstaller or entry), a run not marked as one (the session could end
// in the middle of it), and a mark left behind once it is over.
TEST_P(LeaveDuringRunTest, YesLetsTheRunFinishThenEnds) {
  constexpr const char* kFolder = "C:\\Apps\\Sample Tool";
  TestWizard wizard;
  wizard.Start(test::SampleInstaller(wizard.temp));
  wizard.view.Click(ControlId::btnShowLicense);
  wizard.view.Click(ControlId::btnAccept);
  wizard.view.SetText(ControlId::labInstallTo, kFolder);
  std::vector<std::string> reasons;
  wizard.services.SetPumpHook([&] {
    reasons.push_back(wizard.view.running ? wizard.view.runReason : "not running");
    if (reasons.size() > 1) return;
    wizard.view.answers.push_back(DialogButton::Yes);
    GetParam().ask(wizard.view);
  });
  wizard.view.Click(ControlId::btnGoInstall);

  ASSERT_FALSE(reasons.empty());
  EXPECT_EQ(std::ranges::count(reasons, "Installing Sample Tool"), std::ssize(reasons));
  EXPECT_FALSE(wizard.view.running);
  ASSERT_EQ(wizard.view.dialogs.size(), 1u);
  EXPECT_EQ(wizard.view.dialogs[0].dialog.text, "Exit Installer ?");
  EXPECT_TRUE(wizard.view.quitRequested);
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);
  for (const char* name : {"readme.txt", "uninstall.exe", "Sample Tool.ilg"})
    EXPECT_TRUE(wizard.services.FileExists(std::string(kFolder) + "\\" + name)) << name;
  EXPECT_TRUE(wizard.services.KeyExists(RegistryRoot::Machine,
                                        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample Tool"));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, LeaveDuringRunTest, testing::ValuesIn(kWaysToLeave),
                         [](const auto& info) { return std::string(info.param.name); });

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
