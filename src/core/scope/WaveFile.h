#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "scope/WaveBuffers.h"

namespace tevra {

// The wave file (".dwt"): a received wave with its note, the drive's identity, the channel
// descriptions and a snapshot of the drive's first 512 parameter words. A GBK text file
// with CR LF line ends laid out so that an INI reader finds its sections and keys; the
// sample lines of [Wave] are plain lines. This module only turns data into bytes and bytes
// into data: the page, the compare import, the command-line tools and the fuzz target all
// use it.

inline constexpr char16_t kWaveFileVersion[] = u"Tevra系列伺服监控软件 V2.000";
inline constexpr char16_t kWaveFileId[] = u"Halvorn";
// The largest Length a file may declare: every sample must fit the buffers.
inline constexpr int kWaveFileMaxLength = kWaveSlots - 1;
// Parameter words 0..511 in [PraVal].
inline constexpr int kWaveFileParameterWords = 512;
// EachDotTime when a file has none (ms).
inline constexpr double kWaveFileDefaultDotTime = 0.76;

// The captions of the connection page's identity labels, trimmed when written.
struct WaveFileIdentity {
    QString DriTypeLab;    // 底层软件信息号, and HardType1
    QString SoftVerLab;    // 底层软件版本, and ParaVer1
    QString SoftDateLab;   // 最后升级时间
    QString DriUseIDLab;   // 应用类型
    QString ProSeriNoLab;  // 产品系列号
    QString DriInfNumLab;  // 驱动器信息号
};

struct WaveFileChannel {
    QString Name;            // Wve1_nNme: the source combo's text
    int SourceIndex = 0;     // Wve1_nIdx: the source combo's item (-1 when a file has none)
    QString Unit;            // Wve1_nUit
    uint8_t SampleType = 0;  // Wve1_nDT
};

// Everything a wave file holds that the program reads or writes.
struct WaveFileData {
    QString Version = QString::fromUtf16(kWaveFileVersion);
    WaveFileIdentity Identity;
    QStringList NoteLines;
    QString DateTime;
    QString Model;  // Driver1Type: the model selected in the model list
    std::array<WaveFileChannel, kWaveChannels> Channels;
    double EachDotTime = kWaveFileDefaultDotTime;  // ms between two samples
    // Samples[n][k]: slot k of CHn+1, Length values each.
    std::array<std::vector<uint32_t>, kWaveChannels> Samples;
    // The parameter lines: value j for line j, nothing for an empty value (not connected).
    // Fewer than 512 entries when the snapshot stopped at a failed read: the file then ends
    // after the last line collected.
    std::vector<std::optional<uint16_t>> Parameters;

    int length() const { return int(Samples[0].size()); }
};

// The bytes of a wave file. Every channel writes four TAB-terminated fields per sample
// line by its SampleType: INT16 and UINT16 the low 16 bits (signed, unsigned), INT32 the
// slot signed, every other code the slot as an unsigned 32-bit number.
QByteArray WaveFileBytes(const WaveFileData& data);

// The text of one sample as the file writes it.
QByteArray WaveSampleText(uint8_t sampleType, uint32_t slot);

// Why a file was refused.
enum class WaveFileRefusal {
    Empty,           // no bytes, or only blanks
    NoIdSection,     // no [ID]
    WrongFileId,     // [ID] FileID is not "Halvorn" (any case)
    NoWaveSection,   // no [Wave]
    BadLength,       // the line after [Wave] is not Length=1..100000
    MissingSamples,  // fewer sample lines than Length before the file or section ends
    BadSampleField,  // a field of a four-field sample line is not an integer
    BadSampleType,   // Wve1_nDT is not 0..255
    BadEachDotTime,  // EachDotTime is not a number of 0 or more
};

struct WaveFileError {
    WaveFileRefusal reason = WaveFileRefusal::Empty;
    int line = 0;     // 1-based file line, where it applies
    int channel = 0;  // 1..4, where it applies
    QString text;     // the offending text, where it applies

    // One sentence for a terminal ("line 812: field 3 is not an integer: 12x").
    QString toString() const;
};

using WaveFileResult = std::variant<WaveFileData, WaveFileError>;

// Parses and checks a whole file. Nothing is taken from a file that is refused. A sample
// line with other than four fields is skipped (its slots read 0), as files of older
// versions leave out the fields of channels they did not write. Parameters are not read.
WaveFileResult ParseWaveFile(const QByteArray& bytes);

// The capture-length item a wave of `length` samples selects: round(length / 800) − 1
// (ties to even), kept within the 80 items.
int waveLengthIndex(int length);

}  // namespace tevra
