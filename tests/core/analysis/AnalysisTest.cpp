#include <gtest/gtest.h>

#include "../scope/WaveFileFixture.h"
#include "analysis/AuxiliaryTraces.h"
#include "analysis/CompareWave.h"
#include "analysis/WaveExport.h"
#include "analysis/WaveSourceFind.h"
#include "scope/SampleType.h"
#include "scope/WaveModel.h"
#include "shell/TipMessages.h"

namespace tevra {
namespace {

using namespace sample_type;
using test::WaveFileFixture;

// A compare import brings its own names, units, types and time base; the received wave's
// time base, length and samples stay as they were. A checked channel without a saved
// compare line is laid over its received channel.
TEST(CompareWave, ImportKeepsTheReceivedTimeBase) {
    WaveFileFixture saved;
    saved.holdWave(2400, 0.25);
    saved.model.Channels[1].ChannelName = QStringLiteral(u"速度");
    saved.model.Channels[1].ChannelUnit = QStringLiteral("rpm");
    saved.choose(saved.dir.file(QStringLiteral("cmp.dwt")));
    ASSERT_TRUE(SaveWave(saved.context(), {}));

    WaveFileFixture f;
    f.holdWave(800, 0.5);
    f.model.Channels[1].ChannelUnit = QStringLiteral("V");
    f.model.Compare[1].ZeroLineBackup = 32768;  // never placed
    f.model.Compare[2].ZeroLineBackup = 300;
    f.model.Buffers.CompareBuffer(0).fill(7);
    const std::vector<uint32_t> received = f.receivedSlots(1, 2401);
    f.choose(saved.dir.file(QStringLiteral("cmp.dwt")));
    QString file;
    ASSERT_EQ(ConfirmCompare(f.context(), {false, true, true, false}, false, &file),
              CompareOutcome::Imported);
    EXPECT_EQ(file, saved.dir.file(QStringLiteral("cmp.dwt")));

    const WaveModel& m = f.model;
    EXPECT_TRUE(m.WaveModeFlags[1]);
    EXPECT_EQ(m.EachDotTime, 0.5);
    EXPECT_EQ(m.HeldLength, 800);
    EXPECT_EQ(m.LengthIndex, 1);
    EXPECT_EQ(f.receivedSlots(1, 2401), received);
    EXPECT_EQ(m.CompareEachDotTime, 0.25);
    EXPECT_EQ(m.CompareLength, 2400);
    EXPECT_EQ(m.CompareScreenCount, 3);
    EXPECT_EQ(m.Compare[1].Name, QStringLiteral(u"速度"));
    EXPECT_EQ(m.Compare[1].Unit, QStringLiteral("rpm"));
    EXPECT_EQ(m.Channels[1].ChannelUnit, QStringLiteral("V"));
    EXPECT_EQ(m.Compare[1].SampleType, saved.model.Channels[1].SampleType);
    for (int k : {0, 1, 1234, 2399}) {
        EXPECT_EQ(m.Buffers.CompareBuffer(1)[k], saved.model.Buffers.WaveBuffer(1)[k]) << k;
    }
    EXPECT_EQ(m.Buffers.CompareBuffer(0)[0], 7u) << "an unchecked channel keeps its buffer";
    EXPECT_EQ(m.Compare[1].ZeroLine, m.Channels[1].ZeroLine);
    EXPECT_EQ(m.Compare[2].ZeroLine, 300);
    EXPECT_EQ(m.Compare[0].ZeroLine, kZeroLineOff);

    // A missing file reports and keeps compare mode; nothing checked asks for a channel.
    f.choose(f.dir.file(QStringLiteral("gone.dwt")));
    EXPECT_EQ(ConfirmCompare(f.context(), {true, false, false, false}, false),
              CompareOutcome::Failed);
    EXPECT_EQ(f.dialogs.entries.back().text, TipMessages()[49]);
    EXPECT_TRUE(m.WaveModeFlags[1]);
    EXPECT_EQ(ConfirmCompare(f.context(), {}, false), CompareOutcome::NoneChecked);
    // A cancelled file dialog leaves compare mode.
    f.chosen.reset();
    EXPECT_EQ(ConfirmCompare(f.context(), {true, false, false, false}, false),
              CompareOutcome::Left);
    EXPECT_FALSE(m.WaveModeFlags[1]);
    EXPECT_EQ(m.Compare[1].ZeroLine, kZeroLineOff);
}

// Running integral over the stretch (the rectangle rule, the first sample counted whole),
// and the derivative by central differences, one-sided at the ends.
TEST(AuxiliaryTraces, IntegralAndDerivativeOverTheStretch) {
    WaveFileFixture f;
    WaveModel& m = f.model;
    WaveChannel& speed = m.Channels[0];
    speed.SampleType = kInt16;
    speed.IntegralScale = 6.0;
    speed.IntegralUnit = QStringLiteral("°");
    speed.ChannelUnit = QStringLiteral("rpm");
    for (int k = 0; k < 800; ++k) {
        m.Buffers.WaveBuffer(0)[k] = 1000;
        m.Buffers.WaveBuffer(1)[k] = uint32_t(k * k);
    }
    m.Channels[1].SampleType = kInt32;
    m.HeldLength = 800;
    m.EachDotTime = 1.0;
    m.ScreenCount = 1;
    m.mx1 = 300;
    m.mx2 = 200;
    m.MouseAxistX = 300;

    auto traces = std::make_unique<AuxiliaryTraces>();
    std::array<bool, 4> boxes{true, true, false, false};
    ASSERT_TRUE(ConfirmAuxiliary(*traces, AuxiliaryKind::Integral, m, boxes, f.config));
    traces->computeIntegral(m, 0, 0);
    const auto& iv = traces->values(AuxiliaryKind::Integral, 0);
    EXPECT_DOUBLE_EQ(iv[199], 0.0);
    EXPECT_DOUBLE_EQ(iv[200], 6.0);
    EXPECT_DOUBLE_EQ(iv[300], 606.0);
    EXPECT_DOUBLE_EQ(iv[301], 0.0);
    EXPECT_EQ(traces->readout(AuxiliaryKind::Integral, m, 0),
              QStringLiteral(u"积分波形数据: IW1=606° IW2=0 "));

    traces->computeDerivative(m, 1, 0);
    const auto& dv = traces->values(AuxiliaryKind::Derivative, 1);
    // v = k²: central (2k) × 1000 per second inside, one-sided at the ends.
    EXPECT_DOUBLE_EQ(dv[250], 500000.0);
    EXPECT_DOUBLE_EQ(dv[200], 401000.0);  // (201² − 200²) / 1 ms
    EXPECT_DOUBLE_EQ(dv[300], 599000.0);  // (300² − 299²) / 1 ms
    EXPECT_DOUBLE_EQ(dv[301], 0.0);

    // Scrolled past the record: nothing but zeros, and nothing past the buffers.
    traces->computeIntegral(m, 0, 100000);
    EXPECT_DOUBLE_EQ(traces->values(AuxiliaryKind::Integral, 0)[300], 0.0);
}

TEST(AuxiliaryTraces, ConfirmLeaveAndRanges) {
    WaveFileFixture f;
    WaveModel& m = f.model;
    auto traces = std::make_unique<AuxiliaryTraces>();
    LoadAuxiliaryRanges(*traces, m, f.config);
    m.Integral[2].ZeroLineBackup = 333;
    m.Integral[0].ZeroLine = 100;
    // Nothing checked with the mode off: refused, nothing changes.
    EXPECT_FALSE(ConfirmAuxiliary(*traces, AuxiliaryKind::Integral, m, {}, f.config));
    EXPECT_FALSE(m.WaveModeFlags[2]);
    // Only CH3: its zero line comes back, the others are hidden.
    ASSERT_TRUE(ConfirmAuxiliary(*traces, AuxiliaryKind::Integral, m, {false, false, true, false},
                                 f.config));
    EXPECT_TRUE(m.WaveModeFlags[2]);
    EXPECT_EQ(m.Integral[2].ZeroLine, 333);
    EXPECT_EQ(m.Integral[0].ZeroLine, kZeroLineOff);
    EXPECT_GT(traces->channels(AuxiliaryKind::Integral)[2].ValuePerDivision, 0.0);
    // A range whose value is not usable is refused and the old one stays.
    const double before = traces->channels(AuxiliaryKind::Integral)[2].ValuePerDivision;
    EXPECT_FALSE(SetAuxiliaryRange(*traces, AuxiliaryKind::Integral, 2, -1, m, f.config));
    EXPECT_FALSE(SetAuxiliaryRange(*traces, AuxiliaryKind::Integral, 2, 9999, m, f.config));
    EXPECT_EQ(traces->channels(AuxiliaryKind::Integral)[2].ValuePerDivision, before);

    LeaveAuxiliary(*traces, AuxiliaryKind::Integral, m);
    EXPECT_FALSE(m.WaveModeFlags[2]);
    EXPECT_EQ(m.Integral[2].ZeroLine, kZeroLineOff);
    EXPECT_FALSE(traces->anyOn(AuxiliaryKind::Integral));
    EXPECT_EQ(m.Integral[2].ZeroLineBackup, 333) << "confirming again restores the line";
}

TEST(WaveSourceFind, NextMatchWrapsAroundWithTheCaseOption) {
    const QStringList items = {"iMotorSpeed", " Torque ", "speedRef", "Current"};
    // Starting after the selection, then from the top.
    EXPECT_EQ(FindWaveSource(items, 0, u"speed", false).index, 2);
    EXPECT_EQ(FindWaveSource(items, 2, u"speed", false).index, 0);
    EXPECT_EQ(FindWaveSource(items, -1, u" SPEED ", false).index, 0);
    EXPECT_EQ(FindWaveSource(items, 0, u"SPEED", true).result, WaveSourceFindResult::NotFound);
    EXPECT_EQ(FindWaveSource(items, 1, u"Speed", true).index, 0);
    EXPECT_EQ(FindWaveSource(items, 3, u"torque ", false).index, 1);
    const WaveSourceFind empty = FindWaveSource(items, 3, u"  ", false);
    EXPECT_EQ(empty.result, WaveSourceFindResult::Empty);
    EXPECT_EQ(empty.index, 3);
    EXPECT_EQ(waveSourceFindMessage(empty.result), QStringLiteral(u"输入为空，请重新输入。"));
}

TEST(WaveExport, CsvOfTheChannelsThatAreOn) {
    WaveFileFixture f;
    WaveModel& m = f.model;
    m.Channels[0].ChannelName = QStringLiteral(u"电机速度");
    m.Channels[0].ChannelUnit = QStringLiteral("rpm");
    m.Channels[0].SampleType = kInt16;
    m.Channels[1].ChannelName = QStringLiteral("a,b");
    m.Channels[1].SampleType = iq(1);
    m.Channels[2].switchOff();
    m.Channels[3].switchOff();
    m.Buffers.BitSourceBuffer(0)[1] = 0xFFFF;
    m.Buffers.WaveBuffer(0) = m.Buffers.BitSourceBuffer(0);
    m.Channels[0].BitMode = true;  // exported as received, not as its bit
    m.Buffers.WaveBuffer(0)[1] = 1;
    m.Buffers.WaveBuffer(1)[1] = 3;
    m.HeldLength = 2;
    m.EachDotTime = 0.125;
    EXPECT_EQ(WaveCsvBytes(m),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral(u"时间(ms),电机速度(rpm),\"a,b\"\r\n"
                                                          u"0,0,0\r\n"
                                                          u"0.125,-1,1.5\r\n")
                                               .toUtf8());
}

}  // namespace
}  // namespace tevra
