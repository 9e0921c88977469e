// The serial port's time-out rules and device handling, on a pseudo-terminal whose
// master side the test drives itself.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "TestSupport.h"
#include "link/SerialDevices.h"
#include "link/TermiosBaud.h"
#include "link/TermiosSerialPort.h"

namespace tevra {
namespace {

using namespace std::chrono_literals;

// A pseudo-terminal: the test writes on the master what the port receives.
class Peer {
  public:
    // Opens the master side without making it a controlling terminal; grantpt and unlockpt must
    // run before the slave path from ptsname can be opened, and that path is what the port under
    // test opens.
    Peer() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
        name_ = QString::fromLocal8Bit(ptsname(master_));
    }
    // A hung-up peer has master_ at -1, so the descriptor is closed only once.
    ~Peer() {
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    QString device() const { return name_; }
    int fd() const { return master_; }
    // ASSERT_EQ in a void helper fails the test and returns from send only, so a short write to
    // the master stops the send but not the test body.
    void send(const QByteArray& bytes) {
        ASSERT_EQ(::write(master_, bytes.constData(), static_cast<size_t>(bytes.size())),
                  bytes.size());
    }
    // Returns the first bytes the master gets back. Whenever a read yields nothing it pauses 1 ms
    // and tries again, for at most 100 tries; an empty result means nothing came.
    QByteArray receive() {
        char buf[256];
        QByteArray got;
        for (int i = 0; i < 100 && got.isEmpty(); ++i) {
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0) {
                got.append(buf, n);
            } else {
                std::this_thread::sleep_for(1ms);
            }
        }
        return got;
    }
    // Closing the master hangs up the slave side that the port holds open; clearing master_ keeps
    // the destructor from closing it a second time.
    void hangUp() {
        ::close(master_);
        master_ = -1;
    }

  private:
    int master_ = -1;
    QString name_;
};

// Sets only the three read fields; the write fields keep the defaults that SettingsAndClosedPort
// checks.
SerialTimeouts readTimeouts(int interval, int multiplier, int constant) {
    SerialTimeouts t;
    t.readInterval = interval;
    t.readTotalMultiplier = multiplier;
    t.readTotalConstant = constant;
    return t;
}

// The 5000 ms total is far off, so the read can only have returned because it counted the 4 bytes
// asked for, which leaves "ef" queued.
TEST(SerialPort, ReadEndsAtTheCountAskedFor) {
    Peer peer;
    TermiosSerialPort port;
    ASSERT_TRUE(port.open(peer.device(), 115200));
    ASSERT_TRUE(port.setTimeouts(readTimeouts(20, 0, 5000)));
    peer.send("abcdef");
    uint8_t buf[8] = {};
    EXPECT_EQ(port.read(buf, 4), 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), 4), "abcd");
    EXPECT_EQ(port.read(buf, 2), 2) << "the rest stays for the next read";
}

// With a 10000 ms total, only the 30 ms interval can end the first read after "ab", while "cd" is
// still 300 ms away.
TEST(SerialPort, ReadEndsWhenTheLineIsQuietForMoreThanTheInterval) {
    Peer peer;
    TermiosSerialPort port;
    ASSERT_TRUE(port.open(peer.device(), 115200));
    ASSERT_TRUE(port.setTimeouts(readTimeouts(30, 0, 10000)));
    std::thread sender([&] {
        peer.send("ab");
        std::this_thread::sleep_for(300ms);  // far beyond the interval
        peer.send("cd");
    });
    uint8_t buf[8] = {};
    const int got = port.read(buf, 4);
    sender.join();
    EXPECT_EQ(got, 2) << "the gap after the first bytes ends the read";

    // Gaps shorter than the interval keep the read going.
    ASSERT_TRUE(port.purge());
    ASSERT_TRUE(port.setTimeouts(readTimeouts(1000, 0, 10000)));
    // The purge above dropped the "cd" that came in during the first read's wait. This read
    // therefore counts only "1" to "4", sent 20 ms apart against a 1000 ms interval.
    std::thread slow([&] {
        for (const char* part : {"1", "2", "3", "4"}) {
            peer.send(part);
            std::this_thread::sleep_for(20ms);
        }
    });
    EXPECT_EQ(port.read(buf, 4), 4);
    slow.join();
}

TEST(SerialPort, ReadEndsAtTheTotalTimeout) {
    Peer peer;
    TermiosSerialPort port;
    ASSERT_TRUE(port.open(peer.device(), 115200));
    // A byte every 10 ms never trips the interval, but the total (60 ms) ends the read.
    ASSERT_TRUE(port.setTimeouts(readTimeouts(500, 0, 60)));
    // Stops the sender as soon as the read has returned, so the join does not wait out all 100
    // sends.
    std::atomic<bool> done{false};
    std::thread sender([&] {
        for (int i = 0; i < 100 && !done; ++i) {
            peer.send("x");
            std::this_thread::sleep_for(10ms);
        }
    });
    uint8_t buf[100] = {};
    const int got = port.read(buf, 100);
    done = true;
    sender.join();
    // At one byte per 10 ms, a 60 ms total allows only a handful of bytes. The bounds are loose so
    // that scheduling delays cannot fail the test, yet 100 bytes would mean the total never
    // applied.
    EXPECT_GE(got, 1);
    EXPECT_LT(got, 100);

    // Nothing at all: the read gives up with 0 bytes.
    ASSERT_TRUE(port.purge());
    // No byte is sent after the purge, so only the short total can end this read.
    ASSERT_TRUE(port.setTimeouts(readTimeouts(20, 1, 10)));
    EXPECT_EQ(port.read(buf, 4), 0);
}

