/*
 * Holds the real-time monitor grid: a header row, then registers from row 1, with count_ as the
 * next free row (1 after clear). add expands an array name into one row per element at computed
 * addresses, and remove shifts the later rows up. load and save keep the rows in the RealMoniReg
 * section as address|name|type strings keyed by row number.
 */
#include "debug/RegisterMonitor.h"

#include <algorithm>

#include "debug/RegisterValueFormat.h"
#include "ini/IniFile.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {

namespace {

const QString kSection = QStringLiteral("RealMoniReg");

}  // namespace

// The base is the text before the first '['. The count is the number up to the next ']', or 0 when
// that text is not a number, so "x[]" and "x[abc]" both give 0.
std::optional<RegisterArrayName> parseRegisterArrayName(const QString& name) {
    const qsizetype open = name.indexOf(u'[');
    if (open < 0) {
        return std::nullopt;
    }
    RegisterArrayName result;
    result.base = name.left(open);
    const qsizetype close = name.indexOf(u']', open + 1);
    if (close > open) {
        result.count = parseInt32(QStringView(name).mid(open + 1, close - open - 1)).value_or(0);
    }
    return result;
}

int registerElementStep(QStringView typeName) {
    // 32-bit types take two 16-bit address units per element; every other type takes one.
    return registerTypeOf(typeName).words() == 2 ? 2 : 1;
}

RegisterMonitor::RegisterMonitor() : grid_(5) {
    grid_.setGridRowCount(kRows);
    const QString header[] = {QStringLiteral("地址"), QStringLiteral("名称"), QStringLiteral("HEX"),
                              QStringLiteral("DEC"), QStringLiteral("类型")};
    for (int c = 0; c < 5; ++c) {
        grid_.setCell(0, c, header[c]);
    }
}

void RegisterMonitor::setRow(int row, const QString& address, const QString& name,
                             const QString& type) {
    grid_.setCell(row, Address, address);
    grid_.setCell(row, Name, name);
    grid_.setCell(row, Type, type);
}

void RegisterMonitor::clearRow(int row) {
    for (int c = 0; c < 5; ++c) {
        grid_.setCell(row, c, QString());
    }
}

int RegisterMonitor::add(const RegisterRow& row) {
    const QString name = trimText(row.Name);
    const QString type = trimText(row.TypeName);
    if (count_ >= kRows) {
        return 0;
    }
    // Names are stored trimmed by setRow and compared trimmed here, so the same register is never
    // monitored twice.
    for (int r = 1; r <= kLastRow; ++r) {
        if (grid_.cell(r, Name) == name) {
            return 0;
        }
    }
    const std::optional<RegisterArrayName> array = parseRegisterArrayName(name);
    if (array && array->count < 0) {
        return 0;
    }
    // A plain name, or an array declared with count 0, takes one row and keeps its address text
    // even when that text cannot be parsed.
    if (!array || array->count == 0) {
        setRow(count_, trimText(row.Address), name, type);
        ++count_;
        return 1;
    }
    // An array needs a usable start address to compute its elements' addresses.
    const std::optional<uint16_t> start = parseRegisterAddress(row.Address);
    if (!start) {
        return 0;
    }
    const int step = registerElementStep(type);
    int added = 0;
    // Elements fill rows only until the grid is full, so a long array may be added in part; the
    // return value says how many rows were added. An array A[4] of a 16-bit type at 0x7000 adds
    // A[0]..A[3] at 0x7000..0x7003.
    for (int b = 0; b < array->count && count_ < kRows; ++b) {
        const uint32_t address = *start + static_cast<uint32_t>(step) * static_cast<uint32_t>(b);
        if (address > 0xFFFF) {
            break;
        }
        setRow(count_, registerAddressText(address),
               array->base + QStringLiteral("[") + QString::number(b) + QStringLiteral("]"), type);
        ++count_;
        ++added;
    }
    return added;
}

bool RegisterMonitor::remove(int row) {
    if (count_ <= 1 || row < 1 || row >= count_ || trimText(grid_.cell(row, Address)).isEmpty()) {
        return false;
    }
    // Each later row moves up one row, and its HEX and DEC are cleared so that no value shows
    // under another register until the next read.
    for (int r = row; r < count_ - 1; ++r) {
        setRow(r, grid_.cell(r + 1, Address), grid_.cell(r + 1, Name), grid_.cell(r + 1, Type));
        grid_.setCell(r, Hex, QString());
        grid_.setCell(r, Dec, QString());
    }
    clearRow(count_ - 1);
    --count_;
    return true;
}

void RegisterMonitor::clear() {
    for (int r = 1; r <= kLastRow; ++r) {
        clearRow(r);
    }
    count_ = 1;
}

QString RegisterMonitor::hint(int row) const {
    const QString two = QStringLiteral("  ");
    return grid_.cell(row, Address) + two + grid_.cell(row, Type) + two + grid_.cell(row, Name) +
           two + grid_.cell(row, Hex) + two + grid_.cell(row, Dec);
}

void RegisterMonitor::load(const IniFile& config) {
    clear();
    // Number is clamped to 1..kRows. Keys with an empty address are skipped without taking a row,
    // so gaps in the keys close up.
    const int number = std::clamp(config.readInt(kSection, QStringLiteral("Number"), 1), 1, kRows);
    for (int key = 1; key <= number && count_ < kRows; ++key) {
        const QStringList parts =
            config.readString(kSection, QString::number(key)).split(QLatin1Char('|'));
        const QString address = trimText(parts.value(0));
        if (address.isEmpty()) {
            continue;
        }
        setRow(count_, address, trimText(parts.value(1)), trimText(parts.value(2)));
        ++count_;
    }
}

void RegisterMonitor::save(IniFile& config) const {
    config.writeInt(kSection, QStringLiteral("Number"), count_);
    for (int r = 1; r <= count_; ++r) {
        config.writeString(kSection, QString::number(r),
                           trimText(grid_.cell(r, Address)) + QStringLiteral("|") +
                               trimText(grid_.cell(r, Name)) + QStringLiteral("|") +
                               trimText(grid_.cell(r, Type)));
    }
    // Keys numbered above count_ are deleted so that rows from an earlier, longer list do not come
    // back on the next load. Non-numeric keys such as Number stay.
    for (const QString& key : config.keys(kSection)) {
        const std::optional<int32_t> r = parseInt32(trimText(key));
        if (r && *r > count_) {
            config.deleteKey(kSection, key);
        }
    }
}

}  // namespace tevra
