/*
 * Creates rich-edit viewers and fills them from a byte buffer. Both viewers come from
 * CreateViewer, read-only with button-face background and no notifications. The about viewer is
 * additionally subclassed so it never takes the mouse. LoadRichText streams the bytes through
 * EM_STREAMIN, where ReadSource hands them out piece by piece from a Source cursor.
 */
#include "ui/win32/RichViewer_win.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>

#include "ui/win32/Callback_win.h"

namespace varnel::win32 {

namespace {

constexpr const wchar_t* kRichEditClass = L"RICHEDIT50W";  // msftedit.dll

LRESULT CALLBACK PassMouseThrough(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  return Shielded<LRESULT>(0, [&] {
    // HTTRANSPARENT sends every mouse message to the window beneath the viewer.
    return message == WM_NCHITTEST ? HTTRANSPARENT : DefSubclassProc(window, message, wParam, lParam);
  });
}

HWND CreateViewer(HWND parent, int id, int x, int y, int width, int height, DWORD style, DWORD exStyle) {
  HWND viewer = CreateWindowExW(exStyle, kRichEditClass, L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | style,
                                x, y, width, height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
  if (!viewer) return nullptr;
  SendMessageW(viewer, EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_BTNFACE));
  // An event mask of 0 means the control sends its parent no notifications.
  SendMessageW(viewer, EM_SETEVENTMASK, 0, 0);
  return viewer;
}

struct Source {
  std::string_view bytes;
  size_t offset = 0;
};

// A failure answers as a read error does: the control stops streaming.
DWORD CALLBACK ReadSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* delivered) {
  return Shielded<DWORD>(1, [&]() -> DWORD {
    Source& source = *reinterpret_cast<Source*>(cookie);
    // Each call hands out what is left, up to wanted: 10000 bytes read 4096 at a time come out as
    // 4096, 4096, 1808, then 0, which ends the stream.
    const size_t count = std::min<size_t>(static_cast<size_t>(wanted), source.bytes.size() - source.offset);
    std::memcpy(buffer, source.bytes.data() + source.offset, count);
    source.offset += count;
    *delivered = static_cast<LONG>(count);
    return 0;
  });
}

bool Stream(HWND viewer, std::string_view bytes, WPARAM format) {
  Source source{bytes};
  // The fields are the cookie, the error result (starting at 0) and the callback.
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadSource};
  SendMessageW(viewer, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
  // dwError holds whatever the control or ReadSource reported; 0 means the stream finished.
  return stream.dwError == 0;
}

}  // namespace

bool LoadRichEditLibrary() { return LoadLibraryW(L"msftedit.dll") != nullptr; }

HWND CreateAboutViewer(HWND parent, int id, int x, int y, int width, int height) {
  HWND viewer = CreateViewer(parent, id, x, y, width, height, 0, 0);
  if (viewer) SetWindowSubclass(viewer, PassMouseThrough, 0, 0);
  return viewer;
}

HWND CreateLicenceViewer(HWND parent, int id, int x, int y, int width, int height) {
  return CreateViewer(parent, id, x, y, width, height, WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
}

void LoadRichText(HWND viewer, std::string_view bytes) {
  // Only bytes that begin with the RTF header are tried as RTF at all.
  const bool looksLikeRtf = bytes.substr(0, 5) == "{\\rtf";
  if (looksLikeRtf && Stream(viewer, bytes, SF_RTF)) return;
  // Reached for non-RTF bytes and for RTF the control rejected; the same bytes are streamed again
  // from the start, as plain text.
  Stream(viewer, bytes, SF_TEXT);
}

}  // namespace varnel::win32
