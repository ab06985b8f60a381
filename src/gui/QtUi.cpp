#include "gui/QtUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

#include "gui/CompanionWidget.h"
#include "gui/GermanFileDetails.h"
#include "gui/HexViewWidget.h"
#include "gui/MainWindow.h"
#include "gui/PreferencesWidget.h"

// The pictures live in a static library; Qt's resource initialiser must be
// called from outside any namespace.
static void InitPictures() { Q_INIT_RESOURCE(pictures); }

namespace zevode {

namespace {

QString FromStd(const std::string& text) { return QString::fromUtf8(text.c_str(), static_cast<qsizetype>(text.size())); }
std::string ToStd(const QString& text) { return text.toUtf8().toStdString(); }

// "text|pattern|text|pattern||" as Qt name filters. "*.*" means every file;
// patterns match either case, as they do on the system the files come from.
QStringList NameFilters(const std::string& filter) {
  const QStringList parts = FromStd(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString pattern = parts[i + 1];
    if (pattern == QLatin1String("*.*")) {
      pattern = QStringLiteral("*");
    } else if (pattern.toLower() != pattern.toUpper()) {
      pattern = pattern.toLower() + QLatin1Char(' ') + pattern.toUpper();
    }
    filters << QStringLiteral("%1 (%2)").arg(parts[i], pattern);
  }
  return filters;
}

FileDialogResult RunFileDialog(QWidget* parent, const FileDialogRequest& request, bool save) {
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new GermanFileDetails(&dialog));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = NameFilters(request.Filter);
  dialog.setNameFilters(filters);
  if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size()) {
    dialog.selectNameFilter(filters[request.FilterIndex - 1]);
  }
  dialog.setDirectory(FromStd(request.InitialDirectory));
  if (!request.DefaultExtension.empty()) dialog.setDefaultSuffix(FromStd(request.DefaultExtension));
  if (save && !request.ConfirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.FileName.empty()) dialog.selectFile(FromStd(request.FileName));
  FileDialogResult result;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
  const QString path = dialog.selectedFiles().constFirst();
  result.Accepted = true;
  result.Path = ToStd(path);
  result.FileName = ToStd(QFileInfo(path).fileName());
  result.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (result.FilterIndex < 1) result.FilterIndex = request.FilterIndex;
  return result;
}

}  // namespace

QString ProgramName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

