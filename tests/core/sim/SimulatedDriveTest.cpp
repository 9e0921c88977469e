// The simulated drive's own behaviour: the demo model it takes from a program folder, its
// text commands, computed signals and paced streams.

#include <gtest/gtest.h>

#include <QDir>

#include "DemoSignals.h"
#include "DriveModel.h"
#include "SimCommands.h"
#include "SimDriveFixture.h"
#include "SimulatedDrive.h"
#include "TestSupport.h"
#include "link/CommunicationProtocol.h"

namespace tevra::sim {
namespace {

// The TVD-A08 description loads with no warnings and 315 parameter defaults; applying it writes
// each one into RAM and into three parameter images.
TEST(DriveModel, DemoDescriptionFillsRamAndAllThreeImages) {
    const ProgramFolders folders(test::programDir(), QDir::tempPath());
    QString error;
    const auto model = loadDriveModel(folders, QStringLiteral("TVD-A08"), &error);
    ASSERT_TRUE(model) << error.toStdString();
    EXPECT_TRUE(model->warnings.isEmpty()) << model->warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(model->name, QStringLiteral("TVD-A08"));
    EXPECT_EQ(model->parameters.size(), 315);
    EXPECT_EQ(model->registers.value(QStringLiteral("ulErrStu1")), 0x6FC4);
    EXPECT_EQ(model->alarmRegisters.ErrStuReg3, 0x6FC8);
    EXPECT_EQ(model->encoderParameters.value(0x190), 2);

    SimulatedDrive drive;
    applyDriveModel(drive, *model);
    for (const ParameterDefault& p : model->parameters) {
        const uint32_t ram = p.wide ? drive.ram32(p.number) : drive.ram(p.number);
        // Narrow parameters keep only the low 16 bits of their default; wide ones are compared as
        // 32-bit.
        const uint32_t expected = p.wide ? p.value : (p.value & 0xFFFF);
        ASSERT_EQ(ram, expected) << "Pr" << std::hex << p.number;
        for (int image = 0; image < 3; ++image) {
            ASSERT_EQ(drive.parameterImage(image, p.number, p.wide), expected)
                << "Pr" << std::hex << p.number << " image " << image;
        }
    }
    EXPECT_EQ(drive.ram(0x07), 450) << "TVD-A08 rated current";
    EXPECT_EQ(drive.infoString(3), QStringLiteral("TVD-A08"));
    EXPECT_EQ(drive.eepromWord(0x522), 0x2046);
    EXPECT_EQ(drive.encoderWorking().value(SimulatedDrive::kEncoderVersionPr), 0x0203);
    // setAlarm returns true when a status register holds the alarm; alarm 66 leaves 2 in
    // ErrStuReg3.
    EXPECT_TRUE(drive.setAlarm(66, true));
    EXPECT_EQ(drive.ram32(0x6FC8), 2u);
}

TEST(DemoSignals, RegistersCarryTheDocumentedSignals) {
    SimulatedDrive drive;
    bindDemoSignals(drive, {});
    const auto regs = demoRegisterAddresses();
    // word reads a register at sample n; dword joins two words, low word first.
    auto word = [&](const char* name, uint64_t n) {
        return drive.sampleWord(regs.value(QLatin1String(name)), n);
    };
    auto dword = [&](const char* name, uint64_t n) {
        const uint16_t a = regs.value(QLatin1String(name));
        return drive.sampleWord(a, n) | (static_cast<uint32_t>(drive.sampleWord(a + 1, n)) << 16);
    };
    struct Case {
        const char* name;
        uint64_t n;
        uint32_t raw;
    };
    // The square wave changes sign by sample 50, and the speed does so between samples 250 and
    // 1250.
    const Case cases[] = {
        {"uTestRamp", 1234, 1234},  // one step per sample, 0 .. 65535
        {"iTestSquare", 0, 1000},
        {"iTestSquare", 50, static_cast<uint16_t>(-1000)},
        {"uInputStus", 0, 3},
        {"uInputStus", 500, 1},
        {"iMotoSpRpm", 250, 3000},  // cruising after an eighth of the period
        {"iMotoSpRpm", 1250, static_cast<uint16_t>(-3000)},
        {"iEncMulti", 7, 12},
        {"uOutputStus", 7, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(word(c.name, c.n), c.raw) << c.name << " at " << c.n;
    }
    EXPECT_EQ(dword("fElecAngle", 3), 0x42B40000u);
    EXPECT_EQ(dword("ulRunTime", 3), 360000u);
    for (uint64_t n = 0; n < 4000; n += 37) {
        // The reference equals the speed five samples later; the single-turn count stays below
        // 2^23 and the position error within ±1200.
        ASSERT_EQ(word("iMotorRefSp", n), word("iMotoSpRpm", n + 5)) << "the reference leads by 5";
        ASSERT_LT(dword("ulEncSingle", n), 8388608u);
        const int32_t err = static_cast<int32_t>(dword("lPosErr", n));
        ASSERT_LE(std::abs(err), 1200);
    }

    // The status words follow the alarms and Pr02.
    const uint16_t status = regs.value(QStringLiteral("uDrvOutStus"));
    EXPECT_EQ(drive.ram(status), 0x0801);
    drive.setAlarm(12, true);
    // Raising alarm 12 changes the status from 0x0801 to 0x0803, puts 12 in uErrCode and 3 in
    // uRunStus.
    EXPECT_EQ(drive.ram(status), 0x0803);
    EXPECT_EQ(drive.ram(regs.value(QStringLiteral("uErrCode"))), 12);
    EXPECT_EQ(drive.ram(regs.value(QStringLiteral("uRunStus"))), 3);
    drive.setRam(0x02, 6);
    // uCtrlMode follows whatever is written to Pr02.
    EXPECT_EQ(drive.ram(regs.value(QStringLiteral("uCtrlMode"))), 6);
}

TEST(SimCommands, SetFaultsAlarmsAndMemory) {
    SimulatedDrive drive;
    SimCommands c(drive);
    struct Case {
        const char* line;
        const char* reply;
    };
    // The command is the last positional argument, in hex. A count comes before it, as in "delay
    // 40 2 16", which is delay 40, two times, for command 0x16. Values are wrapped to the
    // register, so -2 becomes 65534.
    const Case cases[] = {
        {"silence 3 1A", "silence 3 for 1A"},
        {"corrupt on modbus", "corrupt on for modbus"},
        {"busy on", "busy on for all"},
        {"truncate 2 5 10", "truncate 2 for 10"},
        {"delay 30", "delay 30 for all"},
        {"stop-after 7", "stop-after 7"},
        {"stall-stream 1599 100", "stall-stream 1599 100"},
        {"alarm 33 on", "alarm 33 on"},
        {"ram 300 -2", "ram 0300 = 65534 (0xFFFE)"},
        {"ram32 310 0x12345678", "ram32 0310 = 305419896 (0x12345678)"},
        {"eeprom 63F 0x1234", "eeprom 063F = 4660 (0x1234)"},
        {"info 5 V9.99 beta", "info 5 = V9.99 beta"},
        {"station 10", "station 10"},
        {"signal 200 sine 100 50", "signal 0200 sine"},
        {"silence 1 10 at 6FC6", "silence 1 for 10 at 6FC6"},
        {"delay 150 10 percent 10% seed 7", "delay 150 for 10 percent 10 seed 7"},
        {"busy 1 1B at 0x1590", "busy 1 for 1B at 1590"},
        {"delay 40 2 16 every 3", "delay 40 for 16 every 3"},
        {"corrupt sometimes", "error: corrupt takes on, off or a count"},
        {"delay 150 percent 120", "error: percent takes a number from 0 to 100"},
        {"silence on every", "error: every needs a value"},
        {"info 6 at home", "info 6 = at home"},
        {"alarm 97 on", "error: no status register for alarm 97"},
        {"ram 10000 1", "error: ram ADDR [VALUE], ADDR in hex"},
        {"fly", "error: unknown command \"fly\" (try help)"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.execute(QString::fromUtf8(k.line)), QString::fromUtf8(k.reply)) << k.line;
    }
    const auto rules = drive.faults();
    // Nine cases add rules, in order: the silence, corrupt, busy, truncate and delay lines above,
    // then the lines with at, percent, busy at and every. Rejected lines and non-fault commands
    // add none.
    ASSERT_EQ(rules.size(), 9u);
    EXPECT_EQ(rules[0].kind, FaultKind::NoReply);
    EXPECT_EQ(rules[0].command, 0x1A);
    EXPECT_EQ(rules[0].remaining, 3);
    EXPECT_EQ(rules[1].command, kModbusRead);
    EXPECT_EQ(rules[3].param, 2);
    EXPECT_EQ(rules[3].remaining, 5);
    EXPECT_EQ(rules[5].address, 0x6FC6u);
    EXPECT_EQ(rules[5].remaining, 1);
    EXPECT_EQ(rules[6].percent, 10.0);
    EXPECT_EQ(rules[6].seed, 7u);
    EXPECT_EQ(rules[6].command, 0x10);
    EXPECT_EQ(rules[7].kind, FaultKind::BusyReply);
    EXPECT_EQ(rules[7].address, 0x1590u);
    EXPECT_EQ(rules[8].every, 3);
    EXPECT_EQ(rules[8].remaining, 2);
    EXPECT_EQ(rules[8].command, 0x16);
    EXPECT_EQ(drive.requestsLeft(), 7);
    // alarm 33 is what leaves 1 in the 32-bit register at 0x6FC6.
    EXPECT_EQ(drive.ram32(0x6FC6), 1u);
    // The eeprom command writes a word, with its low byte at the given address.
    EXPECT_EQ(drive.eepromByte(0x63F), 0x34);
    EXPECT_EQ(drive.station(), 10);
    EXPECT_TRUE(drive.signalBindings().find(0x200));

    EXPECT_EQ(c.execute(QStringLiteral("silence off")), QStringLiteral("silence off"));
    // "silence off" removes both no-reply rules, leaving 9 - 2 = 7.
    EXPECT_EQ(drive.faults().size(), 7u);
    c.execute(QStringLiteral("clear-faults"));
    EXPECT_TRUE(drive.faults().empty());
    // clear-faults also resets the request limit set by stop-after to -1.
    EXPECT_EQ(drive.requestsLeft(), -1);
    EXPECT_FALSE(c.quitRequested());
    c.execute(QStringLiteral("quit"));
    EXPECT_TRUE(c.quitRequested());
}

// Rules that pick some of the requests: by address, every k-th, or by a seeded chance.
TEST(DriveFaults, RulesPickByAddressByCountAndByChance) {
    // A native read frame of 8 bytes whose three address bytes are low first, as the 0x123456
    // check shows.
    auto readAt = [](uint8_t command, uint32_t address) {
        uint8_t f[8] = {
            0xAA, 8, 1, command, uint8_t(address), uint8_t(address >> 8), uint8_t(address >> 16),
            0};
        return FaultRequest::of(f, 8, false);
    };
    // A Modbus frame's address is read high byte first, giving 0x6FC6.
    const uint8_t modbus[8] = {1, 3, 0x6F, 0xC6, 0, 1, 0, 0};
    EXPECT_EQ(FaultRequest::of(modbus, 8, true).address, 0x6FC6u);
    EXPECT_EQ(readAt(0x1B, 0x123456).address, 0x123456u);
    const uint8_t control[7] = {0xAA, 7, 1, 0x50, 0xAA, 0x55, 0};
    // A control frame carries no address.
    EXPECT_FALSE(FaultRequest::of(control, 7, false).address);

    DriveFaults faults;
    // One no-reply for command 0x10 at 0x6FC6: it hits only a request matching both, and the rule
    // is removed once used up.
    faults.add({FaultKind::NoReply, 0x10, 1, 0, 0x6FC6});
    EXPECT_FALSE(faults.take(readAt(0x10, 0x6FC4)).noReply);
    EXPECT_FALSE(faults.take(readAt(0x16, 0x6FC6)).noReply);  // another command
    EXPECT_FALSE(faults.take(FaultRequest::of(modbus, 8, true)).noReply);
    EXPECT_TRUE(faults.take(readAt(0x10, 0x6FC6)).noReply);
    EXPECT_FALSE(faults.take(readAt(0x10, 0x6FC6)).noReply);  // used up
    EXPECT_TRUE(faults.rules().empty());

    // every = 3 applies the delay to the 3rd, 6th and 9th request of any command.
    FaultRule third{FaultKind::DelayReply, kAnyCommand, kForever, 40};
    third.every = 3;
    faults.add(third);
    std::vector<int> delayed;
    for (int i = 1; i <= 9; ++i) {
        if (faults.take(0x10).delayMs == 40) {
            delayed.push_back(i);
        }
    }
    EXPECT_EQ(delayed, (std::vector<int>{3, 6, 9}));

    // A chance of 10 % picks about a tenth, and the same seed picks the same requests.
    auto picks = [&](uint32_t seed) {
        DriveFaults f;
        FaultRule r{FaultKind::DelayReply, 0x10, kForever, 150};
        r.percent = 10;
        r.seed = seed;
        f.add(r);
        std::vector<int> picked;
        for (int i = 0; i < 10'000; ++i) {
            if (f.take(0x11).delayMs != 0) {
                ADD_FAILURE() << "a write was delayed";
            }
            if (f.take(0x10).delayMs == 150) {
                picked.push_back(i);
            }
        }
        return picked;
    };
    const std::vector<int> a = picks(7);
    // Roughly 1000 of 10,000 picks; the same seed gives the same indexes and another seed gives
    // different ones.
    EXPECT_GT(a.size(), 850u);
    EXPECT_LT(a.size(), 1150u);
    EXPECT_EQ(picks(7), a);
    EXPECT_NE(picks(8), a);
}

// The drive's replies byte for byte, read raw from the line: each has exactly the length
// and layout of its frame type and nothing follows it.
TEST(DriveReplies, ExactFramesOnTheLine) {
    // withChecksum appends NativeChecksum over every byte so far; withCrc appends the CRC low byte
    // then high.
    auto withChecksum = [](QByteArray b) {
        b.append(static_cast<char>(frame::NativeChecksum(
            reinterpret_cast<const uint8_t*>(b.constData()), static_cast<int>(b.size()))));
        return b;
    };
    auto withCrc = [](QByteArray b) {
        const uint16_t crc = frame::Crc16Modbus(reinterpret_cast<const uint8_t*>(b.constData()),
                                                static_cast<int>(b.size()));
        b.append(static_cast<char>(crc & 0xFF));
        b.append(static_cast<char>(crc >> 8));
        return b;
    };
    auto hex = [](const char* text) { return QByteArray::fromHex(QByteArray(text)); };

    test::SimDriveOptions options;
    // Short totals: the requests that get no answer end quickly.
    options.timeouts.readTotalMultiplier = 2;
    test::SimDrive sim(options);
    SimulatedDrive& drive = sim.drive();
    drive.setRam(0x300, 0xA55A);
    drive.setRam(0x301, 0x1234);
    drive.setEepromWord(0x40, 0xBEEF);
    drive.setInfoString(5, QStringLiteral("V2.01"));
    drive.setInfoString(6, QString());

    struct Case {
        const char* name;
        QByteArray request;
        int replyLength;  // bytes the drive sends; 0: none
        // The whole reply; for word and double-word replies its bytes 1 onward (byte 0 is
        // the drive's own), for text replies the text (bytes 2 to n-2 after 0x30).
        QByteArray expected;
    };
    // mid(1) drops byte 0 of the built frame, since the drive sets its own. Values go low byte
    // first: 0xA55A at 0x300 reads as 5A A5. WriteDWord is answered with a single "M", a known
    // control code is echoed as one byte, and an unknown code or another station gets nothing.
    const Case cases[] = {
        {"ReadWord", withChecksum(hex("AA080110000300")), 4, withChecksum(hex("105AA5")).mid(1)},
        {"WriteWord", withChecksum(hex("AA0A01110203007856")), 4,
         withChecksum(hex("117856")).mid(1)},
        {"ReadDWord", withChecksum(hex("AA080116000300")), 6,
         withChecksum(hex("165AA53412")).mid(1)},
        {"WriteDWord", withChecksum(hex("AA0C011710030001020304")), 1, QByteArray("M")},
        {"ReadEepromWord", withChecksum(hex("AA08011A400000")), 4,
         withChecksum(hex("1AEFBE")).mid(1)},
        {"ReadEepromByte", withChecksum(hex("AA08011E410000")), 4,
         withChecksum(hex("1EBE00")).mid(1)},
        {"WriteEepromWord", withChecksum(hex("AA0A011B5000003412")), 4,
         withChecksum(hex("1B3412")).mid(1)},
        {"ReadInfoString", withChecksum(hex("AA06013005")), 8, QByteArray("V2.01")},
        {"ReadInfoString empty", withChecksum(hex("AA06013006")), 3, QByteArray()},
        {"SendControlCode", withChecksum(hex("AA070152AA55")), 1, hex("52")},
        {"unknown control code", withChecksum(hex("AA070153AA55")), 0, QByteArray()},
        {"other station", withChecksum(hex("AA080210000300")), 0, QByteArray()},
        {"ModbusRead", withCrc(hex("010303000001")), 7, withCrc(hex("010302A55A"))},
    };
    SerialPort& port = sim.link().port();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Purging first keeps bytes left over from one case out of the next.
        ASSERT_TRUE(port.purge());
        ASSERT_EQ(port.write(reinterpret_cast<const uint8_t*>(c.request.constData()),
                             static_cast<int>(c.request.size())),
                  c.request.size());
        uint8_t buf[120] = {};
        // The read ends at the quiet line after the reply (or at its total time-out).
        const int got = port.read(buf, 100);
        ASSERT_EQ(got, c.replyLength);
        const QByteArray reply(reinterpret_cast<const char*>(buf), got);
        // Text reply: 0x30, then one byte, the text, and a final byte. "V2.01" takes 2 + 5 + 1 = 8
        // bytes, and the empty text takes 3.
        if (c.request.at(3) == 0x30) {
            EXPECT_EQ(reply.at(0), 0x30);
            EXPECT_EQ(reply.mid(2, got - 3), c.expected);
        } else if (c.replyLength == 4 || c.replyLength == 6) {
            // Word and double-word replies must sum to zero with their checksum.
            EXPECT_TRUE(frame::NativeSumIsZero(buf, got));
            EXPECT_EQ(reply.mid(1), c.expected);
        } else {
            EXPECT_EQ(reply, c.expected);
        }
    }
    // The writes landed: bytes 01 to 04 make 0x04030201 low first, and 0x1234 is at 0x50.
    EXPECT_EQ(drive.ram32(0x310), 0x04030201u);
    EXPECT_EQ(drive.eepromWord(0x50), 0x1234);
}

TEST(PacedStream, SamplesFollowTheLineAndStayReproducible) {
    test::SimDriveOptions options;
    // Pacing ties the sample step to the time the bytes take on the line.
    options.drive.paceToBaud = true;
    test::SimDrive sim(options);
    sim.drive().bindSignal(0x100,
                           {.kind = SignalKind::Ramp, .amplitude = 30000, .periodSamples = 5000});
    ASSERT_TRUE(
        sim.link().protocol().WaveStartDual(sim.link().port(), 1, {0x100, 0x100, 0, 0}, 40, 0x21));
    uint8_t buf[160] = {};
    // 40 samples of two 16-bit words each make 160 bytes.
    ASSERT_EQ(sim.link().port().read(buf, 160), 160);
    const auto records = sim.drive().waveRecords();
    ASSERT_EQ(records.size(), 1u);
    const WaveRecord& r = records[0];
    // 10'000'000'000 / 115200 is 86805 ns per byte in integer division, so the step is 4 × 86805 =
    // 347220 ns.
    EXPECT_EQ(r.sampleStepNs, 4 * (10'000'000'000LL / 115200)) << "four bytes on the line";
    EXPECT_EQ(r.samplesSent, 40u);
    for (uint32_t i = 0; i < 40; ++i) {
        // Each sample's first word, low byte first, must match recordWord for channel 0, so the
        // stream can be rebuilt from the record.
        const uint16_t w = static_cast<uint16_t>(buf[4 * i] | (buf[4 * i + 1] << 8));
        ASSERT_EQ(w, sim.drive().recordWord(r, i, 0)) << i;
    }
}

}  // namespace
}  // namespace tevra::sim
