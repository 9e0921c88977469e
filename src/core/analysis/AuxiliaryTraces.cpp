/*
 * Computes and serves the integral and derivative traces of the received channels. A computation
 * fills a per-channel array of kWaveSlots doubles over the stretch between the measurement lines,
 * scaled by ScreenCount and moved by the scroll offset. It first zeroes only the slots the
 * previous run of that channel wrote. columnValue, columnYs and readout read those stored arrays
 * per display column, so they show the last computation until compute runs again. The free
 * functions keep each trace's RangeIndex and ValuePerDivision in step with Config.ini and switch
 * the mode flag, the On flags and the WaveModel zero lines together.
 */
#include "analysis/AuxiliaryTraces.h"

#include <algorithm>

#include "analysis/SampleConverter.h"
#include "ini/IniFile.h"
#include "scope/SampleType.h"
#include "scope/ValueFormat.h"
#include "scope/WaveModel.h"
#include "scope/WaveSettings.h"
#include "scope/display/ValueToPixel.h"

namespace tevra {

namespace {

const QString kSection = QString::fromLatin1(kWaveSettingsSection);

int modeIndex(AuxiliaryKind kind) {
    return kind == AuxiliaryKind::Integral ? 2 : 3;
}

AuxiliaryZeroLine& zeroLine(WaveModel& model, AuxiliaryKind kind, int channel) {
    return kind == AuxiliaryKind::Integral ? model.Integral[channel] : model.Derivative[channel];
}

// For example, the integral of channel 2 uses the key "ICh1_2Rage", and the derivative of channel
// 4 uses "DCh1_4Rage".
QString rangeKey(AuxiliaryKind kind, int channel) {
    return (kind == AuxiliaryKind::Integral ? QStringLiteral("ICh1_") : QStringLiteral("DCh1_")) +
           QString::number(channel + 1) + QStringLiteral("Rage");
}

struct Stretch {
    int64_t lo;
    int64_t hi;
    int64_t shift;  // O × Z
};

// A ScreenCount below 1 counts as 1, and the products are taken in 64 bits. For example, mx1 300,
// mx2 100, ScreenCount 4 and offset 10 give lo 400, hi 1200 and shift 40.
Stretch stretchOf(const WaveModel& model, int offset) {
    const int64_t z = std::max(1, model.ScreenCount);
    return {int64_t(std::min(model.mx1, model.mx2)) * z,
            int64_t(std::max(model.mx1, model.mx2)) * z, int64_t(offset) * z};
}

}  // namespace

// make_unique of an array value-initialises, so every slot of both traces starts at 0.0.
// clearFilled relies on this by zeroing only what a computation wrote.
AuxiliaryTraces::AuxiliaryTraces()
    : integralValues_(std::make_unique<Values[]>(kWaveChannels)),
      derivativeValues_(std::make_unique<Values[]>(kWaveChannels)) {}

bool AuxiliaryTraces::anyOn(AuxiliaryKind kind) const {
    const auto& c = channels(kind);
    return std::any_of(c.begin(), c.end(), [](const AuxiliaryChannel& a) { return a.On; });
}

const AuxiliaryTraces::Values& AuxiliaryTraces::values(AuxiliaryKind kind, int channel) const {
    return kind == AuxiliaryKind::Integral ? integralValues_[channel] : derivativeValues_[channel];
}

// Filled's default range {0, -1} means nothing was written, so nothing is cleared. Clearing
// therefore costs the length of the last stretch, not the whole buffer.
void AuxiliaryTraces::clearFilled(Values& out, Filled& filled) {
    if (filled.last >= filled.first) {
        std::fill(out.begin() + filled.first, out.begin() + filled.last + 1, 0.0);
    }
    filled = Filled();
}

void AuxiliaryTraces::computeIntegral(const WaveModel& model, int channel, int offset) {
    Values& out = integralValues_[channel];
    Filled& filled = integralFilled_[channel];
    clearFilled(out, filled);
    const Stretch s = stretchOf(model, offset);
    const int64_t first = s.lo + s.shift;
    const int64_t last = std::min<int64_t>(s.hi + s.shift, kWaveSlots - 1);
    // A stretch starting before slot 0 or past the buffer writes nothing and leaves the trace all
    // zero.
    if (first < 0 || last < first) {
        return;
    }
    const WaveChannel& ch = model.Channels[channel];
    // HeldLength is clamped to 0..kWaveSlots, so slots beyond the held record read as 0 and are
    // never taken from the buffer.
    const int64_t held = std::clamp<int64_t>(model.HeldLength, 0, kWaveSlots);
    const uint32_t* slots = model.Buffers.WaveBuffer(channel).data();
    const double each = model.EachDotTime;
    // Worked example: samples 2 and 4, EachDotTime 10 and IntegralScale 100 give factor 0.1. The
    // sums are 20 and 60, so the stored values are 2 and 6.
    const double factor = ch.IntegralScale / 1000.0;
    // The converter for the channel's value type is chosen once, and the loop then calls it for
    // each slot.
    withSampleConverter(ch.valueType(), false, [&](auto convert) {
        double sum = 0.0;
        for (int64_t slot = first; slot <= last; ++slot) {
            const double v = slot < held ? convert(WaveBuffers::loadSlot(slots[slot])) : 0.0;
            sum += v * each;
            out[size_t(slot)] = sum * factor;
        }
    });
    filled = {first, last};
}

void AuxiliaryTraces::computeDerivative(const WaveModel& model, int channel, int offset) {
    Values& out = derivativeValues_[channel];
    Filled& filled = derivativeFilled_[channel];
    clearFilled(out, filled);
    const Stretch s = stretchOf(model, offset);
    // EachDotTime divided by 1000 is the time step in seconds that the per-second derivative
    // divides by.
    const double dt = model.EachDotTime / 1000.0;
    const int64_t first = s.lo + s.shift;
    const int64_t end = s.hi + s.shift;  // the stretch's last slot
    const int64_t last = std::min<int64_t>(end, kWaveSlots - 1);
    // A one-sample stretch (end equal to first), or a step that is not positive or is NaN, writes
    // nothing.
    if (end <= first || first < 0 || last < first || !(dt > 0.0)) {
        return;
    }
    const int64_t held = std::clamp<int64_t>(model.HeldLength, 0, kWaveSlots);
    const uint32_t* slots = model.Buffers.WaveBuffer(channel).data();
    withSampleConverter(model.Channels[channel].valueType(), false, [&](auto convert) {
        auto v = [&](int64_t slot) {
            return slot < held ? convert(WaveBuffers::loadSlot(slots[slot])) : 0.0;
        };
        double previous = 0.0;
        // Three samples slide along the loop, so each sample is converted once. When the stretch
        // is clipped at the buffer end, the sample one past it reads 0 through the held check.
        double current = v(first);
        for (int64_t slot = first; slot <= last; ++slot) {
            const double next = slot < end ? v(slot + 1) : 0.0;
            double d;
            // Worked example: samples 1, 3, 7 with dt 0.001 give 2000 at the first slot. The
            // middle slot gets (7 − 1) / 0.002 = 3000, and the end slot gets (7 − 3) / 0.001 =
            // 4000.
            if (slot == first) {
                d = (next - current) / dt;
            } else if (slot == end) {
                d = (current - previous) / dt;
            } else {
                d = (next - previous) / (2.0 * dt);
            }
            out[size_t(slot)] = d;
            previous = current;
            current = next;
        }
    });
    filled = {first, last};
}

double AuxiliaryTraces::columnValue(AuxiliaryKind kind, int channel, int column, int offset,
                                    int screenCount) const {
    // The same mapping as the stretch's shift: offset 10, column 5 and ScreenCount 4 read slot 60.
    // A slot outside the buffer shows 0.
    const int64_t slot = (int64_t(offset) + column) * std::max(1, screenCount);
    if (slot < 0 || slot >= kWaveSlots) {
        return 0.0;
    }
    return values(kind, channel)[size_t(slot)];
}

void AuxiliaryTraces::columnYs(AuxiliaryKind kind, const WaveModel& model, int channel, int offset,
                               Column& ys) const {
    const int zero = kind == AuxiliaryKind::Integral ? model.Integral[channel].ZeroLine
                                                     : model.Derivative[channel].ZeroLine;
    const double r = channels(kind)[channel].ValuePerDivision;
    for (int c = 0; c < plot::kColumns; ++c) {
        ys[c] =
            plot::valueToPixel(columnValue(kind, channel, c, offset, model.ScreenCount), zero, r);
    }
}

QString AuxiliaryTraces::readout(AuxiliaryKind kind, const WaveModel& model, int offset) const {
    const bool integral = kind == AuxiliaryKind::Integral;
    QString text = integral ? QStringLiteral(u"积分波形数据: ") : QStringLiteral(u"求导波形数据: ");
    // The mouse column is clamped to the plot, so a pointer outside it reads the nearest edge
    // column.
    const int column = std::clamp(model.MouseAxistX, 0, plot::kColumns - 1);
    for (int n = 0; n < kWaveChannels; ++n) {
        // Channels that are off are skipped. With none on, the text is only the prefix.
        if (!channels(kind)[n].On) {
            continue;
        }
        const WaveChannel& ch = model.Channels[n];
        text += (integral ? QStringLiteral("IW") : QStringLiteral("DW")) + QString::number(n + 1) +
                QLatin1Char('=') +
                formatDecimal(columnValue(kind, n, column, offset, model.ScreenCount), 0, 6) +
                (integral ? ch.IntegralUnit : derivativeUnit(ch.ChannelUnit)) + QLatin1Char(' ');
    }
    return text;
}

QString derivativeUnit(const QString& channelUnit) {
    return channelUnit + QStringLiteral("/s");
}

void LoadAuxiliaryRanges(AuxiliaryTraces& traces, const WaveModel& model, const IniFile& config) {
    for (AuxiliaryKind kind : {AuxiliaryKind::Integral, AuxiliaryKind::Derivative}) {
        for (int n = 0; n < kWaveChannels; ++n) {
            AuxiliaryChannel& a = traces.channels(kind)[n];
            // A missing key gives index 1. An index outside RangeItems becomes -1, and
            // ValuePerDivision falls to 0 whenever RangeValue yields no value.
            a.RangeIndex = config.readInt(kSection, rangeKey(kind, n), 1);
            if (a.RangeIndex < 0 || a.RangeIndex >= model.RangeItems.size()) {
                a.RangeIndex = -1;
            }
            const std::optional<double> r = RangeValue(model, a.RangeIndex, config);
            a.ValuePerDivision = r ? *r : 0.0;
        }
    }
}

void SaveAuxiliaryRanges(const AuxiliaryTraces& traces, IniFile& config) {
    for (AuxiliaryKind kind : {AuxiliaryKind::Integral, AuxiliaryKind::Derivative}) {
        for (int n = 0; n < kWaveChannels; ++n) {
            // The stored index is written as it stands, -1 included.
            config.writeInt(kSection, rangeKey(kind, n), traces.channels(kind)[n].RangeIndex);
        }
    }
}

bool SetAuxiliaryRange(AuxiliaryTraces& traces, AuxiliaryKind kind, int channel, int itemIndex,
                       const WaveModel& model, const IniFile& config) {
    // The channel is touched only after the value is known, so a failed selection leaves the index
    // and the value as they were.
    const std::optional<double> r = RangeValue(model, itemIndex, config);
    if (!r) {
        return false;
    }
    AuxiliaryChannel& a = traces.channels(kind)[channel];
    a.RangeIndex = itemIndex;
    a.ValuePerDivision = *r;
    return true;
}

bool auxiliaryModeOn(const WaveModel& model, AuxiliaryKind kind) {
    return model.WaveModeFlags[size_t(modeIndex(kind))];
}

bool ConfirmAuxiliary(AuxiliaryTraces& traces, AuxiliaryKind kind, WaveModel& model,
                      const std::array<bool, kWaveChannels>& boxes, const IniFile& config) {
    const bool any = std::find(boxes.begin(), boxes.end(), true) != boxes.end();
    // With no box checked but the mode already on, the loop still runs. Every trace is switched
    // off and its zero line hidden, while the mode flag stays on.
    if (!any && !auxiliaryModeOn(model, kind)) {
        return false;
    }
    for (int n = 0; n < kWaveChannels; ++n) {
        AuxiliaryChannel& a = traces.channels(kind)[n];
        a.On = boxes[n];
        AuxiliaryZeroLine& z = zeroLine(model, kind, n);
        if (a.On) {
            z.ZeroLine = z.ZeroLineBackup;
            // The result is not checked. A stored index that no longer yields a value leaves the
            // previous ValuePerDivision in place.
            SetAuxiliaryRange(traces, kind, n, a.RangeIndex, model, config);
        } else {
            z.ZeroLine = kZeroLineOff;
        }
    }
    if (any) {
        model.WaveModeFlags[size_t(modeIndex(kind))] = true;
    }
    return true;
}

void LeaveAuxiliary(AuxiliaryTraces& traces, AuxiliaryKind kind, WaveModel& model) {
    for (int n = 0; n < kWaveChannels; ++n) {
        traces.channels(kind)[n].On = false;
        zeroLine(model, kind, n).ZeroLine = kZeroLineOff;
    }
    // Clears the mode flag even if no trace was on, so calling this twice does nothing more.
    model.WaveModeFlags[size_t(modeIndex(kind))] = false;
}

}  // namespace tevra
