#pragma once

#include <QDialog>

#include <cstdint>

#include "app/HexView.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zevode {

// The hex view's dialog: the lines of a HexView in a fixed-pitch text, the
// differing bytes of the visible lines marked, "go to address", "find
// bytes" and, with a data file, next and previous difference. What a line
// holds and where a search or difference lands is the HexView's.
class HexViewWidget : public QDialog {
  Q_OBJECT

 public:
  HexViewWidget(const HexView& view, QWidget* parent);

  // The address the cursor stands on.
  uint32_t Current() const { return current_; }
  // Moves to address (its byte selected) when the chip has it.
  void ShowAddress(uint32_t address);

 private:
  void GoToTyped();
  void FindTyped();
  void StepDifference(bool forward);
  void MarkVisibleDifferences();
  void Tell(const QString& text);

  const HexView& view_;
  uint32_t current_ = 0;
  QLabel* heading_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLineEdit* search_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace zevode
