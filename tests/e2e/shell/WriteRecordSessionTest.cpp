// The write record in a session with the simulated drive program: the writes of a page,
// a failed one, and the viewer with its filter by drive. Saves a screenshot of the viewer
// when TEVRA_SCREENSHOT_DIR is set.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include "SessionFixture.h"
#include "link/WriteRecord.h"
#include "parameters/IplcPage.h"
#include "parameters/TframLPCM.h"
#include "shell/TfrmDriveWrites.h"
#include "shell/TipMessages.h"

namespace tevra {
namespace {

class WriteRecordSession : public test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(openWindows(Role::User, QSize(1180, 760)));
    }
};

TEST_F(WriteRecordSession, ViewerListsEveryWriteWithItsOutcomeAndFiltersByDrive) {
    ASSERT_TRUE(main_->btnLPCMClick());
    ASSERT_NO_FATAL_FAILURE(connect());
    TframConnect* connection = main_->framConnect();
    const QString serial = connection->findChild<QLabel*>(QStringLiteral("ProSeriNoLab"))->text();
    const QString info = connection->findChild<QLabel*>(QStringLiteral("DriInfNumLab"))->text();
    ASSERT_EQ(serial.size(), 8) << serial.toStdString();

    TframLPCM* page = main_->framLPCM();
    IplcPage& iplc = page->page();
    ASSERT_TRUE(waitUntil([&] {
        return !iplc.IplcRefreshRequested && !iplc.IplcControlWordRefreshPending &&
               !iplc.IplcOriginRefreshPending;
    }));
    closeBoxes();
    page->findChild<QListWidget*>(QStringLiteral("lbLPCMTitle"))->setCurrentRow(1);
    // The control word into RAM: one write.
    EXPECT_EQ(press(page, "btnSetSectLPCMCtrlWord"), std::vector<QString>{TipMessages()[23]});
    // The origin group with the drive silent to the next RAM write: a failed write.
    drive_.sendCommand(QStringLiteral("silence 1 11"));
    // The page reports the failed word and sends nothing after it.
    EXPECT_EQ(press(page, "btnSetFindORG").size(), 1u);

    main_->findChild<QAction*>(QStringLiteral("pmiDriveWrites"))->trigger();
    auto* viewer = main_->findChild<TfrmDriveWrites*>(QStringLiteral("frmDriveWrites"));
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->isVisible());
    const auto& rows = viewer->model().entries();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].transaction, QStringLiteral("WriteWord"));
    EXPECT_EQ(rows[0].address, QStringLiteral("C8"));
    EXPECT_EQ(rows[0].outcome, QStringLiteral(u"成功"));
    // The silenced write, the first of the origin group.
    EXPECT_EQ(rows[1].outcome, QStringLiteral(u"失败 (ErrorCount 4)"));
    const size_t session = rows.size();
    EXPECT_EQ(session, 2u);
    for (const WriteRecordEntry& e : rows) {
        EXPECT_EQ(e.requester, QStringLiteral(u"iPLC页"));
        EXPECT_EQ(e.serialNumber, serial);
        EXPECT_EQ(e.informationNumber, info);
    }

    // Another drive's writes in the same record: the filter keeps one drive.
    WriteRecord(DriveWritesLogPath(ctx_.folders))
        .append({"2026-12-12 08:00:00.000", "TVD-B 2", "0BADCAFE", "tevra-cli write", "WriteWord",
                 "10", "5", QStringLiteral(u"成功")});
    viewer->findChild<QPushButton*>(QStringLiteral("btnRefresh"))->click();
    auto* drives = viewer->findChild<QComboBox*>(QStringLiteral("cbxDrive"));
    ASSERT_EQ(drives->count(), 3);  // every drive, this one, the other
    EXPECT_EQ(viewer->model().entries().size(), session + 1);
    drives->setCurrentIndex(drives->findData(QStringLiteral("0BADCAFE")));
    ASSERT_EQ(viewer->model().entries().size(), 1u);
    EXPECT_EQ(viewer->model().entries()[0].requester, QStringLiteral("tevra-cli write"));
    drives->setCurrentIndex(drives->findData(serial));
    EXPECT_EQ(viewer->model().entries().size(), session);
    EXPECT_EQ(viewer->findChild<QLabel*>(QStringLiteral("labCount"))->text(),
              QStringLiteral(u"共 %1 次写入，失败 1 次").arg(session));

    drives->setCurrentIndex(0);
    screenshot(viewer, "drive-writes");
}

}  // namespace
}  // namespace tevra
