#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace zevode {

// Dialog units of a font, as dialog templates measure: a horizontal unit is
// a quarter of the font's average character width, a vertical unit an eighth
// of its height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int X(int units) const { return units * baseX_ / 4; }
  int Y(int units) const { return units * baseY_ / 8; }
  QRect Rect(int x, int y, int width, int height) const { return {X(x), Y(y), X(width), Y(height)}; }
  QSize Size(int width, int height) const { return {X(width), Y(height)}; }

 private:
  int baseX_;
  int baseY_;
};

}  // namespace zevode