// All-zero timeouts make a read return at once with what is buffered: 0 bytes before anything is
// sent, and 2 after the 50 ms pause lets "ab" cross the pseudo-terminal.
TEST(SerialPort, ZeroTotalReturnsWhatIsAlreadyThere) {
    Peer peer;
    TermiosSerialPort port;
    ASSERT_TRUE(port.open(peer.device(), 115200));
    ASSERT_TRUE(port.setTimeouts(readTimeouts(0, 0, 0)));
    uint8_t buf[8] = {};
    EXPECT_EQ(port.read(buf, 4), 0);
    peer.send("ab");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(port.read(buf, 4), 2);
}

TEST(SerialPort, PurgeDiscardsReceivedBytes) {
    Peer peer;
    TermiosSerialPort port;
    ASSERT_TRUE(port.open(peer.device(), 115200));
    ASSERT_TRUE(port.setTimeouts(readTimeouts(20, 1, 20)));
    peer.send("stale");
    // The pause lets "stale" reach the port before the purge; without it the purge could run first
    // and the read would get "sta" instead of "new".
    std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(port.purge());
    peer.send("new");
    uint8_t buf[8] = {};
    ASSERT_EQ(port.read(buf, 3), 3);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), 3), "new");
}

// Settling throws away what arrives until the line has been quiet for the time asked; a
// line that never falls quiet is given up after the limit.
TEST(SerialPort, SettleWaitsForAQuietLine) {
    Peer peer;
    TermiosSerialPort port;
    ASSERT_TRUE(port.open(peer.device(), 115200));
    EXPECT_TRUE(port.unsettled()) << "a port just opened";
    ASSERT_TRUE(port.setTimeouts(readTimeouts(20, 0, 50)));
    std::thread late([&] {
        for (const char* part : {"la", "te", " reply"}) {
            std::this_thread::sleep_for(30ms);
            peer.send(part);
        }
    });
    const auto t0 = std::chrono::steady_clock::now();
    // The parts arrive at about 30, 60 and 90 ms, 2 + 2 + 6 = 10 bytes in all, and each gap is
    // under the 60 ms of quiet asked for; settle returns that count of discarded bytes.
    EXPECT_EQ(port.settle(60, 2000), 10);
    const auto took = std::chrono::steady_clock::now() - t0;
    late.join();
    EXPECT_GE(took, 90ms + 60ms) << "the last byte came after 90 ms, then 60 ms of quiet";
    EXPECT_FALSE(port.unsettled());
    uint8_t buf[8] = {};
    EXPECT_EQ(port.read(buf, 4), 0) << "nothing of the late reply is left";

    // A byte every 5 ms never leaves 60 ms of quiet, so the second settle runs to its 200 ms limit
    // and still reports the bytes it discarded.
    std::atomic<bool> chatter{true};
    std::thread noisy([&] {
        while (chatter) {
            peer.send("x");
            std::this_thread::sleep_for(5ms);
        }
    });
    const auto t1 = std::chrono::steady_clock::now();
    EXPECT_GT(port.settle(60, 200), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - t1, 200ms);
    chatter = false;
    noisy.join();

    // settle(0, 0) clears the flag that markUnsettled set before the rate change, so the unsettled
    // state seen afterwards can only come from switching to 9600.
    port.markUnsettled();
    EXPECT_TRUE(port.unsettled());
    ASSERT_TRUE(port.setBaudRate(115200));
    port.settle(0, 0);
    ASSERT_TRUE(port.setBaudRate(9600));
    EXPECT_TRUE(port.unsettled()) << "a new rate";
}

TEST(SerialPort, WriteReachesThePeer) {
    Peer peer;
    TermiosSerialPort port;
    ASSERT_TRUE(port.open(peer.device(), 115200));
    const uint8_t frame[] = {0xAA, 0x08, 0x01, 0x10, 0x01, 0x00, 0x00, 0x3C};
    EXPECT_EQ(port.write(frame, 8), 8);
    EXPECT_EQ(peer.receive(), QByteArray(reinterpret_cast<const char*>(frame), 8))
        << "raw: no byte translated";
}

TEST(SerialPort, HangUpEndsAReadAtOnce) {
    auto peer = std::make_unique<Peer>();
    TermiosSerialPort port;
    ASSERT_TRUE(port.open(peer->device(), 115200));
    ASSERT_TRUE(port.setTimeouts(readTimeouts(20, 0, 600000)));
    // The hang-up happens before the read starts, so the read meets a line that is already hung
    // up.
    peer->hangUp();
    uint8_t buf[4] = {};
    EXPECT_EQ(port.read(buf, 4), 0);  // would wait ten minutes if a hang-up were ignored
}

