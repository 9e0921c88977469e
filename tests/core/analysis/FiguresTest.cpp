#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <memory>
#include <vector>

#include "analysis/Figures.h"
#include "scope/SampleType.h"
#include "scope/WaveModel.h"

namespace tevra {
namespace {

using namespace sample_type;

// One channel whose slots 0.. hold the given values (as a capture stores them).
struct Channel {
    explicit Channel(const std::vector<uint32_t>& values, uint8_t type = kInt32)
        : slots(std::make_unique<WaveSlots>()) {
        slots->fill(0);
        std::copy(values.begin(), values.end(), slots->begin());
        figure.slots = slots.get();
        figure.sampleType = type;
        figure.heldLength = int64_t(values.size());
    }
    std::unique_ptr<WaveSlots> slots;
    FigureChannel figure;
};

std::vector<uint32_t> Values(std::initializer_list<int> v) {
    std::vector<uint32_t> out;
    for (int x : v) {
        out.push_back(uint32_t(x));
    }
    return out;
}

FigureStretch Stretch(int64_t first, int64_t n, int step = 1, double each = 1.0) {
    FigureStretch s;
    s.first = first;
    s.count = n;
    s.step = step;
    s.eachDotTime = each;
    return s;
}

// Hand-computed values of modes 0 to 3 for each step, the mended mean divisor and the
// ripple of short stretches among them.
TEST(Figures, ModesAgainstHandComputedValues) {
    const Channel ramp(Values({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    struct Case {
        const char* name;
        QString (*calc)(const FigureChannel&, const FigureStretch&);
        FigureStretch stretch;
        const char* expected;
    };
    const Case cases[] = {
        // Step 2 with N = 7 sums 1, 3, 5, 7 and divides by the 4 samples summed.
        {"mean, step 2", CalcMean, Stretch(0, 7, 2), "4"},
        {"rms, step 2", CalcRms, Stretch(0, 7, 2), "4.582576"},  // sqrt(84 / 4)
        {"mean, step 3", CalcMean, Stretch(0, 7, 3), "4"},       // 1, 4, 7
        {"mean, step 1", CalcMean, Stretch(2, 3), "4.5"},        // 3..6
        {"rms, step 1", CalcRms, Stretch(0, 2), "2.160247"},     // sqrt(14 / 3)
        {"lines on one column", CalcRms, Stretch(4, 0), "0"},
        // N = 11 (12 samples): k = 5, as the five-value rule; mean 6.5.
        {"ripple N 11", CalcRipple, Stretch(0, 11), "2.500000   38.46%"},
        // N = 5 (6 samples): k = 2, ((5 - 2) + (4 - 3)) / 4 = 1; mean 3.5.
        {"ripple N 5", CalcRipple, Stretch(0, 5), "1.000000   28.57%"},
        // N = 3: k = 1, (3 - 2) / 2; N = 2: k = 0.
        {"ripple N 3", CalcRipple, Stretch(0, 3), "0.500000   20.00%"},
        {"ripple N 2", CalcRipple, Stretch(0, 2), "0.000000   0.00%"},
        // 12 samples × 1 ms: 78 × 1 / 1000.
        {"integral", CalcIntegral, Stretch(0, 11, 1, 1.0), "0.078"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.calc(ramp.figure, c.stretch), QString::fromUtf8(c.expected)) << c.name;
    }

    const Channel constant(std::vector<uint32_t>(40, 10));
    EXPECT_EQ(CalcRms(constant.figure, Stretch(3, 20)), QStringLiteral("10"));
    EXPECT_EQ(CalcMean(constant.figure, Stretch(3, 20, 3)), QStringLiteral("10"));
    EXPECT_EQ(CalcRipple(constant.figure, Stretch(3, 20)), QStringLiteral("0.000000   0.00%"));

    // Ripple is about extremes, not order: a shuffled ramp gives the sorted ramp's ripple.
    const Channel shuffled(Values({7, 12, 1, 9, 4, 11, 2, 8, 5, 10, 3, 6}));
    EXPECT_EQ(CalcRipple(shuffled.figure, Stretch(0, 11)), QStringLiteral("2.500000   38.46%"));
    // A symmetric wave: the ripple and 0.00 %.
    const Channel symmetric(Values({-3, 3, -3, 3, -3, 3}));
    EXPECT_EQ(CalcRipple(symmetric.figure, Stretch(0, 5)), QStringLiteral("3.000000   0.00%"));
}

// A motor speed of 1000 rpm for 101 samples of 1 ms: 606 degrees.
TEST(Figures, IntegralOfASpeedInDegrees) {
    Channel speed(std::vector<uint32_t>(200, 1000), kInt16);
    speed.figure.integralScale = 6.0;
    speed.figure.integralUnit = QStringLiteral("°");
    EXPECT_EQ(CalcIntegral(speed.figure, Stretch(10, 100)), QStringLiteral("606°"));
    EXPECT_EQ(CalcIntegral(speed.figure, Stretch(10, 0)), QStringLiteral("0°"));
}

TEST(Figures, TypesAsTheFiguresReadThem) {
    EXPECT_EQ(CalcMean(Channel({0x3F800000u}, kFloat32).figure, Stretch(0, 1)),
              QStringLiteral("0.5"));  // 1.0 and a 0 past the record
    EXPECT_EQ(CalcMean(Channel({0xFFFFu, 0xFFFFu}, kInt16).figure, Stretch(0, 1)),
              QStringLiteral("-1"));
    EXPECT_EQ(CalcMean(Channel({0xFFFFu, 0xFFFFu}, kUint16).figure, Stretch(0, 1)),
              QStringLiteral("65535"));
    EXPECT_EQ(CalcMean(Channel({0x8000u, 0x8000u}, iq(15)).figure, Stretch(0, 1)),
              QStringLiteral("-1"));
}

// Slots past the record held read as 0, however far the stretch is scrolled.
TEST(Figures, StretchPastTheRecordReadsZero) {
    const Channel held(std::vector<uint32_t>(800, 5));
    EXPECT_EQ(CalcMean(held.figure, Stretch(600, 400)), QStringLiteral("2.493766"));  // 200 of 401
    const FigureStretch far = FigureStretch::between(350, 550, 81, 64000, 1, 1.0);
    EXPECT_EQ(far.first, (64000 + 350) * 81);
    EXPECT_EQ(CalcRms(held.figure, far), QStringLiteral("0"));
    EXPECT_EQ(CalcRipple(held.figure, far), QStringLiteral("0.000000   0.00%"));
}

// CH1 − CH2 as a square wave of ±100 over whole periods of 20 samples: amplitude 200,
// 10 periods in 200 ms.
TEST(Figures, OscillationAmplitudeAndFrequency) {
    std::vector<uint32_t> p;
    std::vector<uint32_t> q;
    for (int k = 0; k < 200; ++k) {
        p.push_back(uint32_t(uint16_t((k / 10) % 2 == 0 ? 60 : -140)));
        q.push_back(uint32_t(uint16_t(-40)));
    }
    const Channel a(p, kInt16);
    const Channel b(q, kInt16);
    EXPECT_EQ(CalcAmpFreq(a.figure, b.figure, Stretch(0, 200)), QStringLiteral("200    50HZ"));
    EXPECT_EQ(CalcAmpFreq(a.figure, b.figure, Stretch(0, 0)), QString());
    EXPECT_EQ(CalcAmpFreq(a.figure, a.figure, Stretch(0, 200)), QStringLiteral("0    HZ"));
    // No time measured: the amplitude alone.
    EXPECT_EQ(CalcAmpFreq(a.figure, b.figure, Stretch(0, 200, 1, 0.0)), QStringLiteral("200"));

    // A difference of 60000 stays 60000 (16 bits would read it as -5536).
    std::vector<uint32_t> big;
    std::vector<uint32_t> negated;
    for (int k = 0; k < 100; ++k) {
        const int v = (k / 10) % 2 == 0 ? 30000 : -30000;
        big.push_back(uint32_t(uint16_t(v)));
        negated.push_back(uint32_t(uint16_t(-v)));
    }
    EXPECT_EQ(
        CalcAmpFreq(Channel(big, kInt16).figure, Channel(negated, kInt16).figure, Stretch(0, 100)),
        QStringLiteral("120000    50HZ"));
}

// One tick: off and left-out channels emptied, the mode's texts, the pairs of mode 4.
TEST(Figures, RefreshForTheModelsChannels) {
    auto model = std::make_unique<WaveModel>();
    for (int n = 0; n < 4; ++n) {
        WaveChannel& c = model->Channels[n];
        c.ZeroLineBackup = 200;
        c.switchOn();
        c.SampleType = kInt16;
        for (int k = 0; k < 800; ++k) {
            model->Buffers.WaveBuffer(n)[k] = uint32_t(n + 1);
        }
    }
    model->HeldLength = 800;
    model->EachDotTime = 1.0;
    model->Channels[1].switchOff();
    const FigureResults mean = ComputeFigures(*model, 1, 1, WaveShiftMode::Both);
    EXPECT_EQ(mean.title, QStringLiteral("平均值"));
    EXPECT_EQ(mean.texts[0], QStringLiteral("1"));
    EXPECT_EQ(mean.texts[1], QString());
    EXPECT_FALSE(mean.channelOn[1]);
    EXPECT_EQ(mean.texts[3], QStringLiteral("4"));

    const FigureResults osc = ComputeFigures(*model, 4, 3, WaveShiftMode::Both);
    EXPECT_FALSE(osc.texts[0].has_value()) << "CH2 is off: CH1's edit keeps its text";
    EXPECT_EQ(osc.texts[2], QStringLiteral("0    HZ"));  // CH3 − CH4 is -1 throughout
    EXPECT_FALSE(osc.texts[3].has_value());

    EXPECT_FALSE(ComputeFigures(*model, -1, 1, WaveShiftMode::Both).texts[0].has_value());

    // A channel that is on but was left out of the capture has no samples to figure.
    model->Channels[2].Mark = CaptureMark::NotCaptured;
    const FigureResults leftOut = ComputeFigures(*model, 1, 1, WaveShiftMode::Both);
    EXPECT_FALSE(leftOut.channelOn[2]);
    EXPECT_EQ(leftOut.texts[2], QString());
    EXPECT_EQ(leftOut.texts[3], QStringLiteral("4"));
    EXPECT_EQ(ComputeFigures(*model, 4, 3, WaveShiftMode::Both).texts[2], QString());
}

}  // namespace
}  // namespace tevra
