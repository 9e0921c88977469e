/*
 * Turns wave data into the bytes of a wave file and back again. WaveFileBytes writes GBK header
 * sections through appendLine, then [Wave] with its Length line and one line per sample, formatted
 * per channel by writeSample into a preallocated buffer, then [PraVal]. ParseWaveFile splits the
 * file into line spans once and finds [Wave] and the Length line after it. It gives every other
 * line to IniFile, so the sample block never goes through the INI reader, and checks [ID], FileID,
 * [Wave], Length, DT codes and EachDotTime in that order. It then reads the samples, first with
 * parsePlainLine and otherwise by splitting on TABs, and reports every refusal as a WaveFileError
 * value.
 */
#include "scope/WaveFile.h"

#include <QByteArrayView>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ini/IniFile.h"
#include "parameters/BackupFile.h"
#include "text/Gbk.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {

namespace {

// The section that holds FileID, Driver1Type, EachDotTime and the channel keys, both when written
// and when read.
const QString kId = QStringLiteral("ID");

// Takes a 0-based channel and gives a 1-based key, so channel 2 with "DT=" gives "Wve1_3DT=". The
// writer passes the suffix with '=' and the reader passes it without.
QString channelKey(int channel, const char* suffix) {
    return QStringLiteral("Wve1_") + QString::number(channel + 1) + QString::fromLatin1(suffix);
}

// ---- writing -------------------------------------------------------------------------------

void appendLine(QByteArray& out, const QString& text) {
    // Header lines go out as GBK. The sample block and the UTF-8 HardType1/ParaVer1 lines are
    // appended as raw bytes instead.
    out += toGbk(text);
    out += "\r\n";
}

// Writes v in decimal at `at` and returns the end; two digits per step.
char* writeUnsigned(char* at, uint64_t v) {
    // Holds two characters per value 0..99: entry 2v is the tens digit of v and entry 2v+1 its
    // units digit.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    // Twenty digits hold any uint64_t, so 24 bytes leave room. Digits are filled from the end
    // backwards.
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    // For v = 12345 the first step writes "45" and leaves 123, the second writes "23" and leaves
    // 1, and the final branch writes '1', giving "12345".
    while (v >= 100) {
        const unsigned pair = unsigned(v % 100) * 2;
        v /= 100;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    }
    if (v >= 10) {
        const unsigned pair = unsigned(v) * 2;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    } else {
        *--p = char('0' + v);
    }
    // Copies only the digits, with no terminator. The caller must have room for up to 20 bytes at
    // `at`.
    const size_t n = size_t(end - p);
    std::memcpy(at, p, n);
    return at + n;
}

char* writeSigned(char* at, int64_t v) {
    if (v < 0) {
        *at++ = '-';
        // Negating in unsigned arithmetic keeps INT64_MIN from overflowing: it becomes
        // 9223372036854775808 and prints with the '-'.
        return writeUnsigned(at, uint64_t(0) - uint64_t(v));
    }
    return writeUnsigned(at, uint64_t(v));
}

// At most 11 characters.
char* writeSample(char* at, uint8_t type, uint32_t slot) {
    // Slot 0xFFFFFFFF prints as -1 for type 0 (low 16 bits, signed), 65535 for type 1, -1 for type
    // 2 and 4294967295 for any other code. The longest form is "-2147483648".
    switch (type) {
        case 0:
            return writeSigned(at, int16_t(slot & 0xFFFFu));
        case 1:
            return writeUnsigned(at, slot & 0xFFFFu);
        case 2:
            return writeSigned(at, int32_t(slot));
        default:
            // UINT32, fixed point, FLOAT32, and the codes that are never captured: the raw
            // slot, so that every field is there and reads back as it was.
            return writeUnsigned(at, slot);
    }
}

// ---- reading -------------------------------------------------------------------------------

// One line of the file: where its bytes start and end (without the line break).
struct LineSpan {
    qsizetype begin;
    qsizetype end;
};

// Accepts LF, CR LF and a lone CR as line ends. A last line with no break is kept, and a break at
// the very end adds no empty line: "a\n" gives one span.
std::vector<LineSpan> splitLineSpans(const QByteArray& bytes) {
    std::vector<LineSpan> lines;
    const char* p = bytes.constData();
    const qsizetype size = bytes.size();
    // Sample lines are about 30 bytes long.
    lines.reserve(size_t(size / 24 + 16));
    qsizetype begin = 0;
    while (begin < size) {
        const auto* lf =
            static_cast<const char*>(std::memchr(p + begin, '\n', size_t(size - begin)));
        const qsizetype nl = lf ? lf - p : size;
        const auto* cr = static_cast<const char*>(std::memchr(p + begin, '\r', size_t(nl - begin)));
        if (cr) {
            // CR LF, or a lone CR that ends a line of its own.
            const qsizetype at = cr - p;
            lines.push_back({begin, at});
            // A CR directly before the LF consumes both, so "a\r\nb" gives "a" and "b". Otherwise
            // scanning resumes right after the CR.
            begin = at + 1 == nl ? nl + 1 : at + 1;
        } else {
            lines.push_back({begin, nl});
            begin = nl + 1;
        }
    }
    return lines;
}

QByteArrayView trimmedView(const QByteArray& bytes, LineSpan s) {
    const char* p = bytes.constData();
    qsizetype b = s.begin;
    qsizetype e = s.end;
    // Strips bytes 0..32, meaning spaces, TABs and control characters, from both ends. This also
    // drops the TAB the writer puts after a line's last field.
    while (b < e && uchar(p[b]) <= 32) {
        ++b;
    }
    while (e > b && uchar(p[e - 1]) <= 32) {
        --e;
    }
    return QByteArrayView(p + b, e - b);
}

bool isSectionLine(QByteArrayView line) {
    // Text after the first ']' is ignored, and "[]" is not a section because ']' must come after
    // index 0.
    return !line.isEmpty() && line.front() == '[' && line.indexOf(']') > 0;
}

bool isSection(QByteArrayView line, const char* name) {
    if (!isSectionLine(line)) {
        return false;
    }
    // The name between '[' and the first ']' is decoded from GBK and trimmed before comparison, so
    // "[ Wave ]" matches "Wave".
    const QString text = fromGbk(line.sliced(1, line.indexOf(']') - 1).toByteArray());
    return equalsNoCase(trimText(text), QString::fromLatin1(name));
}

// A decimal integer with an optional sign, blanks around it allowed; nothing when the
// text is anything else or does not fit 64 bits.
std::optional<int64_t> parseField(QByteArrayView field) {
    const char* c = field.data();
    const char* e = c + field.size();
    while (c < e && uchar(*c) <= 32) {
        ++c;
    }
    while (e > c && uchar(e[-1]) <= 32) {
        --e;
    }
    bool negative = false;
    if (c < e && (*c == '-' || *c == '+')) {
        negative = *c == '-';
        ++c;
    }
    if (c == e) {
        return std::nullopt;
    }
    // Up to 18 digits cannot overflow; longer numbers are checked digit by digit.
    uint64_t v = 0;
    // One more than INT64_MAX for a negative number lets "-9223372036854775808" read as INT64_MIN.
    // The same digits without '-' are refused.
    const uint64_t limit = uint64_t(INT64_MAX) + (negative ? 1 : 0);
    for (qsizetype digits = 0; c < e; ++c, ++digits) {
        // Unsigned subtraction makes bytes below '0' wrap to large values, so the single test d >
        // 9 rejects non-digits on both sides.
        const unsigned d = unsigned(uchar(*c)) - unsigned('0');
        if (d > 9) {
            return std::nullopt;
        }
        // Nineteen or more digits can exceed the limit. The test v > (limit - d) / 10 refuses
        // exactly when v * 10 + d would pass it.
        if (digits >= 18 && v > (limit - d) / 10) {
            return std::nullopt;
        }
        v = v * 10 + d;
    }
    // "-0" gives 0.
    return negative ? int64_t(uint64_t(0) - v) : int64_t(v);
}

// A sample line of four numbers (an optional sign and up to 18 digits each) with one TAB
// between them and nothing else; false for anything else, which the exact rules then read.
bool parsePlainLine(QByteArrayView line, uint32_t* out) {
    // Takes no blanks at all. The caller trims the line, so the writer's trailing TAB is gone and
    // exactly three TABs remain between the four numbers.
    const char* c = line.data();
    const char* const e = c + line.size();
    for (int n = 0; n < kWaveChannels; ++n) {
        bool negative = false;
        if (c < e && (*c == '-' || *c == '+')) {
            negative = *c == '-';
            ++c;
        }
        const char* const digits = c;
        uint64_t v = 0;
        while (c < e && unsigned(uchar(*c)) - unsigned('0') <= 9) {
            v = v * 10 + unsigned(uchar(*c) - '0');
            ++c;
        }
        // At least one digit is required. The cap of 18 digits keeps v from overflowing uint64_t,
        // and longer numbers fall through to the exact rules.
        if (c == digits || c - digits > 18) {
            return false;
        }
        // Keeps the low 32 bits: "-1" gives 0xFFFFFFFF and "65535" gives 0x0000FFFF.
        out[n] = uint32_t(negative ? uint64_t(0) - v : v);
        if (n < kWaveChannels - 1) {
            if (c == e || *c != '\t') {
                return false;
            }
            ++c;
        }
    }
    // Any text after the fourth number, such as a fifth field, rejects the fast path.
    return c == e;
}

// A line or channel of 0 means it does not apply, and toString then adds no "line n:" prefix.
WaveFileError refusal(WaveFileRefusal reason, int line = 0, int channel = 0,
                      const QString& text = QString()) {
    return WaveFileError{reason, line, channel, text};
}

}  // namespace

