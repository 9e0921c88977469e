// The wave file reader: any bytes are either refused with a reason or give a file whose
// samples fit the buffers; a file it accepts is written back and read again to the same
// samples, types and time base.

#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "scope/WaveFile.h"

using namespace tevra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const WaveFileResult parsed = ParseWaveFile(input);
    if (const auto* error = std::get_if<WaveFileError>(&parsed)) {
        (void)error->toString();
        return 0;
    }
    const WaveFileData& file = std::get<WaveFileData>(parsed);
    const int length = file.length();
    if (length < 1 || length > kWaveFileMaxLength) {
        __builtin_trap();
    }
    for (const auto& samples : file.Samples) {
        if (int(samples.size()) != length) {
            __builtin_trap();
        }
    }
    (void)waveLengthIndex(length);

    const WaveFileResult again = ParseWaveFile(WaveFileBytes(file));
    const auto* back = std::get_if<WaveFileData>(&again);
    if (!back || back->length() != length || back->EachDotTime != file.EachDotTime) {
        __builtin_trap();
    }
    for (int n = 0; n < kWaveChannels; ++n) {
        if (back->Channels[n].SampleType != file.Channels[n].SampleType) {
            __builtin_trap();
        }
        // The writer keeps 16 bits of INT16 and UINT16 samples and all 32 of the others.
        const uint8_t type = file.Channels[n].SampleType;
        const uint32_t mask = type <= 1 ? 0xFFFFu : 0xFFFFFFFFu;
        for (int k = 0; k < length; ++k) {
            if ((back->Samples[n][size_t(k)] & mask) != (file.Samples[n][size_t(k)] & mask)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
