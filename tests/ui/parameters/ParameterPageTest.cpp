/*
 * Exercises the parameter page through its widgets, found by object name, on a fixture that
 * supplies a drive, a recording dialog sink and a program folder. The tests cover which entries
 * the grid lists per access level, writing a value to RAM or to the EEPROM images, the scheduler's
 * periodic reads and inversion writes, the value boxes, digit hot keys during and after a capture,
 * the find window with its saved search, and the I/O panel's initial state. A second namespace
 * block checks the import-note viewer and the backup-note editor. Page rows count from 1:
 * selectedRow() is the model row plus one.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "ParameterPageFixture.h"
#include "parameters/GridFind.h"
#include "parameters/ParameterPage.h"
#include "parameters/TfrmBackupNote.h"
#include "parameters/TfrmFind.h"
#include "parameters/TfrmImportNote.h"
#include "shell/LampShape.h"
#include "shell/TipMessages.h"

namespace tevra {
namespace {

using test::child;

// Finds the model row whose column 0 text equals pr exactly, so numbers must be given in the
// grid's form, upper-case hex padded to two digits; returns -1 when none matches.
int RowOf(QTableView* grid, const QString& pr) {
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        if (grid->model()->index(r, 0).data().toString() == pr) {
            return r;
        }
    }
    return -1;
}

TEST(ParameterPageUi, GridListsTheEntriesOfTheLevel) {
    // Runs the same checks at both access levels, each with its own fixture.
    for (bool administrator : {false, true}) {
        test::ParameterPageFixture f(administrator);
        auto* grid = child<QTableView>(f.page.get(), "sgPara");
        ASSERT_NE(grid, nullptr);
        const ParameterList& entries = f.page->page().entries();
        int listed = 0;
        for (const ParameterEntry& e : entries) {
            // Entries whose trimmed AccessLevel is "2" are listed only for the administrator; all
            // others are listed at both levels.
            listed += administrator || e.AccessLevel.trimmed() != "2" ? 1 : 0;
        }
        EXPECT_EQ(grid->model()->rowCount(), listed) << administrator;
        // Guards against an empty or partly loaded description, where the row count would match
        // without proving anything.
        EXPECT_GT(listed, 250);
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(),
                  QStringLiteral(u"参数号"));
        EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(),
                  QStringLiteral(u"当前值"));
        // No value has been read from the drive yet, so the first row's current-value cell holds
        // the placeholder text.
        EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral(u"未知"));
        // Pr00 is for the administrator only in the demo description.
        EXPECT_EQ(RowOf(grid, "00") >= 0, administrator);
    }
}

TEST(ParameterPageUi, ClickShowsTheParameterAndTheButtonWritesIt) {
    test::ParameterPageFixture f;
    f.connectLink();
    f.page->show();
    auto* grid = child<QTableView>(f.page.get(), "sgPara");
    const int row = RowOf(grid, "10");
    ASSERT_GE(row, 0);
    grid->selectRow(row);
    // The page counts rows from 1, so model row r is page row r + 1.
    EXPECT_EQ(f.page->page().selectedRow(), row + 1);
    auto* hint = child<QTextEdit>(f.page.get(), "reParaHint");
    EXPECT_TRUE(hint->toPlainText().contains(f.page->page().selectedEntry()->Name.trimmed()));

    auto* value = child<QLineEdit>(f.page.get(), "ParValEdit");
    value->clear();
    QTest::keyClicks(value, "1a2.b");  // only the digits reach the box
    EXPECT_EQ(value->text(), QStringLiteral("12"));
    ASSERT_TRUE(child<QRadioButton>(f.page.get(), "writeRAM")->isChecked());
    f.drive().clearLog();
    QTest::mouseClick(child<QPushButton>(f.page.get(), "WriParaBtn"), Qt::LeftButton);
    // With writeRAM checked the value goes to the RAM copy of Pr 10; the page then shows it in the
    // current-value box and in the grid, where it is padded with three spaces.
    EXPECT_EQ(f.drive().ram(0x10), 12);
    ASSERT_FALSE(f.dialogs.entries.empty());
    EXPECT_EQ(f.dialogs.entries.back().text, TipMessages()[23]);
    EXPECT_EQ(child<QLineEdit>(f.page.get(), "edtCurrPara")->text(), QStringLiteral("12"));
    EXPECT_EQ(grid->model()->index(row, 2).data().toString(), QStringLiteral("   12"));
}

TEST(ParameterPageUi, PowerUpParameterSwitchesTheChoiceToEeprom) {
    test::ParameterPageFixture f;
    f.connectLink();
    const ParameterList& entries = f.page->page().entries();
    auto* grid = child<QTableView>(f.page.get(), "sgPara");
    int row = -1;
    for (const ParameterEntry& e : entries) {
        // Picks the first Uint16 entry a user can see whose trimmed EffectMode is "1"; the test
        // name calls these power-up parameters.
        if (e.EffectMode.trimmed() == "1" &&
            e.TypeName.trimmed().compare("Uint16", Qt::CaseInsensitive) == 0 &&
            e.AccessLevel.trimmed() != "2") {
            // Converts the number to the grid's form: 10 becomes "a", then "A" when upper-cased,
            // then "0A" when padded.
            row = RowOf(grid, QString::number(e.PrNumber, 16).toUpper().rightJustified(2, '0'));
            break;
        }
    }
    ASSERT_GE(row, 0);
    grid->selectRow(row);
    const ParameterEntry entry = *f.page->page().selectedEntry();
    auto* value = child<QLineEdit>(f.page.get(), "ParValEdit");
    // Writes the entry's own lower bound, so the value lies inside its range.
    value->setText(QString::number(entry.LowerBound));
    child<QPushButton>(f.page.get(), "WriParaBtn")->click();
    // Writing such an entry switches the target from RAM to EEPROM, and the value lands in all
    // three parameter images, 0 to 2.
    EXPECT_TRUE(child<QRadioButton>(f.page.get(), "WriteEEPROM")->isChecked());
    for (int image = 0; image < 3; ++image) {
        EXPECT_EQ(f.drive().parameterImage(image, entry.PrNumber),
                  static_cast<uint32_t>(entry.LowerBound));
    }
    EXPECT_EQ(f.dialogs.entries.back().text, TipMessages()[28]);
}

TEST(ParameterPageUi, SchedulerServicesReadTheValuesAndLightTheLamps) {
    test::ParameterPageFixture f;
    f.page->show();
    f.connectLink();
    f.drive().setRam(0x80, 10);  // X1 inverted
    // One tick runs the page's scheduled services: the values are read into the grid without
    // asking for a full parameter refresh, and the inversion boxes are set from Pr 80.
    f.scheduler->tick();
    auto* grid = child<QTableView>(f.page.get(), "sgPara");
    const int row = RowOf(grid, "80");
    ASSERT_GE(row, 0);
    EXPECT_EQ(grid->model()->index(row, 2).data().toString(), QStringLiteral("   10"));
    EXPECT_FALSE(f.page->page().ParameterRefreshRequested);
    // Pr 80 keeps one decimal digit per input: 10 means X1 is inverted and X0 is not.
    EXPECT_TRUE(child<QCheckBox>(f.page.get(), "X1ChK")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(f.page.get(), "X0ChK")->isChecked());
    // The demo drive reports servo ON and input X0.
    EXPECT_EQ(child<LampShape>(f.page.get(), "shpServoStus")->color(), QColor(0, 255, 0));
    EXPECT_EQ(child<LampShape>(f.page.get(), "X0Shape")->color(), QColor(0, 255, 0));

    // A user's click on an inversion box is written on the next tick.
    child<QCheckBox>(f.page.get(), "X3ChK")->click();
    f.scheduler->tick();
    // The X3 click adds its digit, 1000, to the 10 already there, giving 1010.
    EXPECT_EQ(f.drive().ram(0x80), 1010);
    EXPECT_EQ(grid->model()->index(row, 2).data().toString(), QStringLiteral("   1010"));

    // Disconnected, the lamps go idle; the values stay.
    for (const auto& l : f.ctx.linkStateListeners) {
        l(false);
    }
    EXPECT_NE(child<LampShape>(f.page.get(), "X0Shape")->color(), QColor(0, 255, 0));
    EXPECT_EQ(grid->model()->index(row, 2).data().toString(), QStringLiteral("   1010"));
}

TEST(ParameterPageUi, ValueBoxesShowWholeValuesAndLimitOnlyTyping) {
    test::ParameterPageFixture f;
    f.page->show();
    ParameterPage& p = f.page->page();
    auto* current = child<QLineEdit>(f.page.get(), "edtCurrPara");
    auto* value = child<QLineEdit>(f.page.get(), "ParValEdit");
    // A value longer than the typing limit, and a negative one, still show whole; the grid's
    // leading spaces are trimmed off.
    for (const QString& shown : {QStringLiteral("100000"), QStringLiteral("-12345")}) {
        p.grid().setCell(1, 2, QStringLiteral("   ") + shown);
        // Page row 1 is the first entry, since page rows count from 1.
        p.SelectRow(1);
        EXPECT_EQ(current->text(), shown);
        EXPECT_EQ(value->text(), shown);
    }
    // Typing stops at the limit of the range's longer bound.
    const int limit = p.valueMaxLength();
    ASSERT_GT(limit, 0);
    value->clear();
    // Typing two digits more than the limit leaves exactly limit digits in the box.
    QTest::keyClicks(value, QString(limit + 2, QLatin1Char('1')));
    EXPECT_EQ(value->text(), QString(limit, QLatin1Char('1')));
}

TEST(ParameterPageUi, DigitHotKeysToggleTheBoxesAndWrite) {
    test::ParameterPageFixture f;
    f.connectLink();
    // Ctrl with a digit toggles that Y box and writes at once: Y2 sets the hundreds digit of Pr
    // 83, giving 100.
    EXPECT_TRUE(f.page->MainKeyDown(2, Qt::ControlModifier));
    EXPECT_TRUE(child<QCheckBox>(f.page.get(), "Y2ChK")->isChecked());
    EXPECT_EQ(f.drive().ram(0x83), 100);

    // The page gets a pointer to this counter; while a capture runs, a hot key only increments it
    // and leaves the boxes and the drive alone.
    std::atomic<uint32_t> requests{0};
    f.page->setCaptureRequests(&requests);
    f.ctx.CaptureRunning = true;
    EXPECT_TRUE(f.page->MainKeyDown(0, Qt::AltModifier));
    EXPECT_EQ(requests.load(), 1u);
    EXPECT_FALSE(child<QCheckBox>(f.page.get(), "X0ChK")->isChecked());
    f.ctx.CaptureRunning = false;
    // exchange(0) takes the pending count and resets it to zero; applying one request toggles X0
    // and writes 1 into the units digit of Pr 80.
    f.page->ApplyCaptureRequests(requests.exchange(0));
    EXPECT_TRUE(child<QCheckBox>(f.page.get(), "X0ChK")->isChecked());
    EXPECT_EQ(f.drive().ram(0x80) % 10, 1);
    // A digit without Ctrl or Alt is not handled, so MainKeyDown returns false.
    EXPECT_FALSE(f.page->MainKeyDown(3, Qt::NoModifier));
}

TEST(ParameterPageUi, CtrlFFindsAndTheSearchIsRemembered) {
    test::ParameterPageFixture f;
    f.page->show();
    auto* grid = child<QTableView>(f.page.get(), "sgPara");
    grid->setFocus();
    // Ctrl+F on the focused grid opens the find window.
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    TfrmFind* find = f.page->findWindow();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    auto* text = child<QLineEdit>(find, "edtFind");
    text->setText(QStringLiteral(u"增益"));
    QTest::mouseClick(child<QPushButton>(find, "btnConfirm"), Qt::LeftButton);
    // Page row first is model row first - 1, whose column 1 must hold the search text.
    const int first = f.page->page().selectedRow();
    EXPECT_TRUE(
        grid->model()->index(first - 1, 1).data().toString().contains(QStringLiteral(u"增益")));
    EXPECT_EQ(grid->currentIndex().row(), first - 1);
    // Enter finds the next match once, like the button: it does not also press the
    // window's default button and skip a match.
    const std::optional<int> next = FindInGrid(f.page->page().grid(), first, text->text(), false);
    ASSERT_TRUE(next.has_value());
    ASSERT_GT(*next, first);
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(f.page->page().selectedRow(), *next);
    EXPECT_TRUE(find->isVisible());

    child<QCheckBox>(find, "chbxUpLow")->setChecked(true);
    child<QPushButton>(find, "btnCancel")->click();
    EXPECT_FALSE(find->isVisible());
    // Cancel hides the window and stores the search text in the config file under section
    // PraGrdFind1.
    EXPECT_EQ(IniFile(f.ctx.folders.configIniPath()).readString("PraGrdFind1", "edtFind"),
              QStringLiteral(u"增益"));
    // The box is cleared first, so the check after OpenFind shows that the saved text and the
    // chbxUpLow setting are reloaded.
    text->clear();
    f.page->OpenFind();
    EXPECT_EQ(text->text(), QStringLiteral(u"增益"));
    EXPECT_TRUE(child<QCheckBox>(find, "chbxUpLow")->isChecked());
    find->close();
}

TEST(ParameterPageUi, DesignStateOfTheIoPanel) {
    test::ParameterPageFixture f;
    // These boxes and lamps start disabled, while those in the next list start enabled.
    for (const char* name : {"X10ChK", "X15ChK", "Y4ChK", "Y6ChK", "X0Shape", "X12Shape"}) {
        EXPECT_FALSE(child<QWidget>(f.page.get(), name)->isEnabled()) << name;
    }
    for (const char* name : {"X0ChK", "X9ChK", "Y3ChK", "shpPulse", "shpDirect", "ImportParaBtn",
                             "BackupParaBtn", "ViewParaBBtn", "pnlConnect"}) {
        ASSERT_NE(child<QWidget>(f.page.get(), name), nullptr) << name;
        EXPECT_TRUE(child<QWidget>(f.page.get(), name)->isEnabled()) << name;
    }
    // The help button starts hidden, and the & in the backup button's text makes B its mnemonic.
    EXPECT_TRUE(child<QWidget>(f.page.get(), "btnHelp1")->isHidden());
    EXPECT_EQ(child<QPushButton>(f.page.get(), "BackupParaBtn")->text(),
              QStringLiteral(u"备份参数 &B"));
}

}  // namespace
}  // namespace tevra

namespace tevra {
namespace {

TEST(ParameterNoteWindows, ViewerShowsTheLinesInTheirStylesAndEditorClearsThePrompt) {
    test::widgetApp();
    BackupFileInfo info;
    info.BottomSoftTy = QStringLiteral("TVD-A04");
    info.DateTime = QStringLiteral("2026-12-11 14:03:07");
    info.ParaNote = QStringLiteral(u"%一号机%%");
    info.LineNum = 2;
    TfrmImportNote viewer;
    viewer.fill(ImportNoteContent(info));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral(u"导入参数备注"));
    QTextEdit* text = child<QTextEdit>(&viewer, "redtImport");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    const QStringList lines = text->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[1], QStringLiteral(u"信息号：TVD-A04"));
    EXPECT_EQ(lines[10], QStringLiteral(u"一号机"));
    // The value of "信息号：" is underlined blue, its label plain black.
    QTextCursor cursor(text->document()->findBlockByNumber(1));
    // At the end of the block the cursor's char format is that of the last character, which
    // belongs to the value.
    cursor.movePosition(QTextCursor::EndOfBlock);
    EXPECT_TRUE(cursor.charFormat().fontUnderline());
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0, 0, 255));
    cursor.movePosition(QTextCursor::StartOfBlock);
    // One step right from the block start reads the format of the first character, which belongs
    // to the label.
    cursor.movePosition(QTextCursor::Right);
    EXPECT_FALSE(cursor.charFormat().fontUnderline());
    EXPECT_EQ(child<QPushButton>(&viewer, "btnOK")->toolTip(),
              QStringLiteral(u"核对参数信息，点击确定参数将被导入。"));

    TfrmBackupNote editor;
    QTextEdit* note = child<QTextEdit>(&editor, "redtBackup");
    note->setPlainText(QStringLiteral(u" 在此输入参数备注 "));
    // A click on the prompt text, surrounding spaces included, empties the box; once real text has
    // been typed, a click leaves it alone.
    QTest::mouseClick(note->viewport(), Qt::LeftButton);
    EXPECT_TRUE(note->toPlainText().isEmpty());
    QTest::keyClicks(note, "a");
    QTest::mouseClick(note->viewport(), Qt::LeftButton);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("a"));
    note->setPlainText(QStringLiteral("one\ntwo"));
    // noteLines splits the text at line breaks.
    EXPECT_EQ(editor.noteLines(), QStringList({"one", "two"}));
}

}  // namespace
}  // namespace tevra
