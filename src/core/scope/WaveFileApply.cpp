/*
 * Puts the channels of an accepted wave file into the model, either as the received wave
 * (ApplyReceivedWave) or as the compare wave (ApplyCompareWave). Both clear the target slot
 * arrays, copy the file's samples through a mask chosen by each channel's sample type, and set a
 * time base that SetLength or ScreenCountForLength derives from the config. The received path then
 * rebuilds the bit-mode view from the raw slots.
 */
#include "scope/WaveFileApply.h"

#include <algorithm>

#include "ini/IniFile.h"
#include "scope/BitMode.h"
#include "scope/SampleType.h"
#include "scope/WaveFile.h"
#include "scope/WaveModel.h"
#include "scope/WaveSettings.h"
#include "scope/WaveSources.h"

namespace tevra {

uint32_t importedSlot(uint8_t sampleType, uint32_t fileValue) {
    // For example, an INT16 sample of -5 read as 0xFFFFFFFB is stored as 0xFFFB when the type has
    // one word.
    return sampleWords(sampleType) == 1 ? (fileValue & 0xFFFFu) : fileValue;
}

namespace {

// Copies a file channel into slots 0 .. length - 1 of `slots`, after clearing all of them.
void fillSlots(WaveSlots& slots, const std::vector<uint32_t>& samples, uint8_t type) {
    slots.fill(0);
    const size_t n = std::min(samples.size(), slots.size());
    // The mask is 0xFFFF for one-word types and 0xFFFFFFFF otherwise, computed once per channel
    // rather than per sample.
    const uint32_t mask = importedSlot(type, 0xFFFFFFFFu);
    for (size_t k = 0; k < n; ++k) {
        slots[k] = samples[k] & mask;
    }
}

}  // namespace

void ApplyReceivedWave(WaveModel& model, const WaveFileData& file, const IniFile& config,
                       bool sameModel) {
    const int length = std::min(file.length(), kWaveSlots);
    model.WaveModeFlags[0] = true;
    for (int n = 0; n < kWaveChannels; ++n) {
        WaveChannel& ch = model.Channels[n];
        const WaveFileChannel& fc = file.Channels[n];
        // Names, units and integral factors change for all four channels, even those that are off.
        ch.ChannelName = fc.Name;
        ch.ChannelUnit = fc.Unit;
        const IntegralFactor factor = integralFactorFor(ch.ChannelName);
        ch.IntegralScale = factor.Scale;
        ch.IntegralUnit = factor.Unit;
        // Channels that are off keep their sample type, source and buffers.
        if (!ch.isOn()) {
            continue;
        }
        ch.SampleType = fc.SampleType;
        ch.Mark = CaptureMark::Captured;  // the file's samples are data
        if (sameModel && fc.SourceIndex >= 0 && fc.SourceIndex < model.SourceItems.size()) {
            ch.SourceIndex = fc.SourceIndex;
        }
        WaveBuffers& b = model.Buffers;
        // The samples go into the bit source buffer; rederiveBitMode then rebuilds the displayed
        // wave from it for the channel's bit setting.
        fillSlots(b.BitSourceBuffer(n), file.Samples[n], fc.SampleType);
        b.clearWave(n);
        rederiveBitMode(b, n, ch.BitMode, ch.BitNumber, 0, length - 1);
    }
    model.EachDotTime = file.EachDotTime;
    model.HeldLength = length;
    // The capture-length item is chosen from the file's length, so the samples-per-column factor
    // follows the imported record.
    SetLength(model, waveLengthIndex(length), config);
}

void ApplyCompareWave(WaveModel& model, const WaveFileData& file,
                      const std::array<bool, kWaveChannels>& checked, const IniFile& config) {
    for (int n = 0; n < kWaveChannels; ++n) {
        CompareChannel& cmp = model.Compare[n];
        const WaveFileChannel& fc = file.Channels[n];
        cmp.Name = fc.Name;
        cmp.Unit = fc.Unit;
        cmp.On = checked[n];
        if (!checked[n]) {
            cmp.ZeroLine = kZeroLineOff;
            continue;
        }
        // A backup below 30000 is a saved place; 30000 or more is the mark that none was saved.
        if (cmp.ZeroLineBackup < kZeroLineOnLimit) {
            cmp.ZeroLine = cmp.ZeroLineBackup;
        } else {
            // No saved place: over the received channel, where the eye looks for it. The
            // compare line is drawn with the received channel's shift, as that one is.
            const WaveChannel& received = model.Channels[n];
            // When the received channel is off, its backup zero line is used, since its ZeroLine
            // then holds only the off mark.
            cmp.ZeroLine = received.isOn() ? received.ZeroLine : received.ZeroLineBackup;
        }
        cmp.SampleType = fc.SampleType;
        fillSlots(model.Buffers.CompareBuffer(n), file.Samples[n], fc.SampleType);
    }
    model.WaveModeFlags[1] = true;
    model.CompareEachDotTime = file.EachDotTime;
    // The compare length is kept separate from HeldLength, so the received wave's time base is
    // left unchanged.
    model.CompareLength = std::min(file.length(), kWaveSlots);
    model.CompareScreenCount = ScreenCountForLength(waveLengthIndex(model.CompareLength), config);
}

}  // namespace tevra
