/*
 * Drives the parameter page's compare window end to end against the fixture's drive: a backup is
 * written to a file, drive values are changed, and the comparison is listed, copied and written
 * back. The file chooser is replaced by a lambda that hands out queued paths in order, so each
 * Backup or Compare click takes one path from chosen, and an empty queue acts as a cancelled
 * dialog. A second pass compares two files with the link down, where nothing can be written.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "ParameterPageFixture.h"
#include "parameters/ParameterPage.h"
#include "parameters/TfrmParaCompare.h"

namespace tevra {
namespace {

using test::child;

// When TEVRA_SCREENSHOT_DIR is set, saves the window there as NAME.png.
void Screenshot(QWidget* window, const char* name) {
    // An unset or empty variable means no screenshot; mkpath makes sure the folder exists before
    // the image is saved into it.
    const QString dir = qEnvironmentVariable("TEVRA_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        window->grab().save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
    }
}

// Returns the text of column 0 of every row, top to bottom; each row is expected to have an item
// in that column.
QStringList Column0(QTableWidget* table) {
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r) {
        out.append(table->item(r, 0)->text());
    }
    return out;
}

TEST(ParameterCompareUi, ABackupAgainstAChangedDriveListsTheChangesAndWritesThemBack) {
    test::ParameterPageFixture f(true);  // the barred Pr 0A is listed for the administrator
    // noImport lists the parameter numbers barred from import, with Count giving how many of them
    // are used; here only Pr 0A.
    f.ctx.noImport.Numbers = {0x0A};
    f.ctx.noImport.Count = 1;
    f.connectLink();
    f.page->show();
    const QString a = f.dir.file("PraSave/a.dpm");
    const QString b = f.dir.file("PraSave/b.dpm");
    QStringList chosen;
    f.page->setFileChooser([&](const FileDialogRequest&) {
        return chosen.isEmpty() ? std::optional<QString>() : std::optional(chosen.takeFirst());
    });
    f.page->setNoteEditor([](const QString&) { return std::optional<QStringList>(QStringList()); });
    chosen = {a};
    ASSERT_TRUE(f.page->BackupParaBtnClick());

    // Pr 10 (16-bit), Pr 35 (32-bit, high half in Pr 36) and the barred Pr 0A change.
    const uint16_t pr10 = f.drive().ram(0x10);
    const uint32_t pr35 = f.drive().ram32(0x35);
    f.drive().setRam(0x10, static_cast<uint16_t>(pr10 + 7));
    // Adding 70000 reaches past 16 bits into the high half, yet the table below still shows a
    // single row 35 holding the whole value.
    f.drive().setRam32(0x35, pr35 + 70000);
    f.drive().setRam(0x0A, static_cast<uint16_t>(f.drive().ram(0x0A) + 1));
    chosen = {a};
    ASSERT_TRUE(f.page->CompParaBtnClick());
    TfrmParaCompare* window = f.page->compareWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The title carries the number of differing parameters, 3 here.
    EXPECT_EQ(window->windowTitle(), QStringLiteral(u"参数比较 - 3 个参数不同"));
    auto* table = child<QTableWidget>(window, "sgCompare");
    // Rows are ordered by parameter number, and Pr 36 gets no row of its own because it is the
    // high half of Pr 35.
    EXPECT_EQ(Column0(table), (QStringList{"0A", "10", "35"}));
    // Column 2 holds the file's value and column 3 the drive's, each as the full 32-bit decimal.
    EXPECT_EQ(table->item(2, 2)->text(), QString::number(pr35));
    EXPECT_EQ(table->item(2, 3)->text(), QString::number(pr35 + 70000));
    // Column 7 flags the barred row, which is why it is left out of the two checked rows below.
    EXPECT_EQ(table->item(0, 7)->text(), QStringLiteral(u"禁止导入"));
    Screenshot(window, "parameter-compare");

    QTest::mouseClick(child<QPushButton>(window, "btnCompareCopy"), Qt::LeftButton);
    // The copy button puts on the clipboard the same text ComparisonText builds from the
    // differences with the file and drive column labels.
    EXPECT_EQ(QApplication::clipboard()->text(),
              ComparisonText(window->comparison().differences, QStringLiteral(u"文件值"),
                             QStringLiteral(u"驱动器值")));

    // The checked rows go back into the drive; the barred one stays as it is.
    EXPECT_EQ(window->checkedDifferences().size(), 2);
    // Writing restores the backed-up values in the drive, drops the written rows from the table
    // and asks the page to refresh its parameters.
    QTest::mouseClick(child<QPushButton>(window, "btnCompareWrite"), Qt::LeftButton);
    EXPECT_EQ(f.drive().ram(0x10), pr10);
    EXPECT_EQ(f.drive().ram32(0x35), pr35);
    EXPECT_EQ(Column0(table), QStringList{"0A"});
    EXPECT_TRUE(f.page->page().ParameterRefreshRequested);

    // Offline: two files, nothing to write.
    chosen = {b};
    // b is backed up after the write, so it differs from a only in Pr 0A.
    ASSERT_TRUE(f.page->BackupParaBtnClick());
    f.ctx.link->setConnected(false);
    // With the link down, Compare takes two files, a then b, and refills the same window and
    // table.
    chosen = {a, b};
    ASSERT_TRUE(f.page->CompParaBtnClick());
    EXPECT_EQ(Column0(table), QStringList{"0A"});
    // With no drive to write to, the write button is hidden and the value column is named for file
    // 1.
    EXPECT_FALSE(child<QPushButton>(window, "btnCompareWrite")->isVisible());
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral(u"文件1值"));
}

}  // namespace
}  // namespace tevra
