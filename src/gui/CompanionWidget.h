#pragma once

#include <QFrame>

namespace zevode {

// The small picture window that stands beside the main window while an
// operation runs; its title is the busy marker's.
class CompanionWidget : public QFrame {
  Q_OBJECT

 public:
  explicit CompanionWidget(QWidget* parent = nullptr);
};

}  // namespace zevode
