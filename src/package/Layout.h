#pragma once
// The one definition of the package format, shared by the stub's reader and the
// varnel builder so the two can never drift apart.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

// Every byte after the start marker is XORed with this key, repeating.
inline constexpr std::array<uint8_t, 49> ScrambleKey = {
    0x80, 0x09, 0x61, 0x2D, 0x09, 0x2C, 0x52, 0x94, 0x90, 0xE3, 0x93, 0x76, 0x5B,
    0x64, 0x85, 0x77, 0x36, 0x9E, 0x1A, 0x13, 0x80, 0x73, 0x05, 0x80, 0x26, 0x82,
    0x3E, 0x67, 0x30, 0x26, 0x98, 0x69, 0xD8, 0x2F, 0x83, 0x83, 0x41, 0x07, 0x06,
    0x70, 0x46, 0xA4, 0xB3, 0x8B, 0x8A, 0x97, 0x64, 0x1A, 0x14};

// The markers are kept only as pieces: the stub finds its package by searching
// its own file from the start, so a whole marker in the stub's data would be
// found first. StartMarker() and EndMarker() join the pieces at run time.
inline constexpr std::string_view kMarkerHead = "d>a>t>a>";
inline constexpr std::string_view kStartTail = "s>t>a>r>t";
inline constexpr std::string_view kEndTail = "e>n>d";

std::string StartMarker();
std::string EndMarker();

// The control block, from the start marker's first byte through the end
// marker's last, is at most this long: room for far more file entries than a
// package of 2 GiB - 1 bytes can hold, and a bound on what a reader collects
// before it knows the block is whole.
inline constexpr int64_t kMaxControlBlockBytes = int64_t{64} << 20;

// Bytes between the end marker and the first data block, skipped unread.
inline constexpr int kSeparatorLength = 2;

// The name under which a copy cut short after the licence text runs without a
// balanced checksum.
inline constexpr std::string_view kUninstallerName = "uninstall.exe";
// The install log is the product's name with this extension, beside the
// uninstaller; its presence there makes the stub an uninstaller.
inline constexpr std::string_view kInstallLogExtension = ".ilg";

namespace keys {
inline constexpr std::string_view AppName = "AppName";
inline constexpr std::string_view Splash = "Splash";
inline constexpr std::string_view Icon = "Icon";
inline constexpr std::string_view TargetFolder = "TargetFolder";
inline constexpr std::string_view infoAbout = "infoAbout";
inline constexpr std::string_view infoInstall = "infoInstall";
inline constexpr std::string_view Filecount = "Filecount";
inline constexpr std::string_view Filebytes = "Filebytes";
inline constexpr std::string_view ExeName = "ExeName";
inline constexpr std::string_view ExeShortCut = "ExeShortCut";
inline constexpr std::string_view ShortcutName = "ShortcutName";  // followed by 1, 2, ...
inline constexpr std::string_view ShortcutPath = "ShortcutPath";  // followed by 1, 2, ...
inline constexpr std::string_view FileEntry = "f";                // followed by 1, 2, ...
// For the uninstall entry only; optional.
inline constexpr std::string_view Version = "Version";
inline constexpr std::string_view Publisher = "Publisher";
inline constexpr std::string_view URL = "URL";
// Where the product goes; optional, absent meaning the first value named.
inline constexpr std::string_view Architecture = "Architecture";  // x86 or x64
inline constexpr std::string_view Scope = "Scope";                // machine or user
}  // namespace keys

// The values of Architecture and Scope, as the builder writes them.
namespace values {
inline constexpr std::string_view X86 = "x86";
inline constexpr std::string_view X64 = "x64";
inline constexpr std::string_view Machine = "machine";
inline constexpr std::string_view User = "user";
}  // namespace values

// A numbered key: the stem followed by the number in decimal, "f3" or
// "ShortcutName1". Numbers start at 1.
std::string NumberedKey(std::string_view stem, int64_t number);

}  // namespace varnel
