/*
 * Reads motor gain models from an INI file and formats them for display. ReadGainModelNames lists
 * the names under [Model]. ReadGainModel reads one named section into a GainModel: six single
 * keys, a series number taken from the name, and rows "00" to "15" of eight tab-separated values,
 * each an integer of 0..65535. The first missing or bad value ends the read with a
 * DescriptionError naming the file, section, key and line. FileGainInfoTexts turns a model into
 * display texts.
 */
#include "tools/GainFile.h"

#include <cmath>

#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

// Every error here has the kind BadNumber. The line text is rebuilt as key=value, with the value
// cut to 60 characters.
DescriptionError gainError(const QString& section, const QString& key, const QString& value,
                           const QString& message) {
    DescriptionError e;
    e.kind = DescriptionErrorKind::BadNumber;
    e.file = QStringLiteral("Gain.dat");
    e.section = QStringLiteral("[%1]").arg(section);
    e.field = key;
    e.lineText = key + QLatin1Char('=') + value.left(60);
    e.message = message;
    return e;
}

// Trims the text, parses it as a 64-bit integer and keeps only 0..65535, so " 42 " gives 42 while
// "-1" and "70000" give nothing.
std::optional<uint16_t> word(QStringView text) {
    const auto v = parseInt64(trimView(text));
    if (!v || *v < 0 || *v > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(*v);
}

}  // namespace

QString GainModelSeriesText(const QString& modelName) {
    QString rest = modelName;
    // Drops at most two leading "_"-separated parts. "A_B_200" and "A_200" both give "200",
    // "A_B_C_1" gives "C_1", and a name without "_" is kept whole.
    for (int i = 0; i < 2; ++i) {
        const qsizetype at = rest.indexOf(QLatin1Char('_'));
        if (at >= 0) {
            rest = rest.mid(at + 1);
        }
    }
    return trimText(rest);
}

QStringList ReadGainModelNames(const IniFile& gainFile) {
    const QString section = QStringLiteral("Model");
    // Len defaults to 8. Names come from keys "0", "1", ..., and the list ends at the first empty
    // one, so a gap hides every later name.
    const int count = gainFile.readInt(section, QStringLiteral("Len"), 8);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString name = trimText(gainFile.readString(section, QString::number(i)));
        if (name.isEmpty()) {
            break;
        }
        names << name;
    }
    return names;
}

DescriptionResult<GainModel> ReadGainModel(const IniFile& gainFile, const QString& modelName) {
    GainModel m;
    m.name = trimText(modelName);
    // An empty name, or one without a section, fails before any key is read; this error names no
    // field.
    if (m.name.isEmpty() || !gainFile.hasSection(m.name)) {
        DescriptionError e;
        e.kind = DescriptionErrorKind::BadNumber;
        e.file = QStringLiteral("Gain.dat");
        e.section = QStringLiteral("[%1]").arg(m.name);
        e.message = QStringLiteral("the model has no section");
        return e;
    }
    // Pointers to members let one loop read the six keys in this order, stopping at the first one
    // that is missing or bad.
    const struct {
        const char* key;
        uint16_t GainModel::*field;
    } keys[] = {{"Jr", &GainModel::Jr}, {"Kt", &GainModel::Kt}, {"IN", &GainModel::In},
                {"nN", &GainModel::nN}, {"PN", &GainModel::PN}, {"Enc", &GainModel::Enc}};
    for (const auto& k : keys) {
        const QString key = QString::fromLatin1(k.key);
        const auto text = gainFile.value(m.name, key);
        if (!text) {
            return gainError(m.name, key, QString(), QStringLiteral("the key is missing"));
        }
        const auto v = word(*text);
        if (!v) {
            return gainError(m.name, key, *text,
                             QStringLiteral("\"%1\" is not an integer of 0..65535")
                                 .arg(trimText(*text).left(40)));
        }
        m.*k.field = *v;
    }
    const QString series = GainModelSeriesText(m.name);
    // The series must itself be an integer of 0..65535; "A_B_200" gives Series 200. A name whose
    // tail is not a number fails under the key "series".
    const auto seriesValue = word(series);
    if (!seriesValue) {
        return gainError(m.name, QStringLiteral("series"), m.name,
                         QStringLiteral("the series \"%1\" after the second \"_\" of the name is "
                                        "not an integer of 0..65535")
                             .arg(series.left(40)));
    }
    m.Series = *seriesValue;
    for (int r = 0; r < 16; ++r) {
        // Keys are two-digit, zero-padded row numbers, "00" through "15".
        const QString key = QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
        const auto text = gainFile.value(m.name, key);
        if (!text) {
            return gainError(m.name, key, QString(), QStringLiteral("the gain row is missing"));
        }
        // Eight values at tab characters; the eighth is the rest of the line.
        const QStringList parts = text->split(QLatin1Char('\t'));
        // Fewer than 8 parts is an error. Extra parts are joined back into the eighth value, so
        // "1\t...\t8\t9" makes "8\t9" the eighth value, which then fails the number check.
        if (parts.size() < 8) {
            return gainError(
                m.name, key, *text,
                QStringLiteral("the row holds %1 values instead of 8").arg(parts.size()));
        }
        for (int c = 0; c < 8; ++c) {
            const QString value = c < 7 ? parts.at(c) : parts.mid(7).join(QLatin1Char('\t'));
            const auto v = word(value);
            if (!v) {
                return gainError(m.name, key, *text,
                                 QStringLiteral("value %1 \"%2\" is not an integer of 0..65535")
                                     .arg(c + 1)
                                     .arg(trimText(value).left(40)));
            }
            m.GainTable[static_cast<size_t>(r)][static_cast<size_t>(c)] = *v;
        }
    }
    return m;
}

QString FormatGainNumber(double value) {
    // Rounds to four decimals, then drops trailing zeros and a bare point: 1.5 gives "1.5", 2.0
    // gives "2", and 0.00004 gives "0".
    QString s = QString::number(std::round(value * 10000.0) / 10000.0, 'f', 4);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')))) {
        s.chop(1);
    }
    if (s.endsWith(QLatin1Char('.'))) {
        s.chop(1);
    }
    return s;
}

GainInfoTexts FileGainInfoTexts(const GainModel& m) {
    GainInfoTexts t;
    // Jr and Kt are divided by 1000 and In by 100, so In 250 shows "2.5" and Jr 1234 shows
    // "1.234×10^-4".
    t.Jr = FormatGainNumber(m.Jr / 1000.0) + QStringLiteral(u"×10^-4");
    t.Kt = FormatGainNumber(m.Kt / 1000.0);
    t.In = FormatGainNumber(m.In / 100.0);
    t.Enc = QString::number(m.Enc);
    const QString series = GainModelSeriesText(m.name);
    // A carriage return separates the power and speed from the series in this text, while the
    // group title keeps them on one line.
    t.FitMotor = QStringLiteral(u"%1W/%2RPM\r%3系列").arg(m.PN).arg(m.nN).arg(series);
    t.GroupTitle = QStringLiteral(u"即将导入的增益信息(文件)----%1W/%2RPM %3系列")
                       .arg(m.PN)
                       .arg(m.nN)
                       .arg(series);
    return t;
}

}  // namespace tevra
