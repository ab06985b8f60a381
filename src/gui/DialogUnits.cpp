#include "gui/DialogUnits.h"

#include <QFontMetrics>

namespace zevode {

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int alphabet = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  baseX_ = (alphabet / 26 + 1) / 2;  // average width, rounded
  baseY_ = metrics.height();
}

}  // namespace zevode
