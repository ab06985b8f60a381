#pragma once

#include <QDialog>
#include <map>

#include "app/ControlId.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;

namespace zevode {

class MainDialog;

// The main window's widgets, placed in dialog units of the window's font.
// It makes no decisions: every event goes to the controller.
class MainWindow : public QDialog {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);

  void Attach(MainDialog* controller) { controller_ = controller; }
  QWidget* Control(ControlId id) const;
  QComboBox* Combo(ControlId id) const;
  QLabel* StatusLine() const { return statusLine_; }
  QProgressBar* Progress() const { return progress_; }

  // The close sequence without the socket reminder, for a close that no one
  // watches; false when the controller refuses it (an operation runs).
  bool CloseWithoutReminder();
  // "Abbrechen" for the running operation, as its button does: the operation
  // ends at its next unit and powers the socket down.
  void CancelOperation();
  // The recent data files, filled afresh and opened at a point of the
  // screen, as the context menu of the file field and of "Neue Datei".
  QMenu* ShowRecentFiles(const QPoint& globalPos);

 public slots:
  void reject() override;

 protected:
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // One local file dropped onto the window becomes the data file.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateControls();
  void Connect(ControlId id, QWidget* widget);
  void OfferRecentFilesOn(QWidget* widget);

  MainDialog* controller_ = nullptr;
  std::map<ControlId, QWidget*> controls_;
  QLabel* statusLine_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QMenu* recentFiles_ = nullptr;
  bool remindOfSocket_ = true;
};

}  // namespace zevode
