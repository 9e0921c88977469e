#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "scope/WaveBuffers.h"
#include "scope/display/ScrollRules.h"

namespace tevra {

class WaveModel;

// The figures of the calculation window, computed between the two vertical measurement
// lines: root mean square, mean, ripple, integral, and the oscillation amplitude and
// frequency of the difference of two channels.
enum class FigureMode { Rms = 0, Mean = 1, Ripple = 2, Integral = 3, Oscillation = 4 };
inline constexpr int kFigureModes = 5;

// "均方根", "平均值", "波动量", "积分", "振荡幅频".
QString figureModeName(int mode);

// The stretch between the lines: N = |M1 − M2| × Z samples after the first, which is slot
// B = (O + min(M1, M2)) × Z. Modes 0 to 3 read the N + 1 samples k = 0 .. N, mode 4 the N
// samples k = 0 .. N − 1.
struct FigureStretch {
    int64_t first = 0;  // B
    int64_t count = 0;  // N
    int step = 1;       // SampleStep 1..3 (modes 0, 1, 3)
    double eachDotTime = 0.0;

    static FigureStretch between(int mx1, int mx2, int screenCount, int offset, int step,
                                 double eachDotTime);
};

// One channel as the figures read it. Slots at or past `heldLength` (the end of the record
// held) read as 0, so a stretch scrolled past the record never leaves the buffer. Slots
// are read with the atomic accessor, as the figures run while a capture writes them.
struct FigureChannel {
    const WaveSlots* slots = nullptr;
    uint8_t sampleType = 0;
    int64_t heldLength = 0;
    double integralScale = 1.0;
    QString integralUnit;
};

// Mode 0: the square root of the mean of the squares of the stepped samples.
QString CalcRms(const FigureChannel& channel, const FigureStretch& stretch);
// Mode 1: the mean of the stepped samples; both divide by the number of samples summed,
// ⌊N / step⌋ + 1 (nothing is summed when N is 0).
QString CalcMean(const FigureChannel& channel, const FigureStretch& stretch);
// Mode 2: half the difference between the mean of the k values below the largest and the
// mean of the k values above the smallest, k = min(5, ⌊(N − 1) / 2⌋) (0 when k is 0),
// over all N + 1 samples, and that ripple as a percentage of the mean: "r   p%". O(N).
QString CalcRipple(const FigureChannel& channel, const FigureStretch& stretch);
// Mode 3: the sum of the stepped samples times the sample time in seconds, times the
// channel's integral scale, with its unit.
QString CalcIntegral(const FigureChannel& channel, const FigureStretch& stretch);
// Mode 4: the difference p − q in 64-bit integers for integer and fixed-point types (on
// the raw 16- or 32-bit values, by the type of p), in floating point for FLOAT32, split
// into runs of values ≥ 0 and < 0; amplitude = the mean of (peak − trough) over the paired
// runs, frequency = half the number of runs over the stretch's time: "a    fHZ". Empty for
// N = 0; the amplitude alone when the time is 0.
QString CalcAmpFreq(const FigureChannel& p, const FigureChannel& q, const FigureStretch& stretch);

// What one tick of the calculation window shows. A channel that is off gets an empty,
// greyed edit; a text that is not computed this tick (the even edits in mode 4, a pair
// with a channel off) is nothing, and the edit keeps what it showed.
struct FigureResults {
    std::array<bool, kWaveChannels> channelOn{};
    std::array<std::optional<QString>, kWaveChannels> texts;
    QString title;  // the mode's name; empty for an index outside 0..4
};

// RefreshFigures for the model's held wave with the combo's mode index and the step:
// the stretch between mx1 and mx2 at the received offset (0 while only the compare wave
// is shifted).
FigureResults ComputeFigures(const WaveModel& model, int mode, int step, WaveShiftMode shift);

// The channel as the figures read it from the model.
FigureChannel figureChannel(const WaveModel& model, int channel);

}  // namespace tevra
