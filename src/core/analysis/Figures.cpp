/*
 * Computes the calculation-window figures over a stretch of held samples. ComputeFigures builds
 * one FigureStretch from the measurement lines, wraps each channel as a FigureChannel and sends it
 * to the Calc function of the mode. Every read goes through heldPart, so slots outside the held
 * record count as 0 and indexing stays inside the buffer. withSampleConverter picks the sample
 * conversion once per call, not once per sample. Each Calc function returns finished display text,
 * and ComputeFigures decides which edits get new text this tick.
 */
#include "analysis/Figures.h"

#include <algorithm>
#include <cmath>

#include "analysis/SampleConverter.h"
#include "scope/SampleType.h"
#include "scope/ValueFormat.h"
#include "scope/WaveModel.h"

namespace tevra {

namespace {

// The part of slots first .. end - 1 inside the record held: [from, to).
struct HeldRange {
    int64_t from;
    int64_t to;
};
// The held length is clamped to the buffer, then from to [0, held] and to to [from, held], so from
// ≤ to always. Example: held 100, first 90, end 120 gives [90, 100); first 150 gives the empty
// [100, 100).
HeldRange heldPart(const FigureChannel& ch, int64_t first, int64_t end) {
    const int64_t held = std::clamp<int64_t>(ch.heldLength, 0, kWaveSlots);
    const int64_t from = std::clamp<int64_t>(first, 0, held);
    return {from, std::clamp<int64_t>(end, from, held)};
}

// Calls fn(value) for the samples of slots first, first + step, .. while below end. Slots
// outside the held record give 0.
template <typename Fn>
void forEachValue(const FigureChannel& ch, int64_t first, int64_t end, int step, Fn&& fn) {
    const HeldRange h = heldPart(ch, first, end);
    const uint32_t* slots = ch.slots->data();
    withSampleConverter(ch.sampleType, false, [&](auto convert) {
        // s carries across the three loops, so the step stays aligned as it passes from the zeros
        // before the record, through the held samples, to the zeros after it.
        int64_t s = first;
        for (; s < end && s < h.from; s += step) {
            fn(0.0);
        }
        for (; s < h.to; s += step) {
            fn(convert(WaveBuffers::loadSlot(slots[s])));
        }
        for (; s < end; s += step) {
            fn(0.0);
        }
    });
}

QString sixDecimals(double v) {
    return formatDecimal(v, 0, 6);
}

// Sum of the stepped samples (or of their squares) and how many were summed.
struct SteppedSum {
    double sum = 0.0;
    int64_t count = 0;
};

SteppedSum steppedSum(const FigureChannel& ch, const FigureStretch& st, bool squares) {
    SteppedSum r;
    if (st.count <= 0) {
        return r;
    }
    const int step = std::max(1, st.step);
    // The count matches the samples visited in [first, first + count] at this step. Example: count
    // 10, step 3 visits offsets 0, 3, 6 and 9, which is 10 / 3 + 1 = 4.
    r.count = st.count / step + 1;
    double sum = 0.0;
    if (squares) {
        // The end is first + count + 1, so the sample at offset count itself is included.
        forEachValue(ch, st.first, st.first + st.count + 1, step, [&](double v) { sum += v * v; });
    } else {
        forEachValue(ch, st.first, st.first + st.count + 1, step, [&](double v) { sum += v; });
    }
    r.sum = sum;
    return r;
}

double mean(const SteppedSum& s) {
    // An empty stretch gives 0 rather than a division by zero.
    return s.count > 0 ? s.sum / double(s.count) : 0.0;
}

// The k + 1 smallest and the k + 1 largest values seen, each kept sorted (k ≤ 5).
class Extremes {
  public:
    explicit Extremes(int keep) : keep_(keep) {}
    void add(double v) {
        insert(low_, lowCount_, v, [](double a, double b) { return a < b; });
        insert(high_, highCount_, v, [](double a, double b) { return a > b; });
    }
    // Sorted ascending (low) and descending (high); index 0 is the extreme itself.
    double low(int i) const { return low_[i]; }
    double high(int i) const { return high_[i]; }

