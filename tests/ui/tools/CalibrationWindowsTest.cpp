/*
 * Drives the calibration windows against a simulated drive carrying the demo drive model. The
 * zero-drift page lists the calibratable entries the login may see, calibrates the selected row,
 * can also write the result to EEPROM, and shows the new offset once its refresh service runs. The
 * voltage window takes two voltage and AD pairs, computes a coefficient and zero, and enables
 * writing only when the result is valid for this drive. Results are read back through widgets
 * found by object name and through the messages queued in the non-blocking dialogs.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

#include "DriveModel.h"
#include "ToolsUiSupport.h"
#include "shell/TipMessages.h"
#include "tools/TframZeroDriftCorrection.h"
#include "tools/TfrmVolAndCurrZero.h"
#include "tools/TfrmZero.h"

namespace tevra {
namespace {

// The demo model's behaviour on the fixture's drive.
void applyDemoModel(test::ToolsFixture& f) {
    // ASSERT_TRUE here only returns from this helper, so a failed load does not stop the calling
    // test.
    QString error;
    // The model is read from the build's program folder, with the system temporary folder as the
    // temporary path.
    auto model = sim::loadDriveModel(ProgramFolders(test::programDir(), QDir::tempPath()),
                                     QStringLiteral("TVD-A04"), &error);
    ASSERT_TRUE(model) << error.toStdString();
    sim::applyDriveModel(f.drive(), *model);
}

TEST(ZeroDriftPage, CalibratesTheSelectedRowAndShowsTheNewOffset) {
    test::ToolsFixture f;
    applyDemoModel(f);
    TframZeroDriftCorrection* page = f.main->framZeroDrift();
    // As administrator the page lists four rows; a user login sees two (next test).
    ASSERT_EQ(page->rows().size(), 4);
    auto* grid = test::find<QTableWidget>(page, "sgZero");
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral(u"U相电流零漂"));
    EXPECT_EQ(page->selectedRow(), 0);
    EXPECT_TRUE(test::find<QTextEdit>(page, "rveParaDescription")
                    ->toPlainText()
                    .startsWith(u"U相电流零漂"));

    // The grid's values come from the refresh service, so it is run before reading the value
    // column and again after calibrating.
    page->ZeroDriftService();
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("0"));
    // Checking chbxEEPROM makes the calibration also be written to EEPROM, and r.written must then
    // be true.
    test::find<QCheckBox>(page, "chbxEEPROM")->setChecked(true);
    const ZeroDriftResult r = page->btnConnectClick();
    ASSERT_TRUE(r.written);
    EXPECT_EQ(f.dialogs.shown.back().text, TipMessages()[24]);
    page->ZeroDriftService();
    EXPECT_EQ(grid->item(0, 1)->text(), QString::number(r.newValue));
    // After calibrating, the residual in column 2 must stay within ±4.
    EXPECT_LE(std::abs(grid->item(0, 2)->text().toInt()), 3 + 1);

    EXPECT_TRUE(f.main->N3Click());
    test::saveScreenshot(f.main->frmZero(), QStringLiteral("tool-zero-drift"));
}

TEST(ZeroDriftPage, AUserSeesOnlyHisEntries) {
    // false builds the fixture without administrator mode or developer tool permission.
    test::ToolsFixture f(false);
    TframZeroDriftCorrection* page = f.main->framZeroDrift();
    ASSERT_EQ(page->rows().size(), 2);
    EXPECT_EQ(page->rows()[0].entry.Name, QStringLiteral(u"模拟输入1零漂"));
    EXPECT_TRUE(page->rows()[1].calibratable());
}

TEST(VoltageWindow, WritesOnlyAValidResult) {
    test::ToolsFixture f;
    applyDemoModel(f);
    auto* w = f.window<TfrmVolAndCurrZero>();
    ASSERT_NE(w, nullptr);
    auto set = [&](const char* name, const QString& text) {
        test::find<QLineEdit>(w, name)->setText(text);
    };
    auto* write = test::find<QPushButton>(w, "WriteBut");
    auto* second = test::find<QPushButton>(w, "SecondBut");
    // Writing and the second measurement stay off until the first point has been taken.
    EXPECT_FALSE(write->isEnabled());
    EXPECT_FALSE(second->isEnabled());

    // The example of the calculation: computed, but 409 is no coefficient of this drive.
    set("Voltage1Edit", "100");
    set("FirstADRusltEdit", "2000");
    // FirstButClick accepts the first pair and enables the second button; SecondButClick accepts
    // the second pair.
    ASSERT_TRUE(w->FirstButClick());
    EXPECT_TRUE(second->isEnabled());
    set("Voltage2Edit", "200");
    set("SecADResultEdit", "3000");
    ASSERT_TRUE(w->SecondButClick());
    auto c = w->LastlyButClick();
    ASSERT_TRUE(c);
    EXPECT_EQ(test::find<QLabel>(w, "calcoffiLab")->text(), QStringLiteral("409"));
    EXPECT_EQ(test::find<QLabel>(w, "CalZeroLab")->text(), QStringLiteral("1000"));
    // 409 is computed and shown, but the drive does not accept it, so writing stays disabled and
    // the message names Pr06.
    EXPECT_FALSE(write->isEnabled());
    EXPECT_TRUE(f.dialogs.shown.back().text.contains(QStringLiteral("Pr06")));

    // Equal voltages cannot be computed.
    set("Voltage2Edit", "100");
    // With both voltages at 100 the two points share one voltage, so no coefficient can be
    // computed; the labels are reset and writing stays off.
    EXPECT_FALSE(w->LastlyButClick());
    EXPECT_EQ(f.dialogs.shown.back().text, QStringLiteral(u"傻瓜，有你这么算的吗？"));
    EXPECT_EQ(test::find<QLabel>(w, "calcoffiLab")->text(), QStringLiteral("0"));
    EXPECT_FALSE(write->isEnabled());
    EXPECT_FALSE(w->WriteButClick());

    // Measurements of the drive itself.
    w->VoltageService();
    const int ad = test::find<QLabel>(w, "VoltageADLab")->text().toInt();
    EXPECT_GT(ad, 1900);
    set("Voltage1Edit", "3110");
    set("FirstADRusltEdit", QString::number(ad));
    set("Voltage2Edit", "0");
    // The second voltage of 0 with the earlier second AD of 3000 gives no acceptable result.
    EXPECT_FALSE(w->LastlyButClick());
    set("Voltage2Edit", "3300");
    set("SecADResultEdit", QString::number(ad + 116));
    // 3300 V against ad + 116 makes a pair the drive accepts, so writing becomes enabled.
    c = w->LastlyButClick();
    ASSERT_TRUE(c);
    ASSERT_TRUE(write->isEnabled()) << f.dialogs.shown.back().text.toStdString();
    // The queued yes confirms the write question.
    f.dialogs.answers = {true};
    ASSERT_TRUE(w->WriteButClick());
    EXPECT_EQ(f.dialogs.shown.back().text, TipMessages()[12]);
    w->VoltageService();
    // After another refresh the coefficient label must show the K that was computed, proving the
    // drive now holds it.
    EXPECT_EQ(test::find<QLabel>(w, "VolCofLab")->text(), QString::number(c->K));
    EXPECT_NE(test::find<QLabel>(w, "NowVolLab")->text(), QStringLiteral(u"未知"));
    test::saveScreenshot(w, QStringLiteral("tool-voltage"));
}

}  // namespace
}  // namespace tevra
