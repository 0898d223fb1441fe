/* The sample product's main program: it only says that it runs. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance;
  (void)previous;
  (void)commandLine;
  (void)show;
  MessageBoxA(NULL, "Sample Tool is installed and running.", "Sample Tool", MB_OK | MB_ICONINFORMATION);
  return 0;
}
