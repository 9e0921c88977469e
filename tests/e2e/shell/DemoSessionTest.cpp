#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>

#include "SessionFixture.h"
#include "parameters/ParameterColours.h"
#include "parameters/TframParameter.h"
#include "shell/LampShape.h"
#include "shell/PollingScheduler.h"
#include "shell/TipMessages.h"

namespace tevra {
namespace {

QMessageBox* findMessageBox(const QString& text) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->isVisible() && box->text() == text) {
            return box;
        }
    }
    return nullptr;
}

// The tool on a copy of the build's program folder, beside tevra-drive-sim running as a
// process on a pseudo-terminal, as the demo mode runs them.
class DemoSession : public test::SessionTest {
  protected:
    QStringList driveArguments() const override { return {QStringLiteral("--no-pace")}; }
};

TEST_F(DemoSession, ConnectLoseTheDriveAndReconnect) {
    ASSERT_NO_FATAL_FAILURE(openWindows(Role::User));
    ctx_.link->commErrMax = 2;

    TframConnect* page = main_->framConnect();
    page->setStationIndex(1);
    ASSERT_NO_FATAL_FAILURE(connect());
    EXPECT_EQ(page->LinkBut()->text(), QStringLiteral(u"断 开"));
    auto* version = page->findChild<QLabel*>(QStringLiteral("SoftVerLab"));
    EXPECT_TRUE(version->isEnabled());
    EXPECT_NE(version->text(), QStringLiteral(u"未知"));
    EXPECT_NE(version->text(), QStringLiteral(u"获取失败！"));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("MachineIdLab"))->text(),
              QStringLiteral(u"01号"));
    EXPECT_EQ(ctx_.config.readString("ComSet", "Port"), drive_.devicePath());

    // The scheduler keeps the link up and blinks the lamp.
    EXPECT_TRUE(waitUntil([&] { return main_->scheduler().BlinkCount > 60; }, 20000));
    EXPECT_TRUE(ctx_.link->isConnected());
    EXPECT_EQ(ctx_.link->LinkFailureCount.load(), 0);
    // The parameter page shows what it read: the demo drive's servo is on.
    auto lamp = [&](const QString& name) {
        return main_->framParameter()->findChild<LampShape*>(name)->color();
    };
    const QColor notKnown = LampQColor(LampColour::Idle);
    EXPECT_EQ(lamp(QStringLiteral("shpServoStus")), LampShape::lime());
    EXPECT_NE(lamp(QStringLiteral("shpPulse")), notKnown);
    EXPECT_NE(lamp(QStringLiteral("Y0Shape")), notKnown);

    // The drive stops answering: after edtCommErrMax + 1 failed probes the link is given up
    // and message 14 says so.
    drive_.sendCommand(QStringLiteral("silence on"));
    ASSERT_TRUE(waitUntil([&] { return !ctx_.link->isConnected(); }, 20000));
    EXPECT_EQ(ctx_.link->LinkFailureCount.load(), 3);
    EXPECT_FALSE(main_->scheduler().timerEnabled());
    EXPECT_EQ(page->LinkBut()->text(), QStringLiteral(u"连 接"));
    EXPECT_EQ(main_->shpConnet()->color(), LampShape::grey());
    QMessageBox* box = findMessageBox(TipMessages()[14]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral(u"错误"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    box->close();
    // Nothing read from a drive that is gone is shown as if it were still true: the lamps
    // look as they did before the first connect.
    for (const char* name : {"shpServoStus", "shpPulse", "shpDirect", "X1Shape", "Y0Shape"}) {
        EXPECT_EQ(lamp(QString::fromLatin1(name)), notKnown) << name;
    }
    // The identity stays as it was read.
    EXPECT_NE(version->text(), QStringLiteral(u"未知"));

    // The drive answers again: connect, then disconnect with the button.
    drive_.sendCommand(QStringLiteral("silence off"));
    page->LinkBut()->click();
    ASSERT_TRUE(ctx_.link->isConnected());
    EXPECT_TRUE(main_->scheduler().timerEnabled());
    page->LinkBut()->click();
    EXPECT_FALSE(ctx_.link->isConnected());
    EXPECT_FALSE(ctx_.link->port().isOpen());
    EXPECT_EQ(page->LinkBut()->text(), QStringLiteral(u"连 接"));

    // Connected again, and the drive program stops: the same as a drive that went silent.
    page->LinkBut()->click();
    ASSERT_TRUE(ctx_.link->isConnected());
    EXPECT_TRUE(waitUntil([&] { return lamp(QStringLiteral("shpServoStus")) == LampShape::lime(); },
                          20000));
    drive_.stop();
    ASSERT_TRUE(waitUntil([&] { return !ctx_.link->isConnected(); }, 20000));
    box = findMessageBox(TipMessages()[14]);
    ASSERT_NE(box, nullptr);
    box->close();
    for (const char* name : {"shpServoStus", "shpPulse", "shpDirect", "X1Shape", "Y0Shape"}) {
        EXPECT_EQ(lamp(QString::fromLatin1(name)), notKnown) << name;
    }
    EXPECT_EQ(main_->shpConnet()->color(), LampShape::grey());
    screenshot(main_.get(), "lamps-after-drive-stopped");

    // Closing saves the station with the other settings.
    main_->close();
    EXPECT_EQ(IniFile(ctx_.folders.configIniPath()).readInt("framConnect", "MachNoCom", -1), 1);
    main_.reset();
}

}  // namespace
}  // namespace tevra
