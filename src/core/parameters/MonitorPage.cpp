/*
 * Resolves monitor lists against the model's register list and shows their live values in a
 * three-column grid. LoadMonitorItems chooses the list source by permission level and passes it to
 * one of two resolvers, each of which keeps a resolved flag at the same index as its entry.
 * SetItems stores the result and rebuilds the grid. UpdateMonitorValues reads each resolved row
 * over the DriveLink and formats the value with MonitorValueText.
 */
#include "parameters/MonitorPage.h"

#include "description/ProtectedTextFile.h"
#include "description/SignalSections.h"
#include "description/WaveRegDefSection.h"
#include "link/DriveLink.h"
#include "text/TextUtil.h"

namespace tevra {

MonitorItems ResolveUserMonitors(MonitorList entries, const RegisterList& registers) {
    MonitorItems items;
    items.resolved.reserve(entries.size());
    for (MonitorEntry& e : entries) {
        const QString name = trimText(e.RegisterName);
        bool found = false;
        for (const RegisterEntry& r : registers) {
            // Both names are trimmed, so padding on either side does not stop a match; the break
            // makes the first matching register win.
            if (trimText(r.Name) == name) {
                e.Number = r.Number;
                e.TypeCode = r.TypeCode;
                found = true;
                break;
            }
        }
        // One flag is appended per entry in loop order, so resolved[i] always belongs to
        // entries[i].
        items.resolved.append(found);
    }
    items.entries = std::move(entries);
    return items;
}

MonitorItems ResolveAdministratorMonitors(MonitorList entries, const RegisterList& registers) {
    MonitorItems items;
    for (MonitorEntry& e : entries) {
        for (const RegisterEntry& r : registers) {
            if (r.Number == e.Number) {
                e.TypeCode = r.TypeCode;
                break;
            }
        }
    }
    // Every administrator entry counts as resolved, matched or not; an unmatched entry keeps the
    // TypeCode it was read with.
    items.resolved = QVector<bool>(entries.size(), true);
    items.entries = std::move(entries);
    return items;
}

DescriptionResult<MonitorItems> LoadMonitorItems(const ProgramFolders& folders,
                                                 const QStringList& modelLines,
                                                 const RegisterList& registers,
                                                 bool administrator) {
    if (administrator) {
        auto list = ReadWaveRegDefSection(modelLines);
        // A failed section read returns its error unchanged, and nothing is resolved.
        if (!list) {
            return list.error();
        }
        return ResolveAdministratorMonitors(std::move(list).value(), registers);
    }
    auto list = ReadUserMonitorSections(folders, protected_file::kSystemDescription);
    if (!list) {
        return list.error();
    }
    return ResolveUserMonitors(std::move(list).value(), registers);
}

QString MonitorValueText(int64_t value, int32_t coefficient) {
    // Example: value 1234 with coefficient 10 gives "123.40"; with coefficient 0 or 1 it stays
    // "1234".
    if (coefficient == 0 || coefficient == 1) {
        return QString::number(value);
    }
    // Example: -4 with coefficient 1000 is -0.004, which formats as "-0.00" and is trimmed below
    // to "0.00".
    QString text = QString::number(static_cast<double>(value) / coefficient, 'f', 2);
    if (text == QLatin1String("-0.00")) {
        text.remove(0, 1);  // a small negative value rounds to 0.00, not "-0.00"
    }
    return text;
}

MonitorPage::MonitorPage(DriveLink& link, QObject* parent)
    : QObject(parent), link_(link), grid_(3, this) {
    // Three columns; with no items yet, the grid holds only the header row.
    FillMonitorGrid();
}

void MonitorPage::SetItems(MonitorItems items) {
    items_ = std::move(items);
    FillMonitorGrid();
}

void MonitorPage::FillMonitorGrid() {
    grid_.setCell(0, 0, QStringLiteral(u" 名称"));
    grid_.setCell(0, 1, QStringLiteral(u" 实时值"));
    grid_.setCell(0, 2, QStringLiteral(u" 单位"));
    QVector<QStringList> rows;
    rows.reserve(items_.entries.size());
    for (const MonitorEntry& e : items_.entries) {
        rows.append({trimText(e.Name), QString(), trimText(e.Unit)});
    }
    // Row 0 keeps the headers, so data row r shows entry r-1.
    grid_.setDataRows(rows);
}

const MonitorEntry* MonitorPage::typeEntry(int index) const {
    const MonitorList& list = items_.entries;
    // Only earlier entries are searched, and a missing resolved flag counts as resolved. Example:
    // if entries 0 and 2 share a Number, entry 2 uses entry 0's TypeCode and Coefficient.
    for (int j = 0; j < index; ++j) {
        if (list[j].Number == list[index].Number && items_.resolved.value(j, true)) {
            return &list[j];
        }
    }
    return &list[index];
}

bool MonitorPage::RowReadable(int row) const {
    const int index = row - 1;
    if (index < 0 || index >= items_.entries.size() || !items_.resolved.value(index, true)) {
        return false;
    }
    // The code tested comes from typeEntry, so it may be another entry's code.
    return typeEntry(index)->TypeCode <= 3;
}

void MonitorPage::UpdateMonitorValues() {
    const MonitorList& list = items_.entries;
    // One is subtracted for the header row, and the smaller count keeps the loop inside both the
    // grid and the list.
    const int rows = std::min<int>(grid_.gridRowCount() - 1, static_cast<int>(list.size()));
    for (int r = 1; r <= rows; ++r) {
        const int index = r - 1;
        if (!items_.resolved.value(index, true)) {
            continue;
        }
        const MonitorEntry* first = typeEntry(index);
        int64_t v = 0;
        switch (first->TypeCode) {
            case 0:
            case 1: {
                uint16_t w = 0;
                // The address is the row's own Number; only the type and coefficient come from the
                // first entry. A failed read keeps the previous cell text.
                if (!link_.ReadWord(list[index].Number, w)) {
                    continue;
                }
                // Example: word 0xFFFF gives -1 for code 0 and 65535 for code 1.
                v = first->TypeCode == 0 ? static_cast<int64_t>(static_cast<int16_t>(w)) : w;
                break;
            }
            case 2:
            case 3: {
                uint32_t d = 0;
                if (!link_.ReadDWord(list[index].Number, d)) {
                    continue;
                }
                v = first->TypeCode == 2 ? static_cast<int64_t>(static_cast<int32_t>(d)) : d;
                break;
            }
            default:
                continue;
        }
        grid_.setCell(r, 1, QLatin1Char(' ') + MonitorValueText(v, first->Coefficient));
    }
}

}  // namespace tevra
