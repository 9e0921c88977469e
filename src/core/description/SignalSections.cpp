/*
 * Reads the "[Wave" and "[UserMonitor" pattern sections of a system description into wave source
 * and user monitor lists, whose entries share one shape. readSignals finds the spans and reads
 * each line once, even where spans overlap. It stores each key line's value and marks that line's
 * field in a SectionFields, and after finish() each span takes, for every field, the value of its
 * last line setting it. A Coefficient that is not a decimal integer refuses its line, and the
 * first span in file order holding a refused line turns the whole read into an error. toEntries
 * copies the shared fields into either list type.
 */
#include <algorithm>

#include "description/SignalSections.h"

#include "description/SharedTextReaders.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

// Each pattern section looks at most 100 lines past its header.
constexpr int kScanLimit = 100;

// The fields both lists share.
struct Signal {
    QString name;
    QString registerName;
    QString hint;
    QString unit;
    // Stays 0 when a section sets no Coefficient.
    int32_t coefficient = 0;
};

// kSignalFields is the number of fields, not a field itself.
enum SignalField { kName, kReg, kHint, kUnit, kCoefficient, kSignalFields };

DescriptionResult<QVector<Signal>> readSignals(const DescriptionText& text, QStringView pattern,
                                               const QString& section) {
    const SectionErrors errors(text, section);
    const QVector<SectionSpan> spans =
        findSections(text, HeaderMatch::Pattern, pattern, kScanLimit);
    if (spans.isEmpty()) {
        return QVector<Signal>{};  // no tables over every line for nothing
    }
    // Each line in a section is read once, however many sections it lies in.
    std::vector<QString> values(size_t(text.size()));
    std::vector<int32_t> coefficients(size_t(text.size()));
    // Sections come in file order and none ends before the one before it: the lines a
    // section shares with those before it are the first of its lines.
    qsizetype readTo = 0;
    SectionFields fields(text.size(), kSignalFields);
    for (const SectionSpan& span : spans) {
        for (qsizetype i = std::max(span.begin, readTo); i < span.end; ++i) {
            const QStringView line = text.line(i);
            // Commented lines set nothing, even when they hold a key.
            if (line.startsWith(u';')) {
                continue;
            }
            QString& value = values[size_t(i)];
            // Keys are tried in this order and the first match wins, and a key may appear anywhere
            // in the line. So "Hint=Name=x" counts as a Name line with the value "Hint=x".
            if (auto v = keyLineValue(line, u"Name=", u"Name=")) {
                value = fitField(*v, 50);
                fields.set(i, kName);
            } else if (auto v = keyLineValue(line, u"Reg=", u"Reg=")) {
                value = fitField(*v, 50);
                fields.set(i, kReg);
            } else if (auto v = keyLineValue(line, u"Hint=", u"Hint=")) {
                value = fitField(*v, 100);
                fields.set(i, kHint);
            } else if (auto v = keyLineValue(line, u"Unit=", u"Unit=")) {
                value = fitField(*v, 10);
                fields.set(i, kUnit);
            } else if (auto v = keyLineValue(line, u"Coefficient=", u"Coefficient=")) {
                value = *v;
                if (auto c = parseDecimalField32(*v)) {
                    coefficients[size_t(i)] = *c;
                    fields.set(i, kCoefficient);
                } else {
                    // A refused line sets no field, so the span that holds it has no Coefficient
                    // from that line.
                    fields.setBad(i);
                }
            }
        }
        readTo = std::max(readTo, span.end);
    }
    fields.finish();
    QVector<Signal> out;
    out.reserve(spans.size());
    for (const SectionSpan& span : spans) {
        // The refused line is checked before any field is taken, and its raw text is reported as
        // the "Coefficient" value.
        if (const qsizetype bad = fields.firstBad(span); bad >= 0) {
            return errors.badNumber(bad, QStringLiteral("Coefficient"), values[size_t(bad)],
                                    QStringLiteral("a decimal integer"));
        }
        Signal s;
        auto take = [&](int field, QString& into) {
            // A field that the span never sets keeps the empty default.
            if (const qsizetype at = fields.last(span, field); at >= 0) {
                into = values[size_t(at)];
            }
        };
        take(kName, s.name);
        take(kReg, s.registerName);
        take(kHint, s.hint);
        take(kUnit, s.unit);
        if (const qsizetype at = fields.last(span, kCoefficient); at >= 0) {
            s.coefficient = coefficients[size_t(at)];
        }
        out.append(std::move(s));
    }
    return out;
}

// The common fields of a wave source or user monitor entry.
template <typename List>
List toEntries(const QList<Signal>& signalList) {
    List out;
    out.reserve(signalList.size());
    for (const Signal& s : signalList) {
        // Both list element types must have the RegisterName, Name, Unit, Hint and Coefficient
        // members.
        typename List::value_type e;
        e.RegisterName = s.registerName;
        e.Name = s.name;
        e.Unit = s.unit;
        e.Hint = s.hint;
        e.Coefficient = s.coefficient;
        out.append(std::move(e));
    }
    return out;
}

}  // namespace

DescriptionResult<WaveSourceList> ReadWaveSections(const QStringList& systemLines,
                                                   const QString& file) {
    return ReadWaveSections(DescriptionText(systemLines, file));
}

DescriptionResult<WaveSourceList> ReadWaveSections(const DescriptionText& text) {
    // The pattern is matched without regard to case, so "[Wave1]" and "[wave]" both start
    // sections; "[Wave...]" only labels errors.
    auto signalList = readSignals(text, u"[Wave", QStringLiteral("[Wave...]"));
    if (!signalList) {
        return signalList.error();
    }
    return toEntries<WaveSourceList>(*signalList);
}

DescriptionResult<MonitorList> ReadUserMonitorSections(const QStringList& systemLines,
                                                       const QString& file) {
    return ReadUserMonitorSections(DescriptionText(systemLines, file));
}

DescriptionResult<MonitorList> ReadUserMonitorSections(const DescriptionText& text) {
    auto signalList = readSignals(text, u"[UserMonitor", QStringLiteral("[UserMonitor...]"));
    if (!signalList) {
        return signalList.error();
    }
    return toEntries<MonitorList>(*signalList);
}

DescriptionResult<WaveSourceList> ReadWaveSections(const ProgramFolders& folders,
                                                   const QString& relativeName) {
    // A file that cannot be loaded or decoded comes back as this result's error.
    return readProtectedSections(folders, relativeName, [](const QStringList& l, const QString& f) {
        return ReadWaveSections(l, f);
    });
}

DescriptionResult<MonitorList> ReadUserMonitorSections(const ProgramFolders& folders,
                                                       const QString& relativeName) {
    return readProtectedSections(folders, relativeName, [](const QStringList& l, const QString& f) {
        return ReadUserMonitorSections(l, f);
    });
}

}  // namespace tevra
