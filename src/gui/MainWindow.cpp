#include "gui/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <array>

#include "app/MainDialog.h"
#include "app/WindowLayout.h"
#include "base/DisplayText.h"
#include "gui/DialogUnits.h"

namespace zevode {

namespace {

using Kind = ControlKind;

QWidget* MakeWidget(const ControlLayout& layout, QWidget* parent) {
  const QString text = QString::fromUtf8(layout.Text);
  switch (layout.What) {
    case Kind::kStatic: {
      auto* label = new QLabel(text, parent);
      label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
      label->setIndent(3);
      return label;
    }
    case Kind::kProgress: {
      auto* bar = new QProgressBar(parent);
      bar->setTextVisible(false);
      bar->setRange(0, 1);  // a range of 0 .. 0 would show the busy animation
      bar->setValue(0);
      return bar;
    }
    case Kind::kButton:
    case Kind::kDefaultButton: {
      auto* button = new QPushButton(text, parent);
      button->setDefault(layout.What == Kind::kDefaultButton);
      return button;
    }
    case Kind::kEdit: {
      auto* edit = new QLineEdit(parent);
      edit->setReadOnly(true);
      return edit;
    }
    case Kind::kCombo:
      return new QComboBox(parent);
    case Kind::kPicture: {
      auto* picture = new QLabel(parent);
      picture->setPixmap(QPixmap(QStringLiteral(":/pictures/%1.png").arg(text)));
      return picture;
    }
    case Kind::kGroup:
      return new QGroupBox(text, parent);
    case Kind::kCheck:
      return new QCheckBox(text, parent);
  }
  return nullptr;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("ZEVode"));
  setWindowIcon(QIcon(QStringLiteral(":/pictures/zevode-icon.png")));
  CreateControls();
  setFixedSize(DialogUnits(font()).Size(kWindowWidth, kWindowHeight));
  // The hex view has no control of its own, so that no specified control
  // moves: a shortcut, and the window's context menu that names it.
  auto* showContents = new QAction(QStringLiteral("Bausteininhalt anzeigen"), this);
  showContents->setObjectName(QStringLiteral("actionHexView"));
  showContents->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  showContents->setShortcutContext(Qt::WindowShortcut);
  addAction(showContents);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  setAcceptDrops(true);
  // The recent files sit where a data file is chosen, not in the window's
  // own menu, so that they need no control of their own either.
  recentFiles_ = new QMenu(this);
  recentFiles_->setObjectName(QStringLiteral("menuRecentFiles"));
  recentFiles_->setToolTipsVisible(true);
  OfferRecentFilesOn(controls_.at(ControlId::kFileNameField));
  OfferRecentFilesOn(controls_.at(ControlId::kNewFileButton));
  connect(showContents, &QAction::triggered, this, [this] {
    if (controller_ != nullptr) controller_->OnShowHexView();
  });
}

void MainWindow::CreateControls() {
  const DialogUnits units(font());
  for (const ControlLayout& layout : kControls) {
    QWidget* widget = MakeWidget(layout, this);
    QRect where = units.Rect(layout.X, layout.Y, layout.Width, layout.Height);
    if (layout.What == Kind::kPicture) {
      where.setSize(widget->sizeHint());
    } else if (layout.What == Kind::kCombo || layout.What == Kind::kEdit) {
      where.setHeight(widget->sizeHint().height());
    }
    widget->setGeometry(where);
    if (layout.Id == ControlId::kNoControl) {
      widget->setObjectName(layout.What == Kind::kPicture ? QStringLiteral("picture132") : QStringLiteral("groupOptions"));
      continue;
    }
    const ControlId id = layout.Id;
    widget->setObjectName(QStringLiteral("control%1").arg(ToInt(id)));
    controls_[id] = widget;
    Connect(id, widget);
  }
  statusLine_ = static_cast<QLabel*>(controls_.at(ControlId::kStatusLine));
  progress_ = static_cast<QProgressBar*>(controls_.at(ControlId::kProgressBar));
}

void MainWindow::Connect(ControlId id, QWidget* widget) {
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    connect(button, &QPushButton::clicked, this, [this, id] {
      if (controller_ != nullptr) controller_->OnButton(id);
    });
  } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    // toggled, not clicked: the flag follows the tick whatever changed it
    // (a click, the keyboard, a screen reader's toggle action).
    connect(box, &QCheckBox::toggled, this, [this, id](bool checked) {
      if (controller_ != nullptr) controller_->OnCheckBox(id, checked ? 1 : 0);
    });
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    connect(combo, &QComboBox::activated, this, [this, id](int position) {
      if (controller_ == nullptr) return;
      if (id == ControlId::kManufacturerList) controller_->OnManufacturerSelected(position);
      if (id == ControlId::kDeviceList) controller_->OnDeviceSelected(position);
    });
  }
}

