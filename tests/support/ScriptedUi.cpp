#include "support/ScriptedUi.h"

namespace zevode {

namespace {
std::string Id(ControlId id) { return std::to_string(ToInt(id)); }
}  // namespace

std::vector<std::string> ScriptedUi::ListTexts(ControlId id) const {
  std::vector<std::string> texts;
  if (auto found = lists.find(id); found != lists.end()) {
    for (const ListItem& item : found->second) texts.push_back(item.Text);
  }
  return texts;
}

void ScriptedUi::SetStatusText(const std::string& text) {
  RecordedFeedback<WindowUi>::SetStatusText(text);
  texts[ControlId::kStatusLine] = text;
}

void ScriptedUi::AllowCancel(bool allowed) { EnableControl(ControlId::kCancelButton, allowed); }

void ScriptedUi::EnableControl(ControlId id, bool isEnabled) {
  Record("EnableControl " + Id(id) + (isEnabled ? " 1" : " 0"));
  enabled[id] = isEnabled;
}

void ScriptedUi::HideControl(ControlId id) {
  Record("HideControl " + Id(id));
  hidden[id] = true;
}

void ScriptedUi::SetCheck(ControlId id, int state) {
  Record("SetCheck " + Id(id) + " " + std::to_string(state));
  checks[id] = state;
}

void ScriptedUi::SetControlText(ControlId id, const std::string& text) {
  Record("SetControlText " + Id(id) + " " + text);
  texts[id] = text;
}

void ScriptedUi::ClearList(ControlId id) {
  Record("ClearList " + Id(id));
  lists[id].clear();
  selection[id] = -1;
}

void ScriptedUi::AddListItem(ControlId id, const std::string& text, int value) {
  Record("AddListItem " + Id(id) + " " + text + " " + std::to_string(value));
  lists[id].push_back({text, value});
}

void ScriptedUi::SelectListItem(ControlId id, int position) {
  Record("SelectListItem " + Id(id) + " " + std::to_string(position));
  const auto size = static_cast<int>(lists[id].size());
  selection[id] = position >= 0 && position < size ? position : -1;
}

int ScriptedUi::ListItemValue(ControlId id, int position) {
  const std::vector<ListItem>& items = lists[id];
  if (position < 0 || position >= static_cast<int>(items.size())) return 0;
  return items[static_cast<size_t>(position)].Value;
}

void ScriptedUi::SetTitle(const std::string& text) {
  Record("SetTitle " + text);
  title = text;
}

WindowRect ScriptedUi::OuterRect() { return rect; }

void ScriptedUi::PlaceWindow(int x, int y, int width, int height) {
  Record("PlaceWindow " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
         std::to_string(height));
  rect = {x, y, x + width, y + height};
}

void ScriptedUi::CloseWindow() { Record("CloseWindow"); }

FileDialogResult ScriptedUi::OpenFileDialog(const FileDialogRequest& request) {
  Record("OpenFileDialog " + request.Filter + " " + std::to_string(request.FilterIndex) + " " +
         request.InitialDirectory);
  if (fileDialogs.empty()) return {};
  FileDialogResult result = fileDialogs.front();
  fileDialogs.pop_front();
  return result;
}

FileDialogResult ScriptedUi::SaveFileDialog(const FileDialogRequest& request) {
  lastSaveRequest = request;
  Record("SaveFileDialog " + request.Filter + " " + std::to_string(request.FilterIndex) + " " +
         request.InitialDirectory + " " + request.FileName + " " + request.DefaultExtension);
  if (fileDialogs.empty()) return {};
  FileDialogResult result = fileDialogs.front();
  fileDialogs.pop_front();
  return result;
}

bool ScriptedUi::RunPrefsDialog(PrefsFields& fields, const PrefsValidator& validate) {
  Record("PrefsDialog " + fields.PortText + " " + fields.TimeOutText + " " + fields.CorrectionText + " " +
         fields.LineLengthText + " " + std::to_string(fields.Beep));
  if (prefsDialogs.empty()) return false;
  auto script = prefsDialogs.front();
  prefsDialogs.pop_front();
  return script(fields, validate);
}

void ScriptedUi::CreateCompanionWindow(int x, int y) {
  Record("CreateCompanionWindow " + std::to_string(x) + " " + std::to_string(y));
  companionExists = true;
}

void ScriptedUi::DestroyCompanionWindow() {
  Record("DestroyCompanionWindow");
  companionExists = false;
}

void ScriptedUi::ShowHexView(const HexView& view) {
  Record("ShowHexView " + std::to_string(view.LineCount()) + " " + std::to_string(view.DifferenceCount()));
  hexView = view;
}

}  // namespace zevode
