#include "ui/LoggingView.h"

#include <algorithm>
#include <array>
#include <utility>

namespace varnel {

namespace {

constexpr std::array<std::pair<ControlId, const char*>, 7> kPageNames = {{
    {ControlId::tabIntro, "Intro"},
    {ControlId::tabLicense, "License"},
    {ControlId::tabFolder, "Folder"},
    {ControlId::tabInstalling, "Installing"},
    {ControlId::tabInstalled, "Complete"},
    {ControlId::tabUninstall, "Uninstall"},
    {ControlId::tabUninstalled, "Uninstalled"},
}};

// The button's caption without its access key mark.
std::string AnswerName(DialogButton button) {
  std::string name = ButtonCaption(button);
  std::erase(name, '&');
  return name;
}

// Box texts break lines with CR: one log line each box.
std::string OnOneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

void LoggingView::ShowPage(ControlId page) {
  const auto named = std::find_if(kPageNames.begin(), kPageNames.end(), [&](const auto& p) { return p.first == page; });
  if (named != kPageNames.end()) log_.Write(std::string("Page: ") + named->second);
  shown_.ShowPage(page);
}

// The texts that tell where the run is: the folder chosen, the file being
// written, the steps of the uninstall run.
void LoggingView::SetText(ControlId id, const std::string& text) {
  if (id == ControlId::labInstallTo) log_.Write("Folder: " + text);
  if (id == ControlId::labInstallingFile || id == ControlId::labUninstall2) log_.Write(text);
  if (id == ControlId::labTraces && !text.empty()) log_.Write(text);
  shown_.SetText(id, text);
}

DialogButton LoggingView::ShowDialog(const MessageDialog& dialog) {
  const DialogButton answer = shown_.ShowDialog(dialog);
  log_.Write(std::string(DialogTitle(dialog.kind)) + ": " + OnOneLine(dialog.text) + " -> " + AnswerName(answer));
  return answer;
}

void LoggingView::ShowPlainMessage(const std::string& text) {
  log_.Write("Message: " + OnOneLine(text));
  shown_.ShowPlainMessage(text);
}

void LoggingView::ShowGeneralError(const std::string& text) {
  log_.Write("Error: " + OnOneLine(text));
  shown_.ShowGeneralError(text);
}

void LoggingView::RequestQuit() {
  log_.Write("Ending");
  shown_.RequestQuit();
}

}  // namespace varnel
