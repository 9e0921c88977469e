/*
 * Reads every "[...Zero]" section of a description text into a ZeroList, one ZeroEntry per
 * section, in the order findSections returns them. A first pass reads each line once: it keeps the
 * value text in values, the parsed Para number in numbers, and records in SectionFields which
 * field the line gives or that it is bad. A second pass builds each section's entry from those
 * records. A Para value that does not parse fails the whole read. The other overloads adapt a line
 * list or a protected file to this one.
 */
#include <algorithm>

#include "description/ZeroSections.h"

#include "description/SharedTextReaders.h"
#include "text/TextUtil.h"

namespace tevra {

namespace {
enum ZeroField { kName, kPara, kReg, kHint, kPermission, kZeroFields };
}  // namespace

DescriptionResult<ZeroList> ReadZeroSections(const QStringList& systemLines, const QString& file) {
    return ReadZeroSections(DescriptionText(systemLines, file));
}

DescriptionResult<ZeroList> ReadZeroSections(const DescriptionText& text) {
    constexpr int kScanLimit = 100;
    const SectionErrors errors(text, QStringLiteral("[...Zero]"));
    const QVector<SectionSpan> spans =
        findSections(text, HeaderMatch::Pattern, u"Zero]", kScanLimit);
    if (spans.isEmpty()) {
        return ZeroList{};  // no tables over every line for nothing
    }
    // Each line in a section is read once, however many sections it lies in.
    std::vector<QString> values(size_t(text.size()));
    std::vector<uint16_t> numbers(size_t(text.size()));
    // Sections come in file order and none ends before the one before it: the lines a
    // section shares with those before it are the first of its lines.
    qsizetype readTo = 0;
    SectionFields fields(text.size(), kZeroFields);
    for (const SectionSpan& span : spans) {
        for (qsizetype i = std::max(span.begin, readTo); i < span.end; ++i) {
            const QStringView line = text.line(i);
            // Lines starting with ";" are skipped, so they never set a field.
            if (line.startsWith(u';')) {
                continue;
            }
            QString& value = values[size_t(i)];
            if (auto v = keyLineValue(line, u"Name=", u"Name=")) {
                value = fitField(*v, 50);
                fields.set(i, kName);
            } else if (auto v = keyLineValue(line, u"Para=", u"Para=Pr")) {
                value = *v;
                // A Para value that does not parse marks the line bad. Its text stays in values so
                // that the error can quote it.
                if (auto n = parseHexField16(*v)) {
                    numbers[size_t(i)] = *n;
                    fields.set(i, kPara);
                } else {
                    fields.setBad(i);
                }
            } else if (auto v = keyLineValue(line, u"Reg=", u"Reg=")) {
                value = fitField(*v, 52);
                fields.set(i, kReg);
            } else if (auto v = keyLineValue(line, u"Hint=", u"Hint=")) {
                value = fitField(*v, 1000);
                fields.set(i, kHint);
            } else if (auto v = keyLineValue(line, u"Permission=", u"Permission=")) {
                value = fitField(*v, 10);
                fields.set(i, kPermission);
            }
        }
        readTo = std::max(readTo, span.end);
    }
    fields.finish();
    ZeroList out;
    out.reserve(spans.size());
    for (const SectionSpan& span : spans) {
        // The first section with a bad line ends the read with an error, and no entries are
        // returned.
        if (const qsizetype bad = fields.firstBad(span); bad >= 0) {
            return errors.badNumber(bad, QStringLiteral("ParaNumber"), values[size_t(bad)],
                                    QStringLiteral("a hexadecimal parameter number"));
        }
        ZeroEntry e;
        auto take = [&](int field, QString& into) {
            // If a key repeats within a section, take uses the line that fields.last reports.
            if (const qsizetype at = fields.last(span, field); at >= 0) {
                into = values[size_t(at)];
            }
        };
        take(kName, e.Name);
        take(kReg, e.RegisterName);
        take(kHint, e.Hint);
        take(kPermission, e.Permission);
        if (const qsizetype at = fields.last(span, kPara); at >= 0) {
            e.ParaNumber = numbers[size_t(at)];
            // HasPara tells a missing Para apart from a Para number of 0.
            e.HasPara = true;
        }
        out.append(std::move(e));
    }
    return out;
}

DescriptionResult<ZeroList> ReadZeroSections(const ProgramFolders& folders,
                                             const QString& relativeName) {
    return readProtectedSections(folders, relativeName, [](const QStringList& l, const QString& f) {
        return ReadZeroSections(l, f);
    });
}

}  // namespace tevra
