// The simulated drive's frame log and its encoder command.

#include <gtest/gtest.h>

#include <QStringList>

#include <mutex>

#include "SimCommands.h"
#include "SimDriveFixture.h"
#include "SimulatedDrive.h"
#include "TestSupport.h"

namespace tevra::sim {
namespace {

// Collects every frame-log line. lines_ is touched only under mutex_, both in the callback and in
// lines(), which returns a copy taken under the lock.
class FrameLogTest : public test::SimDriveTest {
  protected:
    void SetUp() override {
        // Base SetUp runs first so drive() exists before the callback is installed.
        test::SimDriveTest::SetUp();
        drive().setFrameLog([this](const QString& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_ << line;
        });
    }
    QStringList lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

  private:
    std::mutex mutex_;
    QStringList lines_;
};

TEST_F(FrameLogTest, EachRequestWithCommandAddressValueAndReply) {
    drive().setRam(0x10, 0x1234);
    drive().setRam32(0x6FC4, 0x00050003);
    // One busy reply for command 0x1B: the first eeprom write is answered busy and the link tries
    // again, giving two log lines.
    drive().addFault({FaultKind::BusyReply, 0x1B, 1, 0});
    uint16_t w = 0;
    uint32_t d = 0;
    ASSERT_TRUE(link().ReadWord(0x10, w));
    ASSERT_TRUE(link().ReadDWord(0x6FC4, d));
    ASSERT_TRUE(link().WriteEepromWord(0x1590, 300));  // busy once, then written
    ASSERT_TRUE(link().SendControlCode(0x51));
    QString text;
    ASSERT_TRUE(link().ReadInfoString(3, text));
    // One request with command 0x10 gets no reply, so this read fails and is logged as silenced.
    drive().addFault({FaultKind::NoReply, 0x10, 1, 0});
    EXPECT_FALSE(link().ReadWord(0x11, w));

    const QStringList log = lines();
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("10 ReadWord         0010"), QStringLiteral("-> 4660 (0x1234)")},
        {QStringLiteral("16 ReadDWord        6FC4"), QStringLiteral("-> 327683 (0x00050003)")},
        {QStringLiteral("1B WriteEepromWord  1590  = 300"),
         QStringLiteral("-> 30874 (0x789A) busy")},
        {QStringLiteral("1B WriteEepromWord  1590  = 300"), QStringLiteral("-> 300 (0x012C)")},
        {QStringLiteral("51 Control          code 51"), QStringLiteral("-> ack 51")},
        {QStringLiteral("30 ReadInfoString   code 3"), QStringLiteral("-> \"TVD-A04\"")},
        {QStringLiteral("10 ReadWord         0011"), QStringLiteral("-> (no reply) silenced")},
    };
    // At least, not exactly: lines after the expected ones are allowed.
    ASSERT_GE(log.size(), static_cast<qsizetype>(expected.size())) << log.join('\n').toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        const QString& line = log.at(static_cast<qsizetype>(i));
        // The request part is matched with contains because the time comes before it; the reply
        // part must end the line.
        EXPECT_TRUE(line.contains(expected[i].first) && line.endsWith(expected[i].second))
            << line.toStdString();
        // The time since start comes first, in seconds with microseconds.
        EXPECT_TRUE(line.trimmed().section(' ', 0, 0).contains('.')) << line.toStdString();
    }
}

TEST(EncoderCommand, ShowsAndChangesTheEncodersOwnCopy) {
    SimulatedDrive drive;
    // Parameter numbers mapped to values, given to the encoder's copies.
    drive.setEncoderParameters({{0x190, 2}, {0x195, 105}, {0x1A0, 0x203}});
    SimCommands c(drive);
    // The parameter number is read as hex and the value as decimal.
    EXPECT_TRUE(c.execute("encoder 195 77").startsWith("encoder Pr195 = 77"));
    EXPECT_EQ(drive.encoderWorking().value(0x195), 77);
    EXPECT_EQ(drive.encoderStored().value(0x195), 77);
    EXPECT_EQ(drive.ram(0x195), 105) << "RAM changes only with control code 50";
    const QStringList table = c.execute("encoder").split('\n');
    // One header line and one row per parameter, so Pr195 is at index 2.
    ASSERT_EQ(table.size(), 4);
    // The row shows RAM still at 105 and both encoder copies at 77.
    EXPECT_EQ(table.at(2).simplified(), QStringLiteral("195 105 77 77"));
    // 1FF was never given to the encoder, 70000 does not fit a word, and "log" is rejected too.
    EXPECT_TRUE(c.execute("encoder 1FF 1").startsWith("error:")) << "not an encoder parameter";
    EXPECT_TRUE(c.execute("encoder 190 70000").startsWith("error:"));
    EXPECT_TRUE(c.execute("log").startsWith("error:"));
}

}  // namespace
}  // namespace tevra::sim
