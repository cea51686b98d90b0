/*
 * Runs the shell's browse-for-folder dialog and returns the chosen file-system path as UTF-8, or
 * nullopt. While the dialog runs, PickerScope disables the thread's visible windows and turns off
 * critical-error boxes. The path buffer and the dialog's item list come from the shell allocator
 * and are freed through it.
 */
#include "app/win32/FolderPicker.h"

#include <memory>
#include <vector>

#include "platform/Utf16.h"

namespace tw::win32 {
namespace {

// Only windows this callback disabled are recorded, so only those are enabled again. Returning
// TRUE keeps the enumeration going.
BOOL CALLBACK DisableWindow(HWND window, LPARAM disabled) {
  if (IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    reinterpret_cast<std::vector<HWND> *>(disabled)->push_back(window);
  }
  return TRUE;
}

// The thread's windows disabled and the critical-error boxes off, for as
// long as it lives.
class PickerScope {
 public:
  PickerScope() {
    EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&disabled_));
    // SEM_FAILCRITICALERRORS makes a drive without a medium fail quietly instead of showing a
    // system box.
    previousMode_ = SetErrorMode(SEM_FAILCRITICALERRORS);
  }
  ~PickerScope() {
    // The error mode is restored before the windows are enabled again. Windows destroyed meanwhile
    // are skipped.
    SetErrorMode(previousMode_);
    for (HWND window : disabled_)
      if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  PickerScope(const PickerScope &) = delete;
  PickerScope &operator=(const PickerScope &) = delete;

 private:
  std::vector<HWND> disabled_;
  UINT previousMode_ = 0;
};

struct Release {
  void operator()(IMalloc *allocator) const { allocator->Release(); }
};

}  // namespace

std::optional<std::string> PickFolder(std::string_view title, HWND owner) {
  IMalloc *shellAllocator = nullptr;
  if (FAILED(SHGetMalloc(&shellAllocator)) || shellAllocator == nullptr) return std::nullopt;
  const std::unique_ptr<IMalloc, Release> allocator(shellAllocator);
  // The buffers free through the allocator. They are declared after it, so they are destroyed
  // before it is released.
  const auto give = [&allocator](void *block) { allocator->Free(block); };
  // MAX_PATH wide characters: the size SHGetPathFromIDListW writes into.
  const std::unique_ptr<void, decltype(give)> buffer(allocator->Alloc(MAX_PATH * sizeof(wchar_t)),
                                                     give);
  if (buffer == nullptr) return std::nullopt;
  auto *path = static_cast<wchar_t *>(buffer.get());
  path[0] = L'\0';
  const std::wstring wideTitle = Widen(title);

  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;
  info.pszDisplayName = path;
  info.lpszTitle = wideTitle.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  std::unique_ptr<void, decltype(give)> item(nullptr, give);
  {
    const PickerScope scope;
    item.reset(SHBrowseForFolderW(&info));
  }
  if (item == nullptr) return std::nullopt;
  // An item with no file-system path gives nullopt, the same as a cancel.
  if (!SHGetPathFromIDListW(static_cast<PCIDLIST_ABSOLUTE>(item.get()), path)) return std::nullopt;
  return Narrow(path);
}

}  // namespace tw::win32
