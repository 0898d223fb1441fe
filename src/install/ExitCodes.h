#pragma once
// What the program tells whoever started it, in the numbers deployment tools
// read from Windows Installer packages, so that they need no table of their
// own for a Varnel installer. The same for the installer and the uninstaller.

namespace varnel::exit_code {

inline constexpr int Done = 0;
// The user ended the program before anything was installed or removed.
inline constexpr int EndedByUser = 1602;
// The installation or the uninstall run failed part-way.
inline constexpr int RunFailed = 1603;
// Another installer or uninstaller of the same product is running.
inline constexpr int AnotherRunning = 1618;
// The program's own package could not be read.
inline constexpr int DamagedPackage = 1620;
// A 64-bit product started on 32-bit Windows.
inline constexpr int NeedsWindows64 = 1633;
// The command line names a switch the program does not know.
inline constexpr int BadCommandLine = 1639;

}  // namespace varnel::exit_code
