#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace tevra {

class WaveModel;
struct WaveFileData;

// A record as a spreadsheet reads it (CSV, UTF-8 with a byte-order mark so the Chinese
// names open right, CR LF): a header row "时间(ms)" and "name(unit)" per channel, then one
// row per sample with its time k × EachDotTime in milliseconds and each channel's
// converted value.
struct WaveExportChannel {
    QString name;
    QString unit;
    uint8_t sampleType = 0;
    const uint32_t* slots = nullptr;  // `length` raw samples
};

QByteArray WaveCsvBytes(const std::vector<WaveExportChannel>& channels, int length,
                        double eachDotTime);

// The channels that are on of the model's held record (the samples as received, so a
// channel in bit mode exports its signal, not its bit).
QByteArray WaveCsvBytes(const WaveModel& model);
// Every channel of a wave file.
QByteArray WaveCsvBytes(const WaveFileData& file);

}  // namespace tevra