// Sixteen bytes cover the 11 characters writeSample can produce.
QByteArray WaveSampleText(uint8_t sampleType, uint32_t slot) {
    char text[16];
    return QByteArray(text, writeSample(text, sampleType, slot) - text);
}

// The line count comes from Samples[0]. Other channels with shorter vectors write 0 for the slots
// they lack.
QByteArray WaveFileBytes(const WaveFileData& d) {
    const int length = d.length();
    QByteArray out;
    // About 8 characters per field.
    out.reserve(4096 + qsizetype(length) * 36 + kWaveFileParameterWords * 12);

    appendLine(out, QStringLiteral("[SoftWare]"));
    appendLine(out, QStringLiteral("Version=") + d.Version);
    appendLine(out, QString());
    appendLine(out, QStringLiteral("[BottomSoft 1#]"));
    appendLine(out, QStringLiteral(u"底层软件信息号=") + trimText(d.Identity.DriTypeLab));
    appendLine(out, QStringLiteral(u"底层软件版本=") + trimText(d.Identity.SoftVerLab));
    appendLine(out, QStringLiteral(u"最后升级时间=") + trimText(d.Identity.SoftDateLab));
    appendLine(out, QStringLiteral(u"应用类型=") + trimText(d.Identity.DriUseIDLab));
    appendLine(out, QStringLiteral(u"产品系列号=") + trimText(d.Identity.ProSeriNoLab));
    appendLine(out, QStringLiteral(u"驱动器信息号=") + trimText(d.Identity.DriInfNumLab));
    appendLine(out, QString());
    appendLine(out, QStringLiteral("[ParaNote]"));
    appendLine(out, QStringLiteral("ParaNote=") + JoinNoteLines(d.NoteLines));
    appendLine(out, QStringLiteral("LineNum=") + QString::number(d.NoteLines.size()));
    appendLine(out, QStringLiteral("DateTime=") + d.DateTime);
    appendLine(out, QString());
    appendLine(out, QStringLiteral("[ID]"));
    appendLine(out, QStringLiteral("FileID=") + QString::fromUtf16(kWaveFileId));
    appendLine(out, QStringLiteral("Driver1Type=") + d.Model);
    // The drive type and version once as UTF-8 bytes, once as GBK, under the same keys: an
    // INI reader that takes the first occurrence gets the UTF-8 form.
    const QString hardType = trimText(d.Identity.DriTypeLab);
    const QString paraVer = trimText(d.Identity.SoftVerLab);
    // Appended as raw UTF-8 bytes, bypassing the GBK encoding of appendLine.
    out += "HardType1=" + hardType.toUtf8() + "\r\n";
    appendLine(out, QStringLiteral("HardType1=") + hardType);
    out += "ParaVer1=" + paraVer.toUtf8() + "\r\n";
    appendLine(out, QStringLiteral("ParaVer1=") + paraVer);
    for (int n = 0; n < kWaveChannels; ++n) {
        appendLine(out, channelKey(n, "Nme=") + trimText(d.Channels[n].Name));
    }
    for (int n = 0; n < kWaveChannels; ++n) {
        appendLine(out, channelKey(n, "Idx=") + QString::number(d.Channels[n].SourceIndex));
    }
    for (int n = 0; n < kWaveChannels; ++n) {
        appendLine(out, channelKey(n, "Uit=") + d.Channels[n].Unit);
    }
    for (int n = 0; n < kWaveChannels; ++n) {
        appendLine(out, channelKey(n, "DT=") + QString::number(d.Channels[n].SampleType));
    }
    // The shortest text that reads back as the same number ("0.76" for 0.76).
    appendLine(out, QStringLiteral("EachDotTime=") +
                        QString::number(d.EachDotTime, 'g', QLocale::FloatingPointShortest));
    appendLine(out, QString());

    appendLine(out, QStringLiteral("[Wave]"));
    // The Length line must come directly after [Wave], because ParseWaveFile reads only that line
    // for it.
    out += "Length=" + QByteArray::number(length) + "\r\n";
    // Each sample line is at most 4 × 12 + 2 characters.
    const qsizetype start = out.size();
    out.resize(start + qsizetype(length) * 50);
    char* at = out.data() + start;
    for (int k = 0; k < length; ++k) {
        for (int n = 0; n < kWaveChannels; ++n) {
            const std::vector<uint32_t>& s = d.Samples[n];
            at = writeSample(at, d.Channels[n].SampleType, k < int(s.size()) ? s[k] : 0);
            *at++ = '\t';
        }
        *at++ = '\r';
        *at++ = '\n';
    }
    // Drops the unused tail of the worst-case reservation before more lines are appended.
    out.truncate(at - out.data());
    appendLine(out, QString());

    appendLine(out, QStringLiteral("[PraVal]"));
    // The text is fixed, whatever the number of entries in Parameters.
    appendLine(out, QStringLiteral("PraLen=01FF"));
    for (size_t j = 0; j < d.Parameters.size(); ++j) {
        QString line = hexText(j, 2) + QLatin1Char('=');
        // An empty entry writes the key and '=' with nothing after it. A value is padded with
        // zeros to five digits, so 42 becomes "00042".
        if (d.Parameters[j]) {
            line += QStringLiteral("%1").arg(*d.Parameters[j], 5, 10, QLatin1Char('0'));
        }
        appendLine(out, line);
    }
    return out;
}

