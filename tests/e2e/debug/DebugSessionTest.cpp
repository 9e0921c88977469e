// An administrator's session on the internal debug page against the demo drive program:
// find a register, monitor it with an array and registers of every type, flip the Q format,
// write a register and read it back, then close. Saves screenshots when
// TEVRA_SCREENSHOT_DIR is set.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "SessionFixture.h"
#include "debug/DebugPage.h"
#include "debug/TframDebug.h"

namespace tevra {
namespace {

// "section/key=new (was old)" of every value that differs between two settings files.
QStringList changedKeys(const IniFile& before, const IniFile& after) {
    // Sections from both files are merged case-insensitively, so a section spelled in a different
    // case is not visited twice.
    QStringList changed;
    QStringList sections = before.sections();
    for (const QString& s : after.sections()) {
        if (!sections.contains(s, Qt::CaseInsensitive)) {
            sections << s;
        }
    }
    for (const QString& s : sections) {
        QStringList keys = before.keys(s);
        // Keys are merged the same way, so keys only in the later file are also reported.
        for (const QString& k : after.keys(s)) {
            if (!keys.contains(k, Qt::CaseInsensitive)) {
                keys << k;
            }
        }
        for (const QString& k : keys) {
            // The values are optionals, so a key present on one side only also counts as changed;
            // a missing side prints as empty.
            if (before.value(s, k) != after.value(s, k)) {
                changed << s + u'/' + k + u'=' + after.value(s, k).value_or(QString()) +
                               QStringLiteral(" (was ") + before.value(s, k).value_or(QString()) +
                               u')';
            }
        }
    }
    return changed;
}

class DebugSession : public test::SessionTest {
  protected:
    // Runs after the base fixture and stops early if that fixture skipped or failed.
    void SetUp() override {
        SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The port of an earlier session, so that connecting changes no setting.
        IniFile settings(configPath());
        // The simulated drive's device path is saved as the port before the windows open.
        // Connecting then leaves this key unchanged, and the comparison at the end sees only what
        // the debug page changed.
        settings.writeString(QStringLiteral("ComSet"), QStringLiteral("Port"), drive_.devicePath());
        ASSERT_TRUE(settings.save());
        // Re-read from disk, so before_ holds exactly what was saved.
        before_ = IniFile(configPath());

        ASSERT_NO_FATAL_FAILURE(openWindows(Role::Administrator, QSize(1180, 760)));
        ASSERT_NO_FATAL_FAILURE(connect());
        // Developer tools are enabled before the debug button is clicked, and the window it opens
        // must be visible.
        main_->EnableDeveloperTools();
        main_->findChild<QPushButton*>(QStringLiteral("btnDebug"))->click();
        debug_ = main_->framDebug();
        ASSERT_TRUE(debug_->isVisible());
    }

