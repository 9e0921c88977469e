/*
 * GUI tests of the register debug page, built on a scratch copy of the demo program folder. They
 * drive the register table, the hex and decimal edit fields, the monitor table, the search combo
 * with its history, and the switch between the two register lists. The model-change path at the
 * end checks that the shared register list reloads before the page.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "../scope/WavePageFixture.h"
#include "debug/DebugPage.h"
#include "debug/TframDebug.h"
#include "description/ModelSnapshot.h"
#include "shell/TipMessages.h"

namespace tevra {
namespace {

// The debug page on the demo drive's TVD-A04 registers, with the demo reg28xx.mit.
class DebugPageUi : public ::testing::Test {
  protected:
    DebugPageUi() : fixture_(true) {
        // QFile::copy does not create folders, so Source is made first, and the file must be there
        // before the page is built.
        QDir().mkpath(fixture_.dir.file(QStringLiteral("Source")));
        QFile::copy(test::sourceDir() + QStringLiteral("/demo/program/Source/reg28xx.mit"),
                    fixture_.dir.file(QStringLiteral("Source/reg28xx.mit")));
        // Built with no parent and owned by page_.
        page_ = std::make_unique<TframDebug>(fixture_.ctx, nullptr);
        // A fixed size keeps the cell rectangles used for the mouse clicks on screen.
        page_->resize(900, 640);
        page_->show();
    }

    template <typename T>
    T* find(const char* name) {
        T* w = page_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* label) { return find<QLabel>(label)->text(); }

    // fixture_ is declared before page_, so page_ is destroyed first while the context it was
    // built on still exists.
    test::WavePageFixture fixture_;
    std::unique_ptr<TframDebug> page_;
};

TEST_F(DebugPageUi, ClickShowsTheRegisterAndTheEditFieldsFollowEachOther) {
    auto* list = find<QTableView>("sgDebug");
    // 64 rows is the size of the DSP register list.
    ASSERT_EQ(list->model()->rowCount(), 64);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("地址"));
    // The first register is shown from the start.
    EXPECT_EQ(text("DebugRegister_Lab"), QStringLiteral("iMotoSpRpm"));
    for (const char* name : {"sgRealMonitor", "MoniClrBtn", "NowData_lab", "NowDataDec_lab",
                             "BIT31", "BIT0", "QSWCk", "MoniTypeBut", "cbxQuery", "Go"}) {
        EXPECT_NE(page_->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }

    // Column 1 is clicked, but the labels follow the row.
    const QModelIndex row = list->model()->index(4, 1);  // lPosErr, Int32
    // The current index is set before the click, so the row is already selected when the click
    // handler runs.
    list->setCurrentIndex(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    EXPECT_EQ(text("DebugRegister_Lab"), QStringLiteral("lPosErr"));
    EXPECT_EQ(text("RegAddr_Lab"), QStringLiteral("0x6F04"));
    EXPECT_EQ(text("RegtypeLab"), QStringLiteral("Int32"));
    EXPECT_TRUE(list->toolTip().startsWith(QStringLiteral("0x6F04   lPosErr   Int32")));

    auto* hex = find<QLineEdit>("ChangeData");
    auto* dec = find<QLineEdit>("ChangeDataDEC");
    EXPECT_EQ(hex->text(), QStringLiteral("0000"));
    dec->clear();
    // Only digits get in, so 1265535 is left, and the hex field shows it as 0x134F7F.
    QTest::keyClicks(dec, QStringLiteral("-12a65535"));  // only digits type in
    EXPECT_EQ(dec->text(), QStringLiteral("1265535"));
    EXPECT_EQ(hex->text(), QStringLiteral("134F7F"));
    hex->clear();
    // Typed lowercase hex is upper-cased. For an Int32 register, FFFFFFFE in the decimal field
    // reads as two's complement -2.
    QTest::keyClicks(hex, QStringLiteral("fffffffe"));
    EXPECT_EQ(hex->text(), QStringLiteral("FFFFFFFE"));
    EXPECT_EQ(dec->text(), QStringLiteral("-2"));

    // Enter in the DEC field writes: without a link, message 2.
    QTest::keyClick(dec, Qt::Key_Return);
    // Exactly one message means the Enter key tried one write and nothing else asked anything.
    ASSERT_EQ(fixture_.dialogs.entries.size(), 1u);
    EXPECT_EQ(fixture_.dialogs.entries[0].text, TipMessages()[2]);

    // The demo settings monitor four registers; cleared, double-clicks add to and remove
    // from the monitor.
    EXPECT_EQ(page_->page().monitor().MonitorCount(), 5);
    // After clearing, one double-click adds a row and a second one on the same row removes it,
    // leaving the count at 1. So an empty monitor counts 1 here, which is why four demo registers
    // give 5.
    find<QPushButton>("MoniClrBtn")->click();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    auto* monitor = find<QTableView>("sgRealMonitor");
    EXPECT_EQ(monitor->model()->index(0, 1).data().toString(), QStringLiteral("lPosErr"));
    // Column 0 of the monitor table is kept at zero width.
    EXPECT_EQ(monitor->columnWidth(0), 0);
    const QModelIndex first = monitor->model()->index(0, 1);
    QTest::mouseClick(monitor->viewport(), Qt::LeftButton, {}, monitor->visualRect(first).center());
    EXPECT_TRUE(monitor->toolTip().startsWith(QStringLiteral("0x6F04  Int32  lPosErr")));
    QTest::mouseDClick(monitor->viewport(), Qt::LeftButton, {},
                       monitor->visualRect(first).center());
    EXPECT_EQ(page_->page().monitor().MonitorCount(), 1);
}

TEST_F(DebugPageUi, SearchModeSwitchAndHistory) {
    auto* combo = find<QComboBox>("cbxQuery");
    auto* mode = find<QPushButton>("MoniTypeBut");
    EXPECT_EQ(mode->text(), QStringLiteral("启动DSP监控 &M"));
    // The button label names the other mode, the one a click would switch to.
    mode->click();
    EXPECT_EQ(mode->text(), QStringLiteral("启动RAM监控 &M"));
    // The RAM list adds more than 200 registers after the 64 DSP rows.
    EXPECT_GT(find<QTableView>("sgDebug")->model()->rowCount(), 64 + 200);
    // The one register list: the oscilloscope sees what the page lists.
    EXPECT_GE(fixture_.ctx.registers.indexOfName(u"SYS_CLKCFG"), 64);

    // Each Go both selects the match and appends the text to history. The last search decides
    // which register is shown.
    for (const char* search : {"adc_data1", "pllcfg"}) {
        combo->setEditText(QString::fromLatin1(search));
        find<QPushButton>("Go")->click();
    }
    EXPECT_EQ(text("DebugRegister_Lab"), QStringLiteral("SYS_PLLCFG"));
    EXPECT_EQ(text("RegAddr_Lab"), QStringLiteral("0x7011"));
    EXPECT_EQ(page_->page().history().entries(), (QStringList{"adc_data1", "pllcfg"}));

    // Opening the list reads the history; Delete in the list removes the entry.
    combo->showPopup();
    ASSERT_EQ(combo->count(), 2);
    combo->view()->setCurrentIndex(combo->model()->index(0, 0));
    // Delete removes the highlighted entry, here the first one.
    QTest::keyClick(combo->view(), Qt::Key_Delete);
    combo->hidePopup();
    EXPECT_EQ(page_->page().history().entries(), QStringList{"pllcfg"});

    // Switching back shows the 64 DSP rows again and reselects the first register.
    mode->click();
    EXPECT_EQ(find<QTableView>("sgDebug")->model()->rowCount(), 64);
    EXPECT_EQ(text("DebugRegister_Lab"), QStringLiteral("iMotoSpRpm"));

    // Another model: the shared list reloads first, then the page shows it.
    mode->click();
    fixture_.ctx.registers.setRegisters({{0x0010, QStringLiteral("uOnly"), 1}});
    // The snapshot is empty, so the page's one row can only come from the list set just above.
    fixture_.ctx.modelChange.run(ModelSnapshot());
    EXPECT_EQ(find<QTableView>("sgDebug")->model()->rowCount(), 1);
    EXPECT_EQ(text("DebugRegister_Lab"), QStringLiteral("uOnly"));
    EXPECT_EQ(mode->text(), QStringLiteral("启动DSP监控 &M"));
}

}  // namespace
}  // namespace tevra
