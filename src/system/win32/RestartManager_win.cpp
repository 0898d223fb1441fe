/*
 * Asks rstrtmgr.dll, loaded from system32 only when needed, which programs hold one file. It looks
 * up four functions, starts a session and registers the path. It then calls RmGetList twice: first
 * with no buffer to learn the count, then to fill a buffer of that size. Any missing function or
 * failed step leaves the list empty. The session ends whenever it started, and the library is
 * freed whenever it loaded.
 */
#include "system/win32/RestartManager_win.h"

#include <restartmanager.h>

namespace varnel::win32 {

namespace {

using StartSession = DWORD(WINAPI*)(DWORD*, DWORD, WCHAR*);
using RegisterResources = DWORD(WINAPI*)(DWORD, UINT, LPCWSTR*, UINT, RM_UNIQUE_PROCESS*, UINT, LPCWSTR*);
using GetList = DWORD(WINAPI*)(DWORD, UINT*, UINT*, RM_PROCESS_INFO*, DWORD*);
using EndSession = DWORD(WINAPI*)(DWORD);

// Casting through void* turns GetProcAddress's result into the typed pointer. The pointer is null
// when the name is missing.
template <typename Function>
Function Find(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

std::vector<std::wstring> ProgramsHoldingFile(const std::wstring& path) {
  std::vector<std::wstring> names;
  const HMODULE library = LoadLibraryExW(L"rstrtmgr.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!library) return names;
  const auto start = Find<StartSession>(library, "RmStartSession");
  const auto registerResources = Find<RegisterResources>(library, "RmRegisterResources");
  const auto getList = Find<GetList>(library, "RmGetList");
  const auto end = Find<EndSession>(library, "RmEndSession");
  DWORD session = 0;
  WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
  if (start && registerResources && getList && end && start(&session, 0, key) == ERROR_SUCCESS) {
    LPCWSTR files[] = {path.c_str()};
    UINT needed = 0, count = 0;
    DWORD reasons = 0;
    if (registerResources(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS &&
        getList(session, &needed, &count, nullptr, &reasons) == ERROR_MORE_DATA && needed > 0) {
      std::vector<RM_PROCESS_INFO> programs(needed);
      // count gives RmGetList the buffer's capacity. The loop also stops at programs.size() in
      // case more are reported.
      count = needed;
      if (getList(session, &needed, &count, programs.data(), &reasons) == ERROR_SUCCESS)
        for (UINT i = 0; i < count && i < programs.size(); ++i) names.emplace_back(programs[i].strAppName);
    }
    end(session);
  }
  FreeLibrary(library);
  return names;
}

}  // namespace varnel::win32
