#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <map>

#include "gui/QtUi.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

using Row = std::vector<std::string>;  // name, size, type, date as shown

// Reads the file dialog's detail list once it holds count rows, then cancels.
void ReadListOfNextDialog(int count, std::map<std::string, Row>& rows) {
  QTimer::singleShot(20, [count, &rows] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* view = dialog == nullptr ? nullptr : dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QAbstractItemModel* model = view == nullptr ? nullptr : view->model();
    if (model == nullptr || model->rowCount(view->rootIndex()) < count) {
      ReadListOfNextDialog(count, rows);  // the list fills in the background
      return;
    }
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
      Row shown;
      for (int column = 0; column < model->columnCount(root); ++column) {
        shown.push_back(model->index(row, column, root).data().toString().toStdString());
      }
      rows[shown.front()] = shown;
    }
    dialog->reject();
  });
}

TEST(FileDialogTest, SizesAndDatesAreGermanWhateverTheSystemLocale) {
  // The test runs under LANG=C.UTF-8; under a German system locale it would
  // prove nothing.
  ASSERT_NE(QLocale::system().language(), QLocale::German);

  TempDir dir;
  dir.Write("rom.bin", std::string(32, '\xCC'));
  dir.Write("big.bin", std::string(3000, '\xCC'));
  const QDateTime stamp(QDate(2026, 12, 3), QTime(20, 44));
  for (const char* name : {"rom.bin", "big.bin"}) {
    QFile file(QString::fromStdString(dir.File(name)));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  }

  QtUi ui;
  std::map<std::string, Row> rows;
  ReadListOfNextDialog(2, rows);
  FileDialogRequest request;
  request.Filter = "Binär (*.bin)|*.bin||";
  request.InitialDirectory = dir.Path();
  EXPECT_FALSE(ui.OpenFileDialog(request).Accepted);

  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows["rom.bin"][1], "32 Bytes");
  EXPECT_EQ(rows["big.bin"][1], "2,93 KiB");
  EXPECT_EQ(rows["rom.bin"][3], "03.12.26 20:44");
  EXPECT_EQ(rows["big.bin"][3], "03.12.26 20:44");
}

}  // namespace

}  // namespace zevode
