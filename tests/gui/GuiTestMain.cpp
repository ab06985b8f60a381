#include <gtest/gtest.h>

#include <QApplication>

#include "gui/GermanTexts.h"

// The GUI tests run on the offscreen platform unless told otherwise, with
// Qt's texts and formats German as in the program.
int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  zevode::UseGermanTexts(application);  // as the program does
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
