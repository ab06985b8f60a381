#include "gui/HexViewWidget.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <optional>
#include <string>


namespace zevode {

namespace {

QString FromStd(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QPushButton* Button(const QString& text, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

HexViewWidget::HexViewWidget(const HexView& view, QWidget* parent) : QDialog(parent), view_(view) {
  setObjectName(QStringLiteral("hexView"));
  setWindowTitle(QStringLiteral("Bausteininhalt"));
  auto* layout = new QVBoxLayout(this);

  heading_ = new QLabel(FromStd(view.Heading()), this);
  heading_->setObjectName(QStringLiteral("hexHeading"));
  layout->addWidget(heading_);

  auto* tools = new QHBoxLayout;
  address_ = new QLineEdit(this);
  address_->setObjectName(QStringLiteral("hexAddress"));
  address_->setPlaceholderText(QStringLiteral("Adresse (hex)"));
  QPushButton* goTo = Button(QStringLiteral("Gehe zu"), QStringLiteral("hexGoTo"), this);
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("hexSearch"));
  search_->setPlaceholderText(QStringLiteral("Bytes: DE AD oder \"Text\""));
  QPushButton* find = Button(QStringLiteral("Suchen"), QStringLiteral("hexFind"), this);
  tools->addWidget(address_);
  tools->addWidget(goTo);
  tools->addWidget(search_);
  tools->addWidget(find);
  if (view.HasFile()) {
    QPushButton* previous = Button(QStringLiteral("Voriger Unterschied"), QStringLiteral("hexPrevious"), this);
    QPushButton* next = Button(QStringLiteral("Nächster Unterschied"), QStringLiteral("hexNext"), this);
    tools->addWidget(previous);
    tools->addWidget(next);
    connect(previous, &QPushButton::clicked, this, [this] { StepDifference(false); });
    connect(next, &QPushButton::clicked, this, [this] { StepDifference(true); });
  }
  layout->addLayout(tools);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("hexText"));
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  std::string all;
  for (uint32_t line = 0; line < view.LineCount(); ++line) {
    if (line != 0) all.push_back('\n');
    all += view.Line(line);
  }
  text_->setPlainText(FromStd(all));
  layout->addWidget(text_, 1);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("hexStatus"));
  layout->addWidget(status_);

  connect(goTo, &QPushButton::clicked, this, [this] { GoToTyped(); });
  connect(address_, &QLineEdit::returnPressed, this, [this] { GoToTyped(); });
  connect(find, &QPushButton::clicked, this, [this] { FindTyped(); });
  connect(search_, &QLineEdit::returnPressed, this, [this] { FindTyped(); });
  connect(text_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { MarkVisibleDifferences(); });

  const int width = text_->fontMetrics().horizontalAdvance(QLatin1Char('0')) *
                    (static_cast<int>(view.Line(0).size()) + 4);
  resize(std::max(width + 80, 600), 520);
  MarkVisibleDifferences();
}

void HexViewWidget::ShowAddress(uint32_t address) {
  if (address >= view_.Size()) return;
  current_ = address;
  const int line = static_cast<int>(address / HexView::kLineBytes);
  const int byte = static_cast<int>(address % HexView::kLineBytes);
  QTextCursor cursor(text_->document()->findBlockByNumber(line));
  cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, HexView::ChipColumn(byte));
  cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 2);
  text_->setTextCursor(cursor);
  text_->centerCursor();
  MarkVisibleDifferences();
}

void HexViewWidget::GoToTyped() {
  const std::optional<uint32_t> address = HexView::TypedAddress(address_->text().toStdString());
  if (!address || *address >= view_.Size()) {
    Tell(QStringLiteral("Keine Adresse des Bausteins: hexadezimal, 0 bis %1")
             .arg(QString::number(view_.Size() - 1, 16).toUpper()));
    return;
  }
  Tell({});
  ShowAddress(*address);
}

void HexViewWidget::FindTyped() {
  const std::string typed = search_->text().toStdString();
  if (!HexView::IsSearchText(typed)) {
    Tell(QStringLiteral("Bytes als Hex-Paare (DE AD) oder Text in Anführungszeichen"));
    return;
  }
  const std::optional<uint32_t> found = view_.Find(typed, current_ + 1);
  if (!found) {
    Tell(QStringLiteral("Nicht gefunden"));
    return;
  }
  Tell({});
  ShowAddress(*found);
}

void HexViewWidget::StepDifference(bool forward) {
  const std::optional<uint32_t> found =
      forward ? view_.NextDifference(current_) : view_.PreviousDifference(current_);
  if (!found) {
    Tell(QStringLiteral("Kein weiterer Unterschied"));
    return;
  }
  Tell({});
  ShowAddress(*found);
}

// Only the lines on screen carry marks: a chip that differs everywhere
// would otherwise need one mark per byte.
void HexViewWidget::MarkVisibleDifferences() {
  QList<QTextEdit::ExtraSelection> marks;
  if (view_.HasFile()) {
    QTextCharFormat marked;
    marked.setBackground(QColor(255, 200, 120));
    const int first = text_->verticalScrollBar()->value();
    const int visible = text_->viewport()->height() / std::max(1, text_->fontMetrics().lineSpacing()) + 2;
    for (int line = first; line < first + visible && line < static_cast<int>(view_.LineCount()); ++line) {
      const uint16_t differing = view_.DifferingBytes(static_cast<uint32_t>(line));
      if (differing == 0) continue;
      const QTextBlock block = text_->document()->findBlockByNumber(line);
      for (int byte = 0; byte < static_cast<int>(HexView::kLineBytes); ++byte) {
        if ((differing & (1u << byte)) == 0) continue;
        for (const int column : {HexView::ChipColumn(byte), HexView::FileColumn(byte)}) {
          QTextCursor cursor(block);
          cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
          cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 2);
          marks.append({cursor, marked});
        }
      }
    }
  }
  text_->setExtraSelections(marks);
}

void HexViewWidget::Tell(const QString& text) { status_->setText(text); }

}  // namespace zevode
