/* The sample product's main program: it says that it runs, and where. The
 * working folder shows what the program was started in, by the installer's
 * "Run Program" or by a shortcut. */
#include <windows.h>
#include <stdio.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  char folder[MAX_PATH] = "";
  char text[MAX_PATH + 64];
  (void)instance;
  (void)previous;
  (void)commandLine;
  (void)show;
  GetCurrentDirectoryA(sizeof folder, folder);
  snprintf(text, sizeof text, "Sample Tool is installed and running.\nWorking folder: %s", folder);
  MessageBoxA(NULL, text, "Sample Tool", MB_OK | MB_ICONINFORMATION);
  return 0;
}