    template <typename T>
    T* find(const char* name) {
        return debug_->findChild<T*>(QString::fromLatin1(name));
    }
    // Double-clicks the selected row of the register list (adds it to the monitor).
    void addSelected() {
        auto* list = find<QTableView>("sgDebug");
        // The model row is one less than the page's selected row.
        const QModelIndex index = list->model()->index(debug_->page().selectedRow() - 1, 1);
        // Scrolling first keeps the row's rectangle inside the viewport, so the clicks land on it.
        // The single click selects the row and the double click adds it.
        list->scrollTo(index);
        const QPoint at = list->visualRect(index).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    void findAndAdd(const char* text) {
        // Typing a name and pressing Go selects the matching row of the list, which is then added
        // to the monitor.
        find<QComboBox>("cbxQuery")->setEditText(QString::fromLatin1(text));
        find<QPushButton>("Go")->click();
        addSelected();
    }
    QString monitorDec(const char* name) const {
        // Rows are scanned from 1 up to MonitorCount by their Name cell. An absent name yields a
        // marker text, so it fails any comparison visibly.
        const ParameterGridModel& grid = debug_->page().monitor().grid();
        for (int r = 1; r < debug_->page().monitor().MonitorCount(); ++r) {
            if (grid.cell(r, RegisterMonitor::Name) == QString::fromLatin1(name)) {
                return grid.cell(r, RegisterMonitor::Dec);
            }
        }
        return QStringLiteral("(not monitored)");
    }

    IniFile before_;
    TframDebug* debug_ = nullptr;
};

TEST_F(DebugSession, MonitorEveryFormatWriteAndReadBack) {
    DebugPage& page = debug_->page();
    // The connection asked for the whole list once; the service reads it.
    ASSERT_TRUE(waitUntil([&] { return !page.RegisterListRefreshPending; }, 20000));
    EXPECT_FALSE(page.list().cell(1, DebugPage::Dec).isEmpty());

    find<QPushButton>("MoniClrBtn")->click();
    for (const char* name : {"TorqueGain", "lEncLatch", "fElecAngle", "iqCurrQ", "iMotoSpRpm",
                             "ulEncSingle", "uqGearRatio", "uErrHistory"}) {
        findAndAdd(name);
    }
    find<QPushButton>("MoniTypeBut")->click();
    for (const char* name : {"g_iSinTheta", "g_uElecAngle"}) {
        findAndAdd(name);
    }
    // The total of 21 is also the Number the settings must record on close.
    EXPECT_EQ(page.monitor().MonitorCount(), 1 + 1 + 4 + 5 + 8 + 2);

    // The alarm turned on last, 3, is expected at uErrHistory[0] and 12 at [1].
    drive_.sendCommand(QStringLiteral("alarm 12 on"));
    drive_.sendCommand(QStringLiteral("alarm 3 on"));
    // Selecting iqTorqueGain fills the labels that show the current register.
    find<QComboBox>("cbxQuery")->setEditText(QStringLiteral("iqTorqueGain"));
    find<QPushButton>("Go")->click();
    ASSERT_TRUE(waitUntil(
        [&] {
            return monitorDec("iqTorqueGain") == QStringLiteral("1.50331652164459") &&
                   monitorDec("uErrHistory[0]") == QStringLiteral("3") &&
                   !monitorDec("g_uElecAngle").isEmpty();
        },
        20000));
    EXPECT_EQ(monitorDec("lEncLatch[2]"), QStringLiteral("-8388608"));
    EXPECT_EQ(monitorDec("uErrHistory[1]"), QStringLiteral("12"));
    EXPECT_EQ(monitorDec("uqGearRatio"), QStringLiteral("1"));
    // With the Q format off, the Float32 register shows its raw word as an integer.
    EXPECT_EQ(monitorDec("fElecAngle"), QStringLiteral("1119092736"));
    EXPECT_EQ(find<QLabel>("NowDataDec_lab")->text(), QStringLiteral("1.50331652164459"));
    EXPECT_EQ(find<QLabel>("BIT24")->text(), QStringLiteral("1"));
    EXPECT_EQ(find<QLabel>("BIT23")->text(), QStringLiteral("1"));

    // The Q format shows the Float32 register as a number.
    find<QCheckBox>("QSWCk")->click();
    // The same word that showed as 1119092736 must read 90 once the Q format is on.
    ASSERT_TRUE(waitUntil([&] { return monitorDec("fElecAngle") == QStringLiteral("90"); }, 20000));
    screenshot(debug_, "debug-monitor");

    // Back to the model's registers; write one and watch it come back.
    find<QPushButton>("MoniTypeBut")->click();
    find<QComboBox>("cbxQuery")->setEditText(QStringLiteral("uInertiaEst"));
    find<QPushButton>("Go")->click();
    // The type must be Uint16 before anything is written.
    ASSERT_EQ(find<QLabel>("RegtypeLab")->text(), QStringLiteral("Uint16"));
    auto* dec = find<QLineEdit>("ChangeDataDEC");
    dec->clear();
    QTest::keyClicks(dec, QStringLiteral("300"));
    // Typing 300 in the decimal field fills the hex field with 012C (300 = 0x12C). Return then
    // writes it.
    EXPECT_EQ(find<QLineEdit>("ChangeData")->text(), QStringLiteral("012C"));
    QTest::keyClick(dec, Qt::Key_Return);
    ASSERT_FALSE(dialogs_.shown.empty());
    // The success message, "指定数据修改成功！", must have been shown.
    EXPECT_EQ(dialogs_.shown.back().text, QStringLiteral("指定数据修改成功！"));
    ASSERT_TRUE(waitUntil(
        [&] { return find<QLabel>("NowDataDec_lab")->text() == QStringLiteral("300"); }, 20000));
    EXPECT_EQ(find<QLabel>("NowData_lab")->text(), QStringLiteral("0x012C"));
    screenshot(main_.get(), "debug-main");

    // Closing saves the settings: only the monitor list and the selected row are new.
    const int selected = page.selectedRow();
    // Any question asked while closing is answered Yes.
    dialogs_.defaultAnswer = true;
    main_->close();
    const IniFile after(ctx_.folders.configIniPath());
    // Every key that changed must belong to the monitor list or be the selected debug row.
    for (const QString& key : changedKeys(before_, after)) {
        EXPECT_TRUE(key.startsWith(QStringLiteral("RealMoniReg/"), Qt::CaseInsensitive) ||
                    key.startsWith(QStringLiteral("Systemset/DebugRegSel="), Qt::CaseInsensitive))
            << key.toStdString();
    }
    EXPECT_EQ(after.readInt(QStringLiteral("Systemset"), QStringLiteral("DebugRegSel"), -1),
              selected);
    EXPECT_EQ(after.readInt(QStringLiteral("RealMoniReg"), QStringLiteral("Number"), -1), 21);
    // Each monitor entry is stored as address|name|type; the last one, 21, is stored empty.
    EXPECT_EQ(after.readString(QStringLiteral("RealMoniReg"), QStringLiteral("1")),
              QStringLiteral("0x6F34|iqTorqueGain|_IQ"));
    EXPECT_EQ(after.readString(QStringLiteral("RealMoniReg"), QStringLiteral("21")),
              QStringLiteral("||"));
}

}  // namespace
}  // namespace tevra
