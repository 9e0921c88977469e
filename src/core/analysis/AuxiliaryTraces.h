#pragma once

#include <QString>

#include <array>
#include <memory>

#include "scope/WaveBuffers.h"
#include "scope/display/PlotGeometry.h"
#include "scope/display/ScrollRules.h"

namespace tevra {

class IniFile;
class WaveModel;

// The integral and derivative traces of the four received channels: each the running
// integral (or the time derivative) of its channel over the stretch between the vertical
// measurement lines, drawn on the plot with its own zero line (WaveModel::Integral and
// ::Derivative) and its own range.
enum class AuxiliaryKind { Integral, Derivative };

struct AuxiliaryChannel {
    bool On = false;
    int RangeIndex = 1;             // ICh1_nRage / DCh1_nRage
    double ValuePerDivision = 0.0;  // R of the range; 0 until a range was applied
};

class AuxiliaryTraces {
  public:
    using Values = std::array<double, kWaveSlots>;
    using Column = std::array<int, plot::kColumns>;

    AuxiliaryTraces();
    AuxiliaryTraces(const AuxiliaryTraces&) = delete;
    AuxiliaryTraces& operator=(const AuxiliaryTraces&) = delete;

    std::array<AuxiliaryChannel, kWaveChannels>& channels(AuxiliaryKind kind) {
        return kind == AuxiliaryKind::Integral ? integral_ : derivative_;
    }
    const std::array<AuxiliaryChannel, kWaveChannels>& channels(AuxiliaryKind kind) const {
        return kind == AuxiliaryKind::Integral ? integral_ : derivative_;
    }
    bool anyOn(AuxiliaryKind kind) const;

    // ComputeIntegralTrace: all slots 0 (those written before are cleared), then over the stretch
    // lo = min(M1, M2) × Z .. hi = max(M1, M2) × Z the running sum of value × EachDotTime, stored
    // at slot j + O × Z as sum × IntegralScale / 1000 (the rectangle rule with the first sample
    // counted whole). Slots past the held record read 0; slots past the buffer are not
    // stored.
    void computeIntegral(const WaveModel& model, int channel, int offset);
    // The derivative over the same stretch, per second: the central difference
    // (v[j + 1] − v[j − 1]) / 2Δt inside, one-sided at the two ends, 0 for a stretch of one
    // sample or a sample time of 0.
    void computeDerivative(const WaveModel& model, int channel, int offset);
    void compute(AuxiliaryKind kind, const WaveModel& model, int channel, int offset) {
        kind == AuxiliaryKind::Integral ? computeIntegral(model, channel, offset)
                                        : computeDerivative(model, channel, offset);
    }

    const Values& values(AuxiliaryKind kind, int channel) const;
    // The value a display column shows: the first sample of the column, (O + c) × Z.
    double columnValue(AuxiliaryKind kind, int channel, int column, int offset,
                       int screenCount) const;
    // y of every column: zero line − round(65 / R × v), 0 when above the plot.
    void columnYs(AuxiliaryKind kind, const WaveModel& model, int channel, int offset,
                  Column& ys) const;

    // The status text at the mouse axis: "积分波形数据: IW1=606° " or
    // "求导波形数据: DW1=12.5rpm/s " for the channels that are on.
    QString readout(AuxiliaryKind kind, const WaveModel& model, int offset) const;

  private:
    // The slots the last computation wrote, cleared before the next one.
    struct Filled {
        int64_t first = 0;
        int64_t last = -1;
    };
    static void clearFilled(Values& out, Filled& filled);

    std::array<AuxiliaryChannel, kWaveChannels> integral_;
    std::array<Filled, kWaveChannels> integralFilled_{};
    std::array<Filled, kWaveChannels> derivativeFilled_{};
    std::array<AuxiliaryChannel, kWaveChannels> derivative_;
    std::unique_ptr<Values[]> integralValues_;
    std::unique_ptr<Values[]> derivativeValues_;
};

// The unit of a derivative: the channel's unit per second ("rpm/s"), "/s" without one.
QString derivativeUnit(const QString& channelUnit);

// The range items selected at start (ICh1_nRage and DCh1_nRage of SystemSet, default 1)
// and their values; written back when the program closes.
void LoadAuxiliaryRanges(AuxiliaryTraces& traces, const WaveModel& model, const IniFile& config);
void SaveAuxiliaryRanges(const AuxiliaryTraces& traces, IniFile& config);

// Selects a range for a trace; false (and nothing changes) for an index outside the items
// or a range whose value is not a number or 0.
bool SetAuxiliaryRange(AuxiliaryTraces& traces, AuxiliaryKind kind, int channel, int itemIndex,
                       const WaveModel& model, const IniFile& config);

// "确认" of the channel dialog: the on flags from the boxes. With none checked while the
// mode is off nothing changes and the result is false (the caller says why). Otherwise
// the mode is on, the checked channels' zero lines come back from their saved places, the
// unchecked ones are hidden, and the checked ones take their range.
bool ConfirmAuxiliary(AuxiliaryTraces& traces, AuxiliaryKind kind, WaveModel& model,
                      const std::array<bool, kWaveChannels>& boxes, const IniFile& config);
// "取消" and the popup's leave item: every trace off, zero lines hidden, the mode off.
void LeaveAuxiliary(AuxiliaryTraces& traces, AuxiliaryKind kind, WaveModel& model);

// The mode flag of a kind (WaveModeFlags[2] and [3]).
bool auxiliaryModeOn(const WaveModel& model, AuxiliaryKind kind);

}  // namespace tevra
