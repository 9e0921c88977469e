// The encoder description reader over arbitrary text: entries with 16-bit numbers and
// bounds that fit 32 bits, and an error that names a line of the text; never a crash or a
// hang.

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "description/EncoderSection.h"
#include "text/Gbk.h"
#include "text/TextUtil.h"

using namespace tevra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines = splitLines(
        fromGbk(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    const auto r = ReadEncoderDescription(lines, QStringLiteral("\\System\\Encoder.ddt"));
    if (!r) {
        __builtin_trap();  // the reader of decoded lines has no error of its own
    }
    if (r->error) {
        const DescriptionError& e = *r->error;
        if (e.lineNumber < 1 || e.lineNumber > lines.size() || e.field.isEmpty()) {
            __builtin_trap();
        }
        (void)e.toString();
    }
    for (const ParameterEntry& e : r->entries) {
        if (e.LowerBound < INT32_MIN || e.LowerBound > INT32_MAX || e.UpperBound < INT32_MIN ||
            e.UpperBound > INT32_MAX || e.TypeCode > 3 || e.Name.size() > 100 ||
            e.RangeText.size() > 31) {
            __builtin_trap();
        }
    }
    return 0;
}
