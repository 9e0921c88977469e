/*
 * Tests the EEPROM tool window and its parameter check window on the simulated drive. The dump
 * grid shows one row per 16 bytes, labels each column with its byte offset, grows when the end
 * address lies beyond it, and clears itself before each new dump. The check window compares
 * parameter images, lists the mismatches and repairs them from the values as read, even if the
 * display base changes afterwards. The adaptive backup and import buttons save the chosen file
 * paths in Config.ini and offer the last path next time.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

#include "ToolsUiSupport.h"
#include "parameters/EepromImages.h"
#include "tools/TfrmCheckPara.h"
#include "tools/TfrmEEPROMTool.h"

namespace tevra {
namespace {

// An unset cell has no item, so it reads as an empty string.
QString cell(QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

TEST(EepromWindow, DumpGridCellAddressesAndGrowth) {
    test::ToolsFixture f;
    auto* tool = f.window<TfrmEEPROMTool>();
    ASSERT_NE(tool, nullptr);
    QTableWidget* grid = tool->EPROStrGrid();
    EXPECT_EQ(grid->rowCount(), 512);
    // Column c holds byte offset (c - 1) × 2, so column 8 is 14, shown as "0E".
    EXPECT_EQ(grid->horizontalHeaderItem(8)->text(), QStringLiteral("0E"));
    // Row 511 starts at 511 × 16 = 0x1FF0.
    EXPECT_EQ(cell(grid, 511, 0), QStringLiteral("1FF0"));
    // Row 0x1F starts at 0x1F0 and column 4 adds offset 6, giving 0x1F6.
    tool->dumpCellClicked(0x1F, 4);
    EXPECT_EQ(test::find<QLineEdit>(tool, "LabeledEdit2")->text(), QStringLiteral("01F6"));

    f.drive().setEepromWord(0, 0x00AB);
    f.drive().setEepromWord(2, 0x1234);
    auto* endAddress = test::find<QLineEdit>(tool, "I2cAdrLabEdit");
    // An end address beyond the grid grows it.
    endAddress->setText(QStringLiteral("200F"));
    ASSERT_TRUE(tool->ReadAllEEPROMBtnClick());
    EXPECT_EQ(grid->rowCount(), 513);
    EXPECT_EQ(cell(grid, 512, 0), QStringLiteral("2000"));
    // Address 4 was never written, so it reads back as FFFF.
    EXPECT_EQ(cell(grid, 0, 3), QStringLiteral("FFFF"));
    EXPECT_FALSE(cell(grid, 512, 8).isEmpty());

    // A new dump starts on an empty grid.
    endAddress->setText(QStringLiteral("0003"));
    ASSERT_TRUE(tool->ReadAllEEPROMBtnClick());
    EXPECT_EQ(grid->rowCount(), 512);
    EXPECT_EQ(cell(grid, 0, 1), QStringLiteral("00AB"));
    EXPECT_EQ(cell(grid, 0, 2), QStringLiteral("1234"));
    EXPECT_EQ(cell(grid, 0, 3), QString());
    test::find<QCheckBox>(tool, "showTypeCK")->setChecked(true);
    // With showTypeCK checked, 0x1234 is shown in decimal as 4660.
    EXPECT_EQ(cell(grid, 0, 2), QStringLiteral("4660"));
    test::saveScreenshot(tool, QStringLiteral("tool-eeprom"));
}

TEST(EepromWindow, RepairUsesTheValuesAsReadWhateverTheBaseShownNow) {
    test::ToolsFixture f;
    // Two differences are planted: 0x1234 at 0x140A and 7 at 0x42.
    f.drive().setEepromWord(0x1400 + 2 * 5, 0x1234);
    f.drive().setEepromWord(2 * 0x21, 7);
    auto* tool = f.window<TfrmEEPROMTool>();
    tool->show();
    tool->CheckBtnClick();
    TfrmCheckPara* check = tool->checkWindow();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isVisible());
    EXPECT_EQ(check->highestParameter(), 0x14F);
    check->UpdataBtnClick();
    check->CheckService();
    auto* grid = test::find<QTableWidget>(check, "CheckParaStrGrd");
    // The first mismatch shows index 1, offset 000A, address 140A and value 1234; the second is at
    // offset 0042.
    ASSERT_EQ(check->check().mismatches().size(), 2);
    EXPECT_EQ(cell(grid, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(grid, 0, 1), QStringLiteral("000A"));
    EXPECT_EQ(cell(grid, 0, 3), QStringLiteral("140A"));
    EXPECT_EQ(cell(grid, 0, 4), QStringLiteral("1234"));
    EXPECT_EQ(cell(grid, 1, 1), QStringLiteral("0042"));
    test::saveScreenshot(check, QStringLiteral("tool-check-para"));

    // The base changes after the check: the grid follows, the repair writes what was read.
    test::find<QCheckBox>(check, "DecChkBox")->setChecked(true);
    // Switching the base rewrites the grid, and 0x1234 now reads as 4660.
    EXPECT_EQ(cell(grid, 0, 4), QStringLiteral("4660"));
    test::find<QLineEdit>(check, "IndexLabdEdt")->setText(QStringLiteral("1"));
    f.dialogs.answers = {true};
    // Repairing mismatch 1 must write 0x1234 to parameter 5 in images 0, 1 and 2, not the decimal
    // text now shown.
    ASSERT_TRUE(check->WriteBtnClick(2));
    for (int image = 0; image < 3; ++image) {
        EXPECT_EQ(f.drive().eepromWord(EepromImageAddress(image, 5)), 0x1234);
    }
    EXPECT_EQ(f.dialogs.shown.back().text, QStringLiteral(u"修改参数成功！"));

    // A new value is read in the base chosen when it is written.
    test::find<QLineEdit>(check, "IndexLabdEdt")->setText(QStringLiteral("2"));
    // With decimal still chosen, "1234" is written as the number 1234, not 0x1234.
    test::find<QLineEdit>(check, "NewDataLabdEdt")->setText(QStringLiteral("1234"));
    f.dialogs.answers = {true};
    ASSERT_TRUE(check->WriteNewBtnClick());
    EXPECT_EQ(f.drive().eepromWord(EepromImageAddress(1, 0x21)), 1234);

    check->ReadCheckoutParaBtnClick();
    check->CheckService();
    EXPECT_EQ(test::find<QLineEdit>(check, "FirstAdrLbldEdt")->text(), QStringLiteral("0"));
}

TEST(EepromWindow, AdaptiveButtonsRememberTheirFiles) {
    test::ToolsFixture f;
    auto* tool = f.window<TfrmEEPROMTool>();
    const QString file = f.dir.file(QStringLiteral("adaptive.txt"));
    QString start;
    // Replacing the file chooser returns a fixed file and records the folder the dialog would
    // start from.
    tool->chooseFile = [&](bool, const QString& from) {
        start = from;
        return file;
    };
    ASSERT_TRUE(tool->btnAdaBakClick());
    EXPECT_EQ(f.savedConfig().readString("SystemSet", "GainSavPath"), file);
    // The queued yes confirms the import question.
    f.dialogs.answers = {true};
    ASSERT_TRUE(tool->btnAdaImpClick());
    EXPECT_EQ(f.savedConfig().readString("SystemSet", "GainOpenPath"), file);
    ASSERT_TRUE(tool->btnAdaBakClick());
    // The third backup's chooser starts at the last file used.
    EXPECT_EQ(start, file);
}

}  // namespace
}  // namespace tevra
