/*
 * Allocates the three per-channel sample buffer arrays once on the heap, zeroed, and re-zeroes one
 * channel's buffers on request.
 */
#include "scope/WaveBuffers.h"

namespace tevra {

WaveBuffers::WaveBuffers()
    : wave_(std::make_unique<WaveSlots[]>(kWaveChannels)),
      bitSource_(std::make_unique<WaveSlots[]>(kWaveChannels)),
      compare_(std::make_unique<WaveSlots[]>(kWaveChannels)) {}

void WaveBuffers::clearWave(int channel) {
    wave_[channel].fill(0);
}

void WaveBuffers::clearReceived(int channel) {
    wave_[channel].fill(0);
    bitSource_[channel].fill(0);
}

}  // namespace tevra