  private:
    template <typename Before>
    void insert(double* a, int& count, double v, Before before) {
        // When the list is full, a value that does not sort before the last kept one is dropped.
        if (count == keep_ && !before(v, a[count - 1])) {
            return;
        }
        // If the list is not full it grows by one; if it is full, the last slot (the value being
        // pushed out) is overwritten. Then an insertion shift follows. Example: keep 3, low [1, 2,
        // 5], add 3: 5 is replaced and the list becomes [1, 2, 3].
        int i = count < keep_ ? count++ : count - 1;
        while (i > 0 && before(v, a[i - 1])) {
            a[i] = a[i - 1];
            --i;
        }
        a[i] = v;
    }

    int keep_;
    // Six slots suffice because the keep count is k + 1 with k at most 5.
    double low_[6] = {};
    double high_[6] = {};
    int lowCount_ = 0;
    int highCount_ = 0;
};

}  // namespace

QString figureModeName(int mode) {
    // The indices follow FigureMode; any other index gives an empty name.
    switch (mode) {
        case 0:
            return QStringLiteral(u"均方根");
        case 1:
            return QStringLiteral(u"平均值");
        case 2:
            return QStringLiteral(u"波动量");
        case 3:
            return QStringLiteral(u"积分");
        case 4:
            return QStringLiteral(u"振荡幅频");
        default:
            return QString();
    }
}

FigureStretch FigureStretch::between(int mx1, int mx2, int screenCount, int offset, int step,
                                     double eachDotTime) {
    // A screen count below 1 is treated as 1. Example: mx1 30, mx2 10, Z 4, offset 100 gives count
    // 80 and first (100 + 10) × 4 = 440.
    const int64_t z = std::max(1, screenCount);
    FigureStretch s;
    s.count = int64_t(std::abs(mx1 - mx2)) * z;
    s.first = (int64_t(offset) + std::min(mx1, mx2)) * z;
    s.step = std::clamp(step, 1, 3);
    s.eachDotTime = eachDotTime;
    return s;
}

QString CalcRms(const FigureChannel& channel, const FigureStretch& stretch) {
    return sixDecimals(std::sqrt(mean(steppedSum(channel, stretch, true))));
}

QString CalcMean(const FigureChannel& channel, const FigureStretch& stretch) {
    return sixDecimals(mean(steppedSum(channel, stretch, false)));
}

QString CalcRipple(const FigureChannel& channel, const FigureStretch& stretch) {
    const int64_t n = std::max<int64_t>(0, stretch.count);
    // k is the number of values averaged on each side. For example, N 20 gives min(5, 9) = 5, N 4
    // gives 1, and N 1 gives 0, which makes the ripple 0.
    const int k = int(std::min<int64_t>(5, n >= 1 ? (n - 1) / 2 : 0));
    // One pass: the extremes of all N + 1 samples and the sum of the stepped ones.
    const int64_t step = std::max(1, stretch.step);
    // Keeping k + 1 values lets index 0, the single most extreme value on each side, be skipped:
    // only indices 1..k enter the ripple.
    Extremes e(k + 1);
    double sum = 0.0;
    int64_t untilStepped = 0;
    if (n > 0) {
        // Extremes see every sample (step 1), while untilStepped lets only every step-th sample
        // into the sum. These are the same samples steppedSum would take, so the mean divides by n
        // / step + 1.
        forEachValue(channel, stretch.first, stretch.first + n + 1, 1, [&](double v) {
            if (k > 0) {
                e.add(v);
            }
            if (untilStepped == 0) {
                sum += v;
                untilStepped = step;
            }
            --untilStepped;
        });
    }
    double ripple = 0.0;
    for (int i = 1; i <= k; ++i) {
        ripple += e.high(i) - e.low(i);
    }
    if (k > 0) {
        ripple /= 2.0 * k;
    }
    const double m = n > 0 ? sum / double(n / step + 1) : 0.0;
    // A zero mean gives a 0 percentage instead of dividing by it.
    const double percent = m != 0.0 ? ripple / m * 100.0 : 0.0;
    return formatDecimal(ripple, 6, 6) + QStringLiteral("   ") + formatDecimal(percent, 2, 2) +
           QLatin1Char('%');
}

QString CalcIntegral(const FigureChannel& channel, const FigureStretch& stretch) {
    const SteppedSum s = steppedSum(channel, stretch, false);
    // The stepped sum is multiplied by the sample time divided by 1000 and by the channel's scale.
    // ComputeFigures passes step 1 for this mode, so every sample is summed.
    const double value = s.sum * stretch.eachDotTime / 1000.0 * channel.integralScale;
    return sixDecimals(value) + channel.integralUnit;
}

QString CalcAmpFreq(const FigureChannel& p, const FigureChannel& q, const FigureStretch& stretch) {
    // This mode reads the n slots first .. first + n − 1, one fewer than the other modes, with raw
    // (unscaled) conversion.
    const int64_t n = stretch.count;
    if (n <= 0) {
        return QString();
    }
    const uint8_t type = p.sampleType;
    // Maximal runs alternate in sign, so the counts of positive (d ≥ 0) and negative runs
    // differ by at most one and the i-th of each pair up; a run without a partner is the
    // last one of its kind.
    int64_t positiveRuns = 0;
    int64_t negativeRuns = 0;
    double peakSum = 0.0;    // over all positive runs, each peak at least 0
    double troughSum = 0.0;  // over all negative runs, each trough at most 0
    double lastPeak = 0.0;
    double lastTrough = 0.0;
    bool positive = false;
    double extreme = 0.0;
    auto closeRun = [&] {
        if (positive) {
            lastPeak = std::max(extreme, 0.0);
            peakSum += lastPeak;
            ++positiveRuns;
        } else {
            lastTrough = std::min(extreme, 0.0);
            troughSum += lastTrough;
            ++negativeRuns;
        }
    };
    int64_t k = 0;
    // A sign change, or the first sample, closes the open run and starts a new one seeded with d.
    // Otherwise the run's peak (positive) or trough (negative) is updated.
    auto add = [&](double d) {
        const bool pos = d >= 0.0;
        if (k == 0 || pos != positive) {
            if (k > 0) {
                closeRun();
            }
            positive = pos;
            extreme = d;
        } else {
            extreme = pos ? std::max(extreme, d) : std::min(extreme, d);
        }
        ++k;
    };
    // Both channels' samples inside both held records, and 0 for either outside.
    const int64_t first = stretch.first;
    const int64_t end = first + n;
    const HeldRange hp = heldPart(p, first, end);
    const HeldRange hq = heldPart(q, first, end);
    // [from, to) is where both channels hold samples and can be read directly. Outside it, `at`
    // checks each channel on its own and gives 0 past its record. to is at least from, so the
    // middle loop never runs backwards.
    const int64_t from = std::max(hp.from, hq.from);
    const int64_t to = std::max(from, std::min(hp.to, hq.to));
    const uint32_t* ps = p.slots->data();
    const uint32_t* qs = q.slots->data();
    withSampleConverter(type, true, [&](auto value) {
        auto at = [&](const uint32_t* slots, const HeldRange& h, int64_t s) {
            return s >= h.from && s < h.to ? value(WaveBuffers::loadSlot(slots[s])) : 0.0;
        };
        int64_t s = first;
        for (; s < end && s < from; ++s) {
            add(at(ps, hp, s) - at(qs, hq, s));
        }
        for (; s < to; ++s) {
            add(value(WaveBuffers::loadSlot(ps[s])) - value(WaveBuffers::loadSlot(qs[s])));
        }
        for (; s < end; ++s) {
            add(at(ps, hp, s) - at(qs, hq, s));
        }
    });
    // n > 0 guarantees at least one sample was added, so there is always an open run to close
    // here.
    closeRun();

    const int64_t pairs = std::min(positiveRuns, negativeRuns);
    if (pairs == 0) {
        return QStringLiteral("0    HZ");
    }
    // An unmatched last run is removed from its sum. Example: runs +, −, + give 2 positive and 1
    // negative, so pairs is 1 and the last peak is dropped. The amplitude is peak − trough over 1,
    // and the frequency is 3 / 2 / seconds.
    if (positiveRuns > pairs) {
        peakSum -= lastPeak;
    }
    if (negativeRuns > pairs) {
        troughSum -= lastTrough;
    }
    const QString amplitude = formatDecimal((peakSum - troughSum) / double(pairs), 0, 0);
    const double seconds = stretch.eachDotTime / 1000.0 * double(n);
    // A zero, negative, NaN or infinite time gives the amplitude alone, without a frequency.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        return amplitude;
    }
    const double frequency = double(positiveRuns + negativeRuns) / 2.0 / seconds;
    return amplitude + QStringLiteral("    ") + formatDecimal(frequency, 0, 0) +
           QStringLiteral("HZ");
}