void MainWindow::OfferRecentFilesOn(QWidget* widget) {
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(widget, &QWidget::customContextMenuRequested, this,
          [this, widget](const QPoint& pos) { ShowRecentFiles(widget->mapToGlobal(pos)); });
}

QMenu* MainWindow::ShowRecentFiles(const QPoint& globalPos) {
  recentFiles_->clear();
  const std::vector<RecentDataFile> files =
      controller_ != nullptr ? controller_->RecentFiles() : std::vector<RecentDataFile>{};
  for (const RecentDataFile& file : files) {
    // An ampersand in a name would mark a shortcut letter instead of showing.
    QString text = QString::fromStdString(file.DisplayName);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* action = recentFiles_->addAction(text);
    const std::string path = file.Path;
    action->setToolTip(QString::fromStdString(DisplayText(path)));
    connect(action, &QAction::triggered, this, [this, path] {
      if (controller_ != nullptr) controller_->OnRecentFileChosen(path);
    });
  }
  if (files.empty()) recentFiles_->addAction(QStringLiteral("Keine zuletzt benutzten Dateien"))->setEnabled(false);
  recentFiles_->popup(globalPos);
  return recentFiles_;
}

QWidget* MainWindow::Control(ControlId id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

QComboBox* MainWindow::Combo(ControlId id) const { return qobject_cast<QComboBox*>(Control(id)); }

void MainWindow::reject() {
  // Escape ends the run at once, without the close sequence.
  QDialog::done(QDialog::Rejected);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  if (controller_ != nullptr) controller_->OnMove(geometry().x(), geometry().y());
}

void MainWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || controller_ == nullptr) return;
  if (windowState() & Qt::WindowMinimized) {
    controller_->OnSize(MainDialog::SizeKind::kMinimised);
  } else if (windowState() & Qt::WindowMaximized) {
    setWindowState(windowState() & ~Qt::WindowMaximized);
    controller_->OnSize(MainDialog::SizeKind::kMaximised);
  } else {
    controller_->OnSize(MainDialog::SizeKind::kRestored);
    // X11 leaves a minimised window where it was, so restoring it brings no
    // move notification; tell the controller where the window is again.
    controller_->OnMove(geometry().x(), geometry().y());
  }
}

bool MainWindow::CloseWithoutReminder() {
  remindOfSocket_ = false;
  const bool closed = close();
  remindOfSocket_ = true;
  return closed;
}

void MainWindow::CancelOperation() {
  if (controller_ != nullptr) controller_->OnButton(ControlId::kCancelButton);
}

namespace {

// The path of a drop that carries exactly one local file; empty otherwise.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty() || controller_ == nullptr) return;
  event->acceptProposedAction();
  const QByteArray bytes = path.toUtf8();
  controller_->OnFileDropped(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (controller_ != nullptr && !controller_->OnClose(remindOfSocket_)) {
    event->ignore();
    return;
  }
  event->accept();
  QDialog::done(QDialog::Accepted);
}

}  // namespace zevode
