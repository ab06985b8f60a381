#include "win32/FileDialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "base/DisplayText.h"

namespace zevode {

namespace {

// Room for a long path; the dialog writes the chosen one here.
constexpr size_t kPathRoom = 32768;

}  // namespace

std::wstring SystemFilter(const std::string& filter) {
  std::wstring wide = WideText(filter);
  for (wchar_t& character : wide) {
    if (character == L'|') character = L'\0';
  }
  // Two NULs end the list, however the string ended.
  while (wide.size() < 2 || wide.back() != L'\0' || wide[wide.size() - 2] != L'\0') wide.push_back(L'\0');
  return wide;
}

FileDialogResult RunFileDialog(HWND owner, const FileDialogRequest& request, bool save) {
  const std::wstring filter = SystemFilter(request.Filter);
  const std::wstring directory = WideText(request.InitialDirectory);
  const std::wstring extension = WideText(request.DefaultExtension);
  std::vector<wchar_t> path(kPathRoom, L'\0');
  const std::wstring preset = WideText(request.FileName);
  if (preset.size() < kPathRoom) std::copy(preset.begin(), preset.end(), path.begin());

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = static_cast<DWORD>(request.FilterIndex);
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrInitialDir = directory.empty() ? nullptr : directory.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // The settings, the device library and the chip image lie in the working
  // directory: the dialog must not change it.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
  if (save && request.ConfirmOverwrite) dialog.Flags |= OFN_OVERWRITEPROMPT;
  if (!save) dialog.Flags |= OFN_FILEMUSTEXIST;

  FileDialogResult result;
  const BOOL accepted = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
  if (accepted == 0) return result;
  const std::wstring chosen(path.data());
  result.Accepted = true;
  result.Path = Utf8Text(chosen);
  result.FileName = Utf8Text(chosen.substr(std::min<size_t>(dialog.nFileOffset, chosen.size())));
  result.FilterIndex = dialog.nFilterIndex >= 1 ? static_cast<int>(dialog.nFilterIndex) : request.FilterIndex;
  return result;
}

}  // namespace zevode