int waveLengthIndex(int length) {
    // 2000 samples give 2.5, which rounds to 2 and gives item 1. 100 samples give 0, which clamps
    // up to item 0. 100000 samples give 125, which clamps down to 79.
    const double z = std::nearbyint(double(length) / 800.0);  // ties to even
    return std::clamp(int(z) - 1, 0, 79);
}

QString WaveFileError::toString() const {
    QString where;
    if (line > 0) {
        where = QStringLiteral("line %1: ").arg(line);
    }
    switch (reason) {
        case WaveFileRefusal::Empty:
            return QStringLiteral("the file is empty");
        case WaveFileRefusal::NoIdSection:
            return QStringLiteral("no [ID] section");
        case WaveFileRefusal::WrongFileId:
            return QStringLiteral("[ID] FileID is not Halvorn: ") + text;
        case WaveFileRefusal::NoWaveSection:
            return QStringLiteral("no [Wave] section");
        case WaveFileRefusal::BadLength:
            return where + QStringLiteral("Length must be 1..%1: ").arg(kWaveFileMaxLength) + text;
        case WaveFileRefusal::MissingSamples:
            return where + QStringLiteral("fewer sample lines than Length=") + text;
        case WaveFileRefusal::BadSampleField:
            return where + QStringLiteral("field %1 is not an integer: ").arg(channel) + text;
        case WaveFileRefusal::BadSampleType:
            // Reports the 1-based channel carried in the error, with no line number.
            return QStringLiteral("Wve1_%1DT is not a type code 0..255: ").arg(channel) + text;
        case WaveFileRefusal::BadEachDotTime:
            return QStringLiteral("EachDotTime is not a time of 0 ms or more: ") + text;
    }
    return QString();
}

