#pragma once
// Owners of Win32 handles: each closes its handle when it goes, on every way
// out, and none can be copied.

#include <windows.h>

#include <utility>

namespace varnel::win32 {

// A registry key opened by RegOpenKeyExA or RegCreateKeyExA; RegCloseKey.
class RegKey {
 public:
  RegKey() = default;
  ~RegKey() { Close(); }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  HKEY Get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }
  // For the open call to fill in; closes what was held.
  HKEY* Out() {
    Close();
    return &key_;
  }
  void Close() {
    if (key_ != nullptr) RegCloseKey(key_);
    key_ = nullptr;
  }

 private:
  HKEY key_ = nullptr;
};

// A kernel handle that is invalid as INVALID_HANDLE_VALUE, released by Close.
template <BOOL(WINAPI* Close)(HANDLE)>
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() {
    if (Valid()) Close(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// A search started by FindFirstFileA.
using FindHandle = OwnedHandle<FindClose>;
// A file opened by CreateFileA.
using FileHandle = OwnedHandle<CloseHandle>;

// A COM interface pointer; Release.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  T* Get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  // For CoCreateInstance or QueryInterface to fill in; releases what was held.
  void** Out() {
    Reset();
    return reinterpret_cast<void**>(&ptr_);
  }
  void Reset() {
    if (ptr_ != nullptr) ptr_->Release();
    ptr_ = nullptr;
  }

 private:
  T* ptr_ = nullptr;
};

}  // namespace varnel::win32
