// The write record in a session with the simulated drive program: the writes of a page,
// a failed one, and the viewer with its filter by drive. Saves a screenshot of the viewer
// when TEVRA_SCREENSHOT_DIR is set.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

#include "TestSupport.h"
#include "WidgetApp.h"
#include "description/ProtectedTextFile.h"
#include "link/WriteRecord.h"
#include "parameters/IplcPage.h"
#include "parameters/TframLPCM.h"
#include "shell/AppContext.h"
#include "shell/DemoDrive.h"
#include "shell/ProgramMain.h"
#include "shell/QtUserDialogs.h"
#include "shell/StartupCheck.h"
#include "shell/TframConnect.h"
#include "shell/TfrmDriveWrites.h"
#include "shell/TfrmMain.h"
#include "shell/TipMessages.h"

namespace tevra {
namespace {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class WriteRecordSession : public ::testing::Test {
  protected:
    void SetUp() override {
        test::widgetApp();
        if (!QFileInfo(DemoDrive::programPath(test::programDir())).isExecutable()) {
            GTEST_SKIP() << "the simulated drive program is not built";
        }
        const QDir from(test::programDir());
        for (const QString& sub : {QStringLiteral("System"), QStringLiteral("Source")}) {
            QDir(program_.path()).mkpath(sub);
            for (const QString& name : QDir(from.filePath(sub)).entryList(QDir::Files)) {
                QFile::copy(from.filePath(sub + u'/' + name), program_.file(sub + u'/' + name));
            }
        }
        QFile::copy(from.filePath(QStringLiteral("DriType.dat")),
                    program_.file(QStringLiteral("DriType.dat")));
        const QString config = program_.file(QStringLiteral("Config.ini"));
        ASSERT_TRUE(
            QFile::copy(test::sourceDir() + QStringLiteral("/demo/program/Config.ini"), config));
        QFile(config).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QString error;
        ASSERT_TRUE(drive_.start(test::programDir(), 1, 115200, &error)) << error.toStdString();
        ctx_.folders = ProgramFolders(program_.path(), program_.path());
        ASSERT_TRUE(
            RunStartupCheck(ctx_.folders, [&](const QString& relative, const QString& plain) {
                return ExtractProtectedFile(ctx_.folders, relative, plain).ok();
            }).ok());
        ctx_.config = IniFile(ctx_.folders.configIniPath());
        dialogs_.setNonBlocking(true);
        ctx_.dialogs = &dialogs_;
        SetUpDriveLink(ctx_);
        main_ = CreateWindows(ctx_, nullptr);
        main_->ApplyLateSettings();
        main_->resize(1180, 760);
        main_->show();
    }
    void TearDown() override {
        closeBoxes();
        main_.reset();
        drive_.stop();
    }
    void closeBoxes() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(w) && w->isVisible()) {
                w->close();
            }
        }
    }
    std::vector<QString> press(QWidget* in, const char* name) {
        auto* button = in->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(button, nullptr) << name;
        if (!button) {
            return {};
        }
        const size_t seen = dialogs_.shown.size();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        std::vector<QString> out;
        for (size_t i = seen; i < dialogs_.shown.size(); ++i) {
            out.push_back(dialogs_.shown[i].text);
        }
        closeBoxes();
        return out;
    }

    test::ScratchDir program_;
    DemoDrive drive_;
    AppContext ctx_;
    QtUserDialogs dialogs_;
    std::unique_ptr<TfrmMain> main_;
};

TEST_F(WriteRecordSession, ViewerListsEveryWriteWithItsOutcomeAndFiltersByDrive) {
    ASSERT_TRUE(main_->btnLPCMClick());
    TframConnect* connect = main_->framConnect();
    connect->addPortItem(drive_.devicePath());
    connect->selectPort(drive_.devicePath());
    connect->LinkBut()->click();
    ASSERT_TRUE(ctx_.link->isConnected());
    const QString serial = connect->findChild<QLabel*>(QStringLiteral("ProSeriNoLab"))->text();
    const QString info = connect->findChild<QLabel*>(QStringLiteral("DriInfNumLab"))->text();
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

    const QString dir = qEnvironmentVariable("TEVRA_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        drives->setCurrentIndex(0);
        QDir().mkpath(dir);
        QCoreApplication::processEvents();
        viewer->grab().save(dir + QStringLiteral("/drive-writes.png"));
    }
}

}  // namespace
}  // namespace tevra