FigureChannel figureChannel(const WaveModel& model, int channel) {
    const WaveChannel& c = model.Channels[channel];
    return {&model.Buffers.WaveBuffer(channel), c.valueType(), model.HeldLength, c.IntegralScale,
            c.IntegralUnit};
}

// Off channels get an empty string, which clears their edit. Texts left unset tell the caller to
// keep what the edit showed.
FigureResults ComputeFigures(const WaveModel& model, int mode, int step, WaveShiftMode shift) {
    FigureResults r;
    for (int n = 0; n < kWaveChannels; ++n) {
        // A channel left out of the capture holds no samples of its source: no figure.
        r.channelOn[n] = model.Channels[n].showsTrace();
        if (!r.channelOn[n]) {
            r.texts[n] = QString();
        }
    }
    r.title = figureModeName(mode);
    // An out-of-range mode returns only the on flags, the cleared texts and an empty title.
    if (mode < 0 || mode >= kFigureModes) {
        return r;
    }
    // While only the compare wave is shifted, the stretch is measured from the start of the
    // received record.
    const int offset = shift == WaveShiftMode::CompareOnly ? 0 : model.ScrollOffset;
    const bool everySample =
        mode == int(FigureMode::Integral) || mode == int(FigureMode::Oscillation);
    const FigureStretch stretch = FigureStretch::between(
        model.mx1, model.mx2, model.ScreenCount, offset, everySample ? 1 : step, model.EachDotTime);
    if (mode == int(FigureMode::Oscillation)) {
        // Each even channel is paired with the next one, and only the even edit gets the result. A
        // pair with either channel off is left unset.
        for (int p = 0; p < kWaveChannels; p += 2) {
            if (r.channelOn[p] && r.channelOn[p + 1]) {
                r.texts[p] =
                    CalcAmpFreq(figureChannel(model, p), figureChannel(model, p + 1), stretch);
            }
        }
        return r;
    }
    for (int n = 0; n < kWaveChannels; ++n) {
        if (!r.channelOn[n]) {
            continue;
        }
        const FigureChannel ch = figureChannel(model, n);
        switch (FigureMode(mode)) {
            case FigureMode::Rms:
                r.texts[n] = CalcRms(ch, stretch);
                break;
            case FigureMode::Mean:
                r.texts[n] = CalcMean(ch, stretch);
                break;
            case FigureMode::Ripple:
                r.texts[n] = CalcRipple(ch, stretch);
                break;
            case FigureMode::Integral:
                r.texts[n] = CalcIntegral(ch, stretch);
                break;
            // Oscillation has already returned above; this case only completes the switch.
            case FigureMode::Oscillation:
                break;
        }
    }
    return r;
}

}  // namespace tevra