WaveFileResult ParseWaveFile(const QByteArray& bytes) {
    // Lines are kept as spans into `bytes`, so the sample block is never copied before it is read.
    const std::vector<LineSpan> lines = splitLineSpans(bytes);
    const qsizetype lineCount = qsizetype(lines.size());
    qsizetype waveLine = -1;
    bool anyText = false;
    for (qsizetype i = 0; i < lineCount; ++i) {
        const QByteArrayView t = trimmedView(bytes, lines[size_t(i)]);
        anyText = anyText || !t.isEmpty();
        // "[Wave]" is six bytes long, so shorter lines skip the GBK decoding inside isSection. The
        // scan stops at the first [Wave].
        if (t.size() >= 6 && isSection(t, "Wave")) {
            waveLine = i;
            break;
        }
    }
    // Because the scan stops at [Wave], which is itself text, Empty means the whole file is blank.
    if (!anyText && waveLine < 0) {
        return refusal(WaveFileRefusal::Empty);
    }

    // The sample lines: where they are and how many, before the INI part is read.
    int length = 0;
    if (waveLine >= 0) {
        // Only the line right after [Wave] is read. A Length key further down the section is not
        // looked for.
        const qsizetype lengthLine = waveLine + 1;
        const QByteArrayView t = lengthLine < lineCount
                                     ? trimmedView(bytes, lines[size_t(lengthLine)])
                                     : QByteArrayView();
        const qsizetype eq = t.indexOf('=');
        // The key is taken as Latin-1 text before the first '=', and a line with no '=' or nothing
        // before it gives no key. The value then goes through parseField, so blanks and a '+' are
        // allowed.
        const QString key = eq > 0 ? trimText(QString::fromLatin1(t.first(eq))) : QString();
        std::optional<int64_t> v;
        if (equalsNoCase(key, u"Length")) {
            v = parseField(t.sliced(eq + 1));
        }
        if (!v || *v < 1 || *v > kWaveFileMaxLength) {
            // Reported below, after the [ID] checks, so a file that is no wave file at all
            // is named as such.
            length = -1;
        } else {
            length = int(*v);
        }
    }

    // Header keys: every line except the samples, read by the INI rules.
    const qsizetype sampleBegin = waveLine >= 0 ? waveLine + 2 : lineCount;
    const qsizetype sampleEnd =
        waveLine >= 0 && length > 0 ? std::min(lineCount, sampleBegin + length) : sampleBegin;
    QByteArray iniBytes;
    auto appendLines = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const LineSpan s = lines[size_t(i)];
            iniBytes.append(bytes.constData() + s.begin, s.end - s.begin);
            iniBytes.append("\r\n");
        }
    };
    // Lines are rejoined with CR LF, so IniFile sees the same lines whatever line ends the file
    // used.
    appendLines(0, std::min(sampleBegin, lineCount));
    appendLines(sampleEnd, lineCount);
    const IniFile ini = IniFile::fromBytes(iniBytes);

    // [ID] and FileID are checked before [Wave] and Length, so a file of another kind is refused
    // as such.
    if (!ini.hasSection(kId)) {
        return refusal(WaveFileRefusal::NoIdSection);
    }
    const QString fileId = trimText(ini.readString(kId, QStringLiteral("FileID")));
    if (!equalsNoCase(fileId, QStringView(kWaveFileId))) {
        return refusal(WaveFileRefusal::WrongFileId, 0, 0, fileId);
    }
    if (waveLine < 0) {
        return refusal(WaveFileRefusal::NoWaveSection);
    }
    if (length < 0) {
        const QString text =
            waveLine + 1 < lineCount
                ? fromGbk(trimmedView(bytes, lines[size_t(waveLine + 1)]).toByteArray())
                : QString();
        // Reports the 1-based number of the Length line: span index waveLine + 1 is file line
        // waveLine + 2.
        return refusal(WaveFileRefusal::BadLength, int(waveLine + 2), 0, text);
    }

    WaveFileData d;
    for (int n = 0; n < kWaveChannels; ++n) {
        WaveFileChannel& c = d.Channels[n];
        c.Name = trimText(ini.readString(kId, channelKey(n, "Nme")));
        c.Unit = trimText(ini.readString(kId, channelKey(n, "Uit")));
        const std::optional<int32_t> index =
            parseInt32(trimText(ini.readString(kId, channelKey(n, "Idx"))));
        // A missing or non-numeric Idx becomes -1. A missing DT keeps type 0, but a DT that is
        // present and out of 0..255 refuses the file.
        c.SourceIndex = index ? *index : -1;
        if (const std::optional<QString> dt = ini.value(kId, channelKey(n, "DT"))) {
            const QString t = trimText(*dt);
            const std::optional<int32_t> code = parseInt32(t);
            if (!code || *code < 0 || *code > 255) {
                return refusal(WaveFileRefusal::BadSampleType, 0, n + 1, t);
            }
            c.SampleType = uint8_t(*code);
        }
    }
    if (const std::optional<QString> each = ini.value(kId, QStringLiteral("EachDotTime"))) {
        QString t = trimText(*each);
        // A file written where the decimal separator is a comma.
        if (!t.contains(u'.')) {
            t.replace(u',', u'.');
        }
        const std::optional<double> v = parseDouble(t);
        // NaN and the infinities are refused. Zero is allowed.
        if (!v || !std::isfinite(*v) || *v < 0.0) {
            return refusal(WaveFileRefusal::BadEachDotTime, 0, 0, trimText(*each));
        }
        d.EachDotTime = *v;
    }

    for (auto& s : d.Samples) {
        // The buffers are zero-filled, so a skipped sample line leaves its slots at 0.
        s.assign(size_t(length), 0u);
    }
    uint32_t* samples[kWaveChannels];
    for (int n = 0; n < kWaveChannels; ++n) {
        samples[n] = d.Samples[n].data();
    }
    for (int k = 0; k < length; ++k) {
        const qsizetype at = sampleBegin + k;
        const QByteArrayView t =
            at < lineCount ? trimmedView(bytes, lines[size_t(at)]) : QByteArrayView();
        // The file ending, or a section header appearing, before Length sample lines have been
        // read refuses the file. The reported line is the 1-based number of the first missing
        // line.
        if (at >= lineCount || isSectionLine(t)) {
            return refusal(WaveFileRefusal::MissingSamples, int(at + 1), 0,
                           QString::number(length));
        }
        // The line as the writer makes it: four plain numbers and single TABs.
        uint32_t values[kWaveChannels];
        if (parsePlainLine(t, values)) {
            for (int n = 0; n < kWaveChannels; ++n) {
                samples[n][k] = values[n];
            }
            continue;
        }
        // Exactly four TAB-separated fields, else the line is skipped.
        qsizetype tabs[3];
        int tabCount = 0;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i] == '\t') {
                if (tabCount == 3) {
                    tabCount = 4;
                    break;
                }
                tabs[tabCount++] = i;
            }
        }
        if (tabCount != 3) {
            continue;
        }
        qsizetype from = 0;
        for (int n = 0; n < kWaveChannels; ++n) {
            // The last field runs to the end of the trimmed line. Fields may carry blanks and a
            // sign, which parseField allows, and they may be longer than the fast path accepts.
            const qsizetype to = n < 3 ? tabs[n] : t.size();
            const QByteArrayView field = t.sliced(from, to - from);
            const std::optional<int64_t> v = parseField(field);
            if (!v) {
                return refusal(WaveFileRefusal::BadSampleField, int(at + 1), n + 1,
                               fromGbk(field.toByteArray()));
            }
            // Wraps to 32 bits: "-1" gives 0xFFFFFFFF and "4294967296" gives 0.
            samples[n][k] = uint32_t(uint64_t(*v));
            from = to + 1;
        }
    }

    const QString noteSection = QStringLiteral("ParaNote");
    QStringList note = SplitNoteLines(ini.readString(noteSection, QStringLiteral("ParaNote")),
                                      ini.readInt(noteSection, QStringLiteral("LineNum"), 100));
    if (!note.isEmpty()) {
        note.removeLast();  // the piece after the final "%"
    }
    d.NoteLines = note;
    d.DateTime = ini.readString(noteSection, QStringLiteral("DateTime"));
    // Driver1Type, Version and the identity captions are read as stored. Only the identity
    // captions are trimmed, and only when written.
    d.Model = ini.readString(kId, QStringLiteral("Driver1Type"));
    d.Version = ini.readString(QStringLiteral("SoftWare"), QStringLiteral("Version"));
    const QString soft = QStringLiteral("BottomSoft 1#");
    d.Identity.DriTypeLab = ini.readString(soft, QStringLiteral(u"底层软件信息号"));
    d.Identity.SoftVerLab = ini.readString(soft, QStringLiteral(u"底层软件版本"));
    d.Identity.SoftDateLab = ini.readString(soft, QStringLiteral(u"最后升级时间"));
    d.Identity.DriUseIDLab = ini.readString(soft, QStringLiteral(u"应用类型"));
    d.Identity.ProSeriNoLab = ini.readString(soft, QStringLiteral(u"产品系列号"));
    d.Identity.DriInfNumLab = ini.readString(soft, QStringLiteral(u"驱动器信息号"));
    return d;
}

}  // namespace tevra
