#include "gui/HexViewWidget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <vector>

namespace zevode {

namespace {

// A 4 KB chip and its file, three bytes apart; the dialog as a user walks it.
TEST(HexViewWidgetTest, GoToFindAndStepThroughTheDifferences) {
  std::vector<uint8_t> chip(4096);
  for (uint32_t a = 0; a < chip.size(); ++a) chip[a] = static_cast<uint8_t>(a * 3);
  FileImage file{chip, std::vector<uint8_t>(chip.size(), 1)};
  for (const uint32_t address : {0x20u, 0x21u, 0xF00u}) file.Bytes[address] ^= 0x55;
  const HexView view(chip, file);
  HexViewWidget widget(view, nullptr);
  widget.show();

  auto* text = widget.findChild<QPlainTextEdit*>(QStringLiteral("hexText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->document()->blockCount(), 256);
  EXPECT_EQ(text->document()->findBlockByNumber(2).text().toStdString(), view.Line(2));
  // The first difference is on screen: both sides of bytes 0x20 and 0x21 marked.
  EXPECT_EQ(text->extraSelections().size(), 4);

  struct Step {
    const char* name;
    const char* field;  // typed into it first, or nullptr
    const char* typed;
    const char* button;
    uint32_t current;
    const char* status;
  };
  const Step steps[] = {
      {"go to", "hexAddress", "0x800", "hexGoTo", 0x800, ""},
      {"an address beyond the chip", "hexAddress", "1000", "hexGoTo", 0x800,
       "Keine Adresse des Bausteins: hexadezimal, 0 bis FFF"},
      {"next difference", nullptr, "", "hexNext", 0xF00, ""},
      {"no difference after it", nullptr, "", "hexNext", 0xF00, "Kein weiterer Unterschied"},
      {"previous difference", nullptr, "", "hexPrevious", 0x21, ""},
      {"find", "hexSearch", "03 06", "hexFind", 0x101, ""},
      {"find what is not there", "hexSearch", "\"ZEV\"", "hexFind", 0x101, "Nicht gefunden"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.field != nullptr) {
      auto* field = widget.findChild<QLineEdit*>(QString::fromUtf8(step.field));
      ASSERT_NE(field, nullptr);
      field->setText(QString::fromUtf8(step.typed));
    }
    auto* button = widget.findChild<QPushButton*>(QString::fromUtf8(step.button));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(widget.Current(), step.current);
    EXPECT_EQ(widget.findChild<QLabel*>(QStringLiteral("hexStatus"))->text().toStdString(), step.status);
  }
  // The cursor stands on the byte it found.
  EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("03"));
}

}  // namespace

}  // namespace zevode
