#include "gui/CompanionWidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/CompanionWindow.h"
#include "platform/WindowMarker.h"
#include "gui/DialogUnits.h"

namespace zevode {

namespace {
constexpr int kSizeUnits = 50;
}

CompanionWidget::CompanionWidget(QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("companionWindow"));
  setWindowTitle(QString::fromUtf8(kBusyTitle));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("picture138"));
  picture->setPixmap(QPixmap(QStringLiteral(":/pictures/busy.png")));
  picture->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(picture);
  const DialogUnits units(font());
  setFixedSize(units.Size(kSizeUnits, kSizeUnits));
}

}  // namespace zevode
