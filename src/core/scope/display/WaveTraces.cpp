/*
 * Turns the sample buffers into one y pixel per display column for each channel. For a column,
 * plot::sampleSlot picks a buffer slot from the scroll offset, the screen count and the shift
 * mode. slotValue converts the stored word by the channel's sample type, and plot::valueToPixel
 * places it by zero level and range. compute fills only the requested column span, so a caller can
 * redraw part of the plot while the other columns keep their earlier pixels.
 */
#include "scope/display/WaveTraces.h"

#include <algorithm>

#include "scope/SampleType.h"
#include "scope/WaveModel.h"
#include "scope/display/ValueToPixel.h"

namespace tevra {

namespace {

double slotValue(const WaveSlots& buffer, int64_t slot, uint8_t type) {
    // A negative slot means the column shows no sample, so it reads as 0.0 instead of indexing the
    // buffer.
    if (slot < 0) {
        return 0.0;
    }
    return ConvertSample(type, WaveBuffers::loadSlot(buffer[static_cast<size_t>(slot)]));
}

}  // namespace

double WaveTraces::receivedValue(int channel, int column, WaveShiftMode mode) const {
    const int64_t slot =
        plot::sampleSlot(column, model_.ScrollOffset, model_.ScreenCount, mode, false, kWaveSlots);
    return slotValue(model_.Buffers.WaveBuffer(channel), slot,
                     model_.Channels[channel].valueType());
}

double WaveTraces::compareValue(int channel, int column, WaveShiftMode mode) const {
    // The compare buffer scrolls by CompareScreenCount and with the compare flag set, so a compare
    // capture of another length maps columns by its own count.
    const int64_t slot = plot::sampleSlot(column, model_.ScrollOffset, model_.CompareScreenCount,
                                          mode, true, kWaveSlots);
    return slotValue(model_.Buffers.CompareBuffer(channel), slot,
                     model_.Compare[channel].SampleType);
}

void WaveTraces::compute(int first, int last, WaveShiftMode mode, bool withCompare) {
    // Callers may pass a span past either edge; clamping keeps every write inside the
    // 0..kColumns-1 arrays.
    first = std::max(first, 0);
    last = std::min(last, plot::kColumns - 1);
    for (int n = 0; n < plot::kChannels; ++n) {
        const WaveChannel& ch = model_.Channels[n];
        if (ch.showsTrace()) {
            const int z = ch.zeroLevel();
            const double r = ch.ValuePerDivision;
            Column& ys = received_[n];
            for (int c = first; c <= last; ++c) {
                ys[c] = plot::valueToPixel(receivedValue(n, c, mode), z, r, ch.Inverted);
            }
        }
        if (withCompare && model_.Compare[n].isOn()) {
            // The compare zero line is moved by the received channel's ChannelShift steps and
            // drawn with its ValuePerDivision, so both traces of a channel shift and scale
            // together.
            const int z = int(model_.Compare[n].ZeroLine) + plot::kShiftStep * ch.ChannelShift;
            const double r = ch.ValuePerDivision;
            const bool inverted = model_.Compare[n].Inverted;
            Column& ys = compare_[n];
            for (int c = first; c <= last; ++c) {
                ys[c] = plot::valueToPixel(compareValue(n, c, mode), z, r, inverted);
            }
        }
    }
}

}  // namespace tevra