TEST(SerialPort, AnyBaudRateReachesTheLine) {
    Peer peer;
    TermiosSerialPort port;
    // Besides a common rate, the list holds 56000, 128000 and 2457600, which have no classic Bxxx
    // constant. Each rate is read back from the master fd, which shares the terminal settings with
    // the port's side.
    for (int baud : {9600, 56000, 128000, 2457600}) {
        ASSERT_TRUE(port.open(peer.device(), baud)) << baud;
        EXPECT_EQ(termios2::speed(peer.fd()), baud);
        port.close();
    }
    ASSERT_TRUE(port.open(peer.device(), 9600));
    ASSERT_TRUE(port.setBaudRate(115200));
    EXPECT_EQ(termios2::speed(peer.fd()), 115200);
    EXPECT_EQ(port.baudRate(), 115200);
    // A rate of 0 is refused.
    EXPECT_FALSE(port.setBaudRate(0));
}

// On a port never opened, purge fails and read and write move no bytes. Timeouts can still be set:
// a negative value is refused, while 7 is stored.
TEST(SerialPort, SettingsAndClosedPort) {
    TermiosSerialPort port;
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.purge());
    uint8_t b = 0;
    EXPECT_EQ(port.write(&b, 1), 0);
    EXPECT_EQ(port.read(&b, 1), 0);
    SerialTimeouts t;
    EXPECT_EQ(port.timeouts(), t) << "all five are 20 ms at first";
    t.writeTotalConstant = -1;
    EXPECT_FALSE(port.setTimeouts(t));
    t.writeTotalConstant = 7;
    EXPECT_TRUE(port.setTimeouts(t));
    EXPECT_EQ(port.timeouts().writeTotalConstant, 7);
}

TEST(SerialDevices, OpenFailuresNameTheDeviceAndTheCause) {
    QString error;
    TermiosSerialPort port;
    // The failure text must name the path that could not be opened.
    EXPECT_FALSE(port.open(QStringLiteral("/dev/tevra-no-such-port"), 9600, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/dev/tevra-no-such-port")));
    // /dev/null opens but is not a terminal, so it is refused with the text checked next.
    EXPECT_FALSE(serialDeviceOpens(QStringLiteral("/dev/null"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("不是串口"))) << error.toStdString();
    // A name of spaces only is refused even without an error string to fill.
    EXPECT_FALSE(serialDeviceOpens(QStringLiteral("  ")));

    // The permission text names the group the user lacks.
    test::ScratchDir dir;
    const QString dev = dir.file(QStringLiteral("ttyFAKE"));
    dir.write(QStringLiteral("ttyFAKE"), "x");
    // The text is built from the path and the errno alone, here EACCES for the scratch file, and
    // must include the path and the expected permission wording.
    const QString text = serialOpenErrorText(dev, EACCES);
    EXPECT_TRUE(text.contains(dev));
    EXPECT_TRUE(text.contains(QStringLiteral("权限")));

    Peer peer;
    EXPECT_TRUE(serialDeviceOpens(peer.device()));
    // A bare name is placed under /dev, while an absolute path is left as given.
    EXPECT_EQ(serialDevicePath(QStringLiteral("ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(serialDevicePath(QStringLiteral("/tmp/drive")), QStringLiteral("/tmp/drive"));
}

// Builds a fake tty class directory. An entry counts only if it has a device subdirectory and,
// when it has a type file, a type other than 0, so ttyS1, tty1, ptmx and console drop out.
TEST(SerialDevices, ListsHardwarePortsOnly) {
    test::ScratchDir sys;
    auto makeTty = [&](const QString& name, bool device, const QByteArray& type) {
        QDir(sys.path()).mkpath(name);
        if (device) {
            QDir(sys.path()).mkpath(name + QStringLiteral("/device"));
        }
        if (!type.isNull()) {
            sys.write(name + QStringLiteral("/type"), type);
        }
    };
    makeTty(QStringLiteral("ttyS0"), true, "4\n");
    makeTty(QStringLiteral("ttyS1"), true, "0\n");  // no UART fitted
    makeTty(QStringLiteral("ttyS10"), true, "4\n");
    makeTty(QStringLiteral("ttyS2"), true, "4\n");
    makeTty(QStringLiteral("ttyUSB0"), true, QByteArray());
    makeTty(QStringLiteral("ttyACM0"), true, QByteArray());
    makeTty(QStringLiteral("tty1"), false, QByteArray());
    makeTty(QStringLiteral("ptmx"), false, QByteArray());
    makeTty(QStringLiteral("console"), false, QByteArray());
    // Results come back as /dev paths ordered by name, with numbers compared as numbers, so ttyS2
    // comes before ttyS10.
    EXPECT_EQ(listSerialDevices(sys.path()),
              QStringList({QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyS0"),
                           QStringLiteral("/dev/ttyS2"), QStringLiteral("/dev/ttyS10"),
                           QStringLiteral("/dev/ttyUSB0")}));
}

}  // namespace
}  // namespace tevra
