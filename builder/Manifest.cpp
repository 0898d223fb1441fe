/*
 * Turns a manifest's text into a Manifest. Parser::Collect first splits the text into trimmed
 * Key=Value lines and rejects malformed lines, bad values and duplicate keys. ParseManifest then
 * asks for each known key through typed readers, and every lookup through Find records the key in
 * used_. ReadCodePage must run before any reader built on Text, since those convert with
 * codePage_. RejectUnknownKeys runs last and fails on any collected key that no reader asked for;
 * every fault is a ManifestError of the form "name:line: message".
 */
#include "Manifest.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "HostFile.h"
#include "WindowsNames.h"
#include "package/AsciiCase.h"
#include "package/Layout.h"
#include "package/VersionText.h"

namespace fs = std::filesystem;

namespace varnel {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A value kept with its line number, so later checks can point at the line.
struct Line {
  int number;
  std::string value;
};

class Parser {
 public:
  Parser(std::string_view name, const fs::path& baseDir) : name_(name), baseDir_(baseDir) {}

  [[noreturn]] void Fail(int line, const std::string& message) const {
    throw ManifestError(name_ + ":" + std::to_string(line) + ": " + message);
  }

  void Collect(std::string_view text) {
    // Counts every line, blank and comment lines included, so messages match the line numbers of
    // the file.
    int number = 0;
    while (!text.empty()) {
      ++number;
      const size_t end = text.find('\n');
      std::string_view raw = text.substr(0, end);
      // A final line without "\n" ends the loop, and a trailing "\n" leaves text empty, so no
      // extra line is counted.
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);  // CR LF files
      const std::string_view line = Trim(raw);
      if (line.empty() || line.front() == '#') continue;
      const size_t equals = line.find('=');
      if (equals == std::string_view::npos) Fail(number, "expected Key=Value");
      const std::string key(Trim(line.substr(0, equals)));
      const std::string value(Trim(line.substr(equals + 1)));
      CheckValue(number, key, value);
      // The duplicate check ignores letter case, but Find looks keys up exactly, so a key spelled
      // "appname" is later reported as unknown.
      for (const auto& [known, seen] : lines_)
        if (EqualsIgnoringCase(known, key)) Fail(number, "duplicate key " + key + " (first on line " + std::to_string(seen.number) + ")");
      lines_.emplace(key, Line{number, value});
    }
  }

  // Values end up as lines of the control block, where a CR would start a new
  // line, other control bytes vanish, and the end marker would cut it short.
  void CheckValue(int number, const std::string& key, const std::string& value) const {
    // LF cannot occur here since Collect splits on it; a tab (9) inside a value is rejected,
    // although tabs at either end were trimmed.
    for (unsigned char c : value)
      if (c < 32) Fail(number, "the value of " + key + (c == '\r' ? " contains a CR" : " contains a control character"));
    if (value.find(EndMarker()) != std::string::npos) Fail(number, "the value of " + key + " contains the package's end marker");
  }

  // A key counts as used as soon as it is looked up, even when its value is empty; used_ may hold
  // the same key more than once.
  const Line* Find(const std::string& key) {
    auto it = lines_.find(key);
    if (it == lines_.end()) return nullptr;
    used_.push_back(key);
    return &it->second;
  }

  // The value as the manifest spells it, in UTF-8.
  std::string Raw(const std::string& key, bool required) {
    const Line* line = Find(key);
    // An empty value is treated the same as a missing key.
    if (line == nullptr || line->value.empty()) {
      if (required) throw ManifestError(name_ + ": missing " + key + "=");
      return {};
    }
    return line->value;
  }

  // The value in the package's code page.
  std::string Text(const std::string& key, bool required) {
    const std::string value = Raw(key, required);
    try {
      return codePage_.FromUtf8(value);
    } catch (const CodePageError& e) {
      // Fail never returns, so no return is needed after it.
      Fail(LineOf(key), "the value of " + key + " " + e.what());
    }
  }

  // A text that becomes part of file names on the user's machine.
  std::string Name(const std::string& key, bool required) {
    // Checks the UTF-8 spelling before conversion; Text then reads the same key again.
    const std::string why = WhyNotInAWindowsName(Raw(key, required));
    if (!why.empty()) Fail(LineOf(key), "the value of " + key + " names files on the user's machine and " + why);
    return Text(key, required);
  }

  // The builder's own key: which code page the texts are packed in.
  void ReadCodePage() {
    const std::string value = Raw("CodePage", false);
    if (value.empty()) return;
    int number = 0;
    // The whole value must be digits: "12x" or "+1252" fails here, while surrounding blanks were
    // already trimmed.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size()) Fail(LineOf("CodePage"), "CodePage must be a number such as 1252");
    try {
      codePage_ = CodePage(number);
    } catch (const std::invalid_argument& e) {
      // CodePage rejects numbers it does not support with std::invalid_argument.
      Fail(LineOf("CodePage"), e.what());
    }
  }
  const CodePage& codePage() const { return codePage_; }

  // A path on the user's machine takes "\\" whichever separator the vendor
  // wrote: "/" is never part of a Windows name.
  std::string WindowsPath(const std::string& key, bool required) {
    std::string value = Text(key, required);
    std::replace(value.begin(), value.end(), '/', '\\');
    return value;
  }