Answer ShowBox(QWidget* parent, QMessageBox::Icon icon, const std::string& text, Buttons buttons) {
  QMessageBox box(icon, ProgramName(), FromStd(text), QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  QPushButton* retry = nullptr;
  QPushButton* all = nullptr;
  QPushButton* ok = nullptr;
  if (buttons == Buttons::kRetryCancel || buttons == Buttons::kRetryAllCancel) {
    retry = box.addButton(QStringLiteral("Wiederholen"), QMessageBox::AcceptRole);
    if (buttons == Buttons::kRetryAllCancel) {
      all = box.addButton(QStringLiteral("Alle"), QMessageBox::AcceptRole);
      all->setObjectName(QStringLiteral("AllButton"));
    }
  } else {
    ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  }
  QPushButton* cancel = buttons == Buttons::kOk ? nullptr : box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
  box.setDefaultButton(retry != nullptr ? retry : ok);
  box.setEscapeButton(cancel != nullptr ? cancel : ok);
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  if (clicked != nullptr && clicked == retry) return Answer::kRetry;
  if (clicked != nullptr && clicked == all) return Answer::kAll;
  if (clicked != nullptr && clicked == ok) return Answer::kOk;
  if (cancel == nullptr) return Answer::kOk;  // an OK box closed otherwise
  return Answer::kCancel;
}

QtUi::QtUi() {
  InitPictures();
  window_ = std::make_unique<MainWindow>();
}

QtUi::~QtUi() = default;

void QtUi::ShowHexView(const HexView& view) {
  HexViewWidget widget(view, window_.get());
  widget.exec();
}

Answer QtUi::MessageBox(const std::string& text, Buttons buttons) {
  return ShowBox(window_.get(), QMessageBox::Information, text, buttons);
}

void QtUi::PlainNotice(const std::string& text) { ShowBox(window_.get(), QMessageBox::Warning, text, Buttons::kOk); }

void QtUi::Beep() { QApplication::beep(); }

void QtUi::SetStatusText(const std::string& text) { window_->StatusLine()->setText(FromStd(text)); }

void QtUi::RepaintNow() {
  window_->repaint();
  // The companion window often lies under the header box that has just
  // closed; until it is painted it would show that box's remains.
  if (companion_) companion_->repaint();
}

void QtUi::SetProgressRange(int maximum) {
  // Qt shows a busy animation for 0 .. 0; an empty run shows an empty bar.
  window_->Progress()->setRange(0, maximum > 0 ? maximum : 1);
}

void QtUi::SetProgressPosition(int position) { window_->Progress()->setValue(position); }

void QtUi::PumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtUi::AllowCancel(bool allowed) { EnableControl(ControlId::kCancelButton, allowed); }

void QtUi::EnableControl(ControlId id, bool enabled) {
  if (QWidget* widget = window_->Control(id)) widget->setEnabled(enabled);
}

void QtUi::HideControl(ControlId id) {
  if (QWidget* widget = window_->Control(id)) widget->hide();
}

void QtUi::SetCheck(ControlId id, int state) {
  // The controller sets the box from its flag: nothing to tell it back.
  if (auto* box = qobject_cast<QCheckBox*>(window_->Control(id))) {
    const QSignalBlocker quiet(box);
    box->setChecked(state != 0);
  }
}

void QtUi::SetControlText(ControlId id, const std::string& text) {
  QWidget* widget = window_->Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setText(FromStd(text));
  if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(FromStd(text));
}

void QtUi::ClearList(ControlId id) {
  if (QComboBox* combo = window_->Combo(id)) combo->clear();
}

void QtUi::AddListItem(ControlId id, const std::string& text, int value) {
  if (QComboBox* combo = window_->Combo(id)) combo->addItem(FromStd(text), value);
}

void QtUi::SelectListItem(ControlId id, int position) {
  QComboBox* combo = window_->Combo(id);
  if (combo == nullptr) return;
  combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : -1);
}

int QtUi::ListItemValue(ControlId id, int position) {
  QComboBox* combo = window_->Combo(id);
  if (combo == nullptr || position < 0 || position >= combo->count()) return 0;
  return combo->itemData(position).toInt();
}

void QtUi::SetTitle(const std::string& title) { window_->setWindowTitle(FromStd(title)); }

WindowRect QtUi::OuterRect() {
  const QRect frame = window_->frameGeometry();
  return {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

void QtUi::PlaceWindow(int x, int y, int, int) {
  // The window's size is fixed from its creation; only the place changes.
  window_->move(x, y);
  window_->raise();
}

void QtUi::CloseWindow() { window_->close(); }

FileDialogResult QtUi::OpenFileDialog(const FileDialogRequest& request) {
  return RunFileDialog(window_.get(), request, false);
}

FileDialogResult QtUi::SaveFileDialog(const FileDialogRequest& request) {
  return RunFileDialog(window_.get(), request, true);
}

bool QtUi::RunPrefsDialog(PrefsFields& fields, const PrefsValidator& validate) {
  PreferencesWidget dialog(fields, validate, window_.get());
  if (dialog.exec() != QDialog::Accepted) return false;
  fields = dialog.Fields();
  return true;
}

void QtUi::CreateCompanionWindow(int x, int y) {
  companion_ = std::make_unique<CompanionWidget>();
  companion_->move(x, y);
  companion_->show();
}

void QtUi::DestroyCompanionWindow() { companion_.reset(); }

}  // namespace zevode
