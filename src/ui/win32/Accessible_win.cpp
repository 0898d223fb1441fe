/*
 * Builds the object a screen reader gets for WM_GETOBJECT on the program's own controls.
 * AnswerGetObject asks Windows for the standard client object and wraps it with a copy of the face
 * and an optional value reader. It then hands the wrapper out through LresultFromObject. For the
 * control itself, the wrapper answers name, role, state, value and the press action from the face
 * and the live window. Every query about a child, and every member the face does not cover, goes
 * to the standard object, which the wrapper holds until its last reference is released.
 */
#include "ui/win32/Accessible_win.h"

#include <oleacc.h>

#include <atomic>
#include <new>
#include <utility>

#include "ui/win32/Callback_win.h"

namespace varnel::win32 {

namespace {

// True only for the VARIANT naming the object itself; any other type or id counts as a child and
// is sent to the standard object.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Converts from the ANSI code page in two passes: the first only measures the wide length, the
// second fills a BSTR of exactly that length.
HRESULT ReturnText(const std::string& text, BSTR* out) {
  if (!out) return E_POINTER;
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  *out = SysAllocStringLen(nullptr, static_cast<UINT>(length));
  if (!*out) return E_OUTOFMEMORY;
  // SysAllocStringLen already reserves and writes the terminator, so converting just the measured
  // characters completes the string.
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), *out, length);
  return S_OK;
}

// Every member that is not the face's own goes to the standard object.
class AccessibleWrapper final : public IAccessible {
 public:
  // Takes over the reference to `standard` that the caller obtained; the destructor is what
  // releases it.
  AccessibleWrapper(HWND window, IAccessible* standard, AccessibleFace&& face, std::string (*value)(HWND)) noexcept
      : window_(window), standard_(standard), face_(std::move(face)), value_(value) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    // IAccessible derives from IDispatch, which derives from IUnknown, so one pointer serves all
    // three identities.
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, IID_IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      // The reference handed out belongs to the caller, who must Release it.
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // Atomic, so the count stays right even if references are taken and dropped on different
  // threads.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    // The destructor is private, so dropping the last reference here is the only way the wrapper
    // ends.
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: readers use the interface's own members.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // A count of 0 tells clients there is no type information, matching the E_NOTIMPL answers
    // below.
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // The face.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return IsSelf(child) ? ReturnText(face_.name, name) : standard_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!IsSelf(child)) return standard_->get_accRole(child, role);
    if (!role) return E_POINTER;
    role->vt = VT_I4;
    role->lVal = face_.role;
    return S_OK;
  }
  // Decided here, not by the standard object: these controls take no focus.
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!IsSelf(child)) return standard_->get_accState(child, state);
    if (!state) return E_POINTER;
    state->vt = VT_I4;
    // Built from the window on every call, never cached. For example, a disabled, visible gauge
    // gives UNAVAILABLE | READONLY, and no focus flag is ever set.
    state->lVal = (IsWindowEnabled(window_) ? 0 : STATE_SYSTEM_UNAVAILABLE) |
                  (IsWindowVisible(window_) ? 0 : STATE_SYSTEM_INVISIBLE) |
                  (face_.pressable ? 0 : STATE_SYSTEM_READONLY);
    return S_OK;
  }
  // The value is text made on the spot: a failure to allocate it is the
  // reader's answer, not the process's end.
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    // Without a value reader, or for a child, the standard object answers instead.
    if (!IsSelf(child) || !value_) return standard_->get_accValue(child, value);
    // The reader builds a std::string and may throw; Shielded turns that into E_OUTOFMEMORY
    // instead of letting it reach the caller's frames.
    return Shielded(HRESULT{E_OUTOFMEMORY}, [&] { return ReturnText(value_(window_), value); });
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    // A control that is not pressable has no action of its own.
    if (!IsSelf(child) || !face_.pressable) return standard_->get_accDefaultAction(child, action);
    return ReturnText("Press", action);
  }
  // Posted, as a reader's request must not wait for what the click starts.
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!IsSelf(child) || !face_.pressable) return standard_->accDoDefaultAction(child);
    // A disabled control refuses the action without posting anything.
    if (!IsWindowEnabled(window_)) return E_FAIL;
    // Posting returns at once; the click runs later in the window's own message loop.
    return PostMessageA(window_, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
  }

  // The rest, as the standard object answers it.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return standard_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return standard_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
    return standard_->get_accHelp(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    return standard_->get_accKeyboardShortcut(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return standard_->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return standard_->accHitTest(x, y, child);
  }
  // Readers may not change names or values.
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  // Releases the reference taken over in the constructor.
  ~AccessibleWrapper() { standard_->Release(); }

  // Starts at 1 for the creator's reference, which AnswerGetObject drops after handing the wrapper
  // out.
  std::atomic<ULONG> references_{1};
  HWND window_;
  IAccessible* standard_;
  AccessibleFace face_;
  std::string (*value_)(HWND);
};

}  // namespace

LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleFace& face,
                        std::string (*value)(HWND)) {
  // Cast to LONG because the OBJID values are negative and LPARAM is wider on 64-bit. A 0 answer
  // leaves the object to Windows.
  if (static_cast<LONG>(lParam) != OBJID_CLIENT) return 0;
  AccessibleFace copy = face;  // made first: nothing may fail once the standard object is held
  IAccessible* standard = nullptr;
  if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&standard))))
    return 0;
  // nothrow, so a failed allocation returns nullptr instead of throwing; the standard reference is
  // then released by hand.
  auto* wrapper = new (std::nothrow) AccessibleWrapper(window, standard, std::move(copy), value);
  if (!wrapper) {
    standard->Release();
    return 0;
  }
  // LresultFromObject takes its own reference on success, so the creator's is dropped next. If it
  // failed, that Release deletes the wrapper and the standard object with it.
  const LRESULT answer = LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(wrapper));
  wrapper->Release();
  // A negative result is a failed HRESULT; 0 lets Windows answer instead.
  return answer < 0 ? 0 : answer;
}

}  // namespace varnel::win32