  // A path inside the installation folder: no way out of it, and no ">",
  // which would end the path in a file entry.
  std::string RelativeTarget(const std::string& key, bool required) {
    std::string value = WindowsPath(key, required);
    if (value.empty()) return value;
    // Find cannot return null here, because the value is not empty.
    const int number = Find(key)->number;
    if (value.find('>') != std::string::npos) Fail(number, key + " must not contain \">\"");
    std::string_view rest = value;
    // Checks each component in turn, the last one before the break: "a\..\b" fails, while "..a"
    // passes.
    while (true) {
      const size_t sep = rest.find_first_of("\\/");
      if (rest.substr(0, sep) == "..") Fail(number, key + " must not contain \"..\"");
      if (sep == std::string_view::npos) break;
      rest.remove_prefix(sep + 1);
    }
    // A leading "\" or any ":", as in "C:foo", would point outside the installation folder.
    if (value.front() == '\\' || value.find(':') != std::string::npos) Fail(number, key + " must be relative to the installation folder");
    return value;
  }

  // A path on this machine takes either separator too: Windows reads both,
  // and a product's names cannot hold a "\\" anyway.
  fs::path HostPath(const std::string& key, bool required, bool folder) {
    // Uses the raw UTF-8 value, not the code-page text, and builds the path from it as UTF-8; a
    // value that is absolute on this system replaces baseDir, as operator/ does.
    std::string value = Raw(key, required);
    if (value.empty()) return {};
    std::replace(value.begin(), value.end(), '\\', '/');
    const fs::path path = baseDir_ / std::u8string(value.begin(), value.end());
    std::error_code ec;
    // The error_code overloads turn a missing or unreadable path into false instead of an
    // exception.
    const bool ok = folder ? fs::is_directory(path, ec) : fs::is_regular_file(path, ec);
    if (!ok) Fail(Find(key)->number, (folder ? "folder not found: " : "file not found: ") + path.string());
    return path;
  }

  void RejectUnknownKeys() {
    for (const auto& [key, line] : lines_)
      if (std::find(used_.begin(), used_.end(), key) == used_.end()) Fail(line.number, "unknown key " + key);
  }

  // Precondition: the key must be present; Find returns null otherwise.
  int LineOf(const std::string& key) { return Find(key)->number; }

  // "2", "2.1" up to "2.1.0.7": what Windows' list of programs shows and
  // splits into its major and minor numbers.
  std::string Version() {
    const std::string value = Raw("Version", false);
    // VersionNumbers returns nothing for a value it cannot split.
    if (!value.empty() && VersionNumbers(value).empty())
      Fail(LineOf("Version"), "Version must be 1 to 4 numbers of at most 9 digits separated by dots, such as 2.1.0");
    return value;
  }

  // One of a few words, in any letter case; written in lower case.
  std::string Choice(std::string_view key, std::string_view first, std::string_view second) {
    // Lower-cases the value first, so "X64" matches and is stored as "x64".
    const std::string value = AsciiLowerText(Raw(std::string(key), false));
    if (!value.empty() && value != first && value != second)
      Fail(LineOf(std::string(key)), std::string(key) + " must be " + std::string(first) + " or " + std::string(second));
    return value;
  }

 private:
  std::string name_;
  fs::path baseDir_;
  std::map<std::string, Line> lines_;
  std::vector<std::string> used_;
  CodePage codePage_;
};

}  // namespace

Manifest ParseManifest(std::string_view text, std::string_view name, const fs::path& baseDir) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Skips the UTF-8 byte-order mark, so the first key is read without those bytes.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Parser parser(name, baseDir);
  parser.Collect(text);
  // Must come before the first Name or Text call, which convert with the code page.
  parser.ReadCodePage();
  Manifest m;
  m.codePage = parser.codePage();
  m.appName = parser.Name("AppName", true);
  m.targetFolder = parser.WindowsPath("TargetFolder", true);
  m.exeName = parser.RelativeTarget("ExeName", true);
  m.exeNameLine = parser.LineOf("ExeName");
  m.exeShortCut = parser.Name("ExeShortCut", false);
  // Shortcuts are numbered from 1 without gaps: the first number with neither key ends the list,
  // so a ShortcutName3 after a missing 2 stays unused and is reported as unknown.
  for (int i = 1;; ++i) {
    const std::string nameKey = "ShortcutName" + std::to_string(i);
    const std::string pathKey = "ShortcutPath" + std::to_string(i);
    Shortcut shortcut{parser.Name(nameKey, false), parser.RelativeTarget(pathKey, false)};
    if (shortcut.name.empty() && shortcut.path.empty()) break;
    if (shortcut.name.empty() || shortcut.path.empty())
      parser.Fail(parser.LineOf(shortcut.name.empty() ? pathKey : nameKey), "shortcut " + std::to_string(i) + " needs both " + nameKey + " and " + pathKey);
    shortcut.pathLine = parser.LineOf(pathKey);
    m.shortcuts.push_back(std::move(shortcut));
  }
  m.splash = parser.HostPath("Splash", false, false);
  m.icon = parser.HostPath("Icon", false, false);
  m.about = parser.HostPath("About", true, false);
  m.licence = parser.HostPath("Licence", true, false);
  m.product = parser.HostPath("Product", true, true);
  m.productLine = parser.LineOf("Product");
  m.version = parser.Version();
  m.publisher = parser.Text("Publisher", false);
  m.url = parser.Text("URL", false);
  m.architecture = parser.Choice(keys::Architecture, values::X86, values::X64);
  m.scope = parser.Choice(keys::Scope, values::Machine, values::User);
  // Must come after every reader, since it relies on the keys they recorded.
  parser.RejectUnknownKeys();
  return m;
}

bool Manifest::ForUser() const { return scope == values::User; }

Manifest ReadManifest(const fs::path& file) {
  const std::vector<uint8_t> bytes = ReadHostFile(file);
  // A bare file name such as "tool.txt" has no parent, so its paths resolve against ".".
  const fs::path base = file.has_parent_path() ? file.parent_path() : fs::path(".");
  return ParseManifest(std::string(bytes.begin(), bytes.end()), file.string(), base);
}

}  // namespace varnel
