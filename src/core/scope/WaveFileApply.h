#pragma once

#include <QString>

#include <array>

#include "scope/WaveBuffers.h"

namespace tevra {

class IniFile;
class WaveModel;
struct WaveFileData;

// The slot a file sample is stored as: 16-bit types keep their low 16 bits, zero-extended
// as a capture stores them (a file writes INT16 -5 as "-5", which reads back as
// 0xFFFFFFFB); 32-bit types keep the whole slot.
uint32_t importedSlot(uint8_t sampleType, uint32_t fileValue);

// Puts an accepted file into the received channels that are on: their SampleType, the
// samples into slots 0 .. Length - 1 of WaveBuffer (cleared first) and BitSourceBuffer
// with bit mode applied; the names and units of all four channels with their integral
// factors; EachDotTime, HeldLength and the capture length the file's Length selects
// (SetLength with `config`); WaveModeFlags[0]. With `sameModel` the channels that are on
// also take the file's source indexes (when the source list has them). Channels that are
// off keep their buffers.
void ApplyReceivedWave(WaveModel& model, const WaveFileData& file, const IniFile& config,
                       bool sameModel);

// Puts an accepted file into the checked compare channels: their SampleType, their
// CompareBuffer (cleared, then slots 0 .. Length - 1), their zero lines; the names and
// units of all four compare channels; the compare time base (CompareEachDotTime,
// CompareLength, CompareScreenCount from `config`); WaveModeFlags[1]. The received wave's
// time base stays as it is. A checked channel whose saved zero line is the "not shown"
// mark (30000 or more) is placed at the drawn zero level of the received channel with the
// same number; an unchecked one is hidden.
void ApplyCompareWave(WaveModel& model, const WaveFileData& file,
                      const std::array<bool, kWaveChannels>& checked, const IniFile& config);

}  // namespace tevra
