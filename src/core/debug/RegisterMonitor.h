#pragma once

#include <QString>

#include <optional>

#include "debug/RegisterDirectory.h"
#include "parameters/ParameterGridModel.h"

namespace tevra {

class IniFile;

// An array register's name: base "[" count "]" (the text before the first "[" and the
// decimal number between it and the next "]"). count is 0 when that is not a number.
struct RegisterArrayName {
    QString base;
    int count = 0;
};
std::optional<RegisterArrayName> parseRegisterArrayName(const QString& name);

// The address step between two elements of an array of this type: 2 for the 32-bit types
// (Int32, Uint32, _IQ, Float32, IQ16..31, uIQ16..31), 1 for the others.
int registerElementStep(QStringView typeName);

// The real-time monitor of the debug page (grid sgRealMonitor): a fixed grid of 100 rows,
// row 0 the header "地址", "名称", "HEX", "DEC", "类型", and one monitored register per row
// from row 1 (columns: address, name, HEX, DEC, type). MonitorCount is the first free row,
// so the monitor holds at most 99 registers (rows 1..99) and MonitorCount never passes 100.
class RegisterMonitor {
  public:
    static constexpr int kRows = 100;
    static constexpr int kLastRow = kRows - 1;
    enum Column { Address = 0, Name = 1, Hex = 2, Dec = 3, Type = 4 };

    RegisterMonitor();

    ParameterGridModel& grid() { return grid_; }
    const ParameterGridModel& grid() const { return grid_; }
    int MonitorCount() const { return count_; }
    int registerCount() const { return count_ - 1; }

    // Double-click on a row of the register list: adds the register after the last
    // monitored one. Nothing happens when the monitor is full or a monitored row has exactly
    // this name. An array name base[k] with k >= 1 adds the elements base[0] .. base[k-1]
    // at the row's address plus step * b, as far as the grid has rows; a negative k adds
    // nothing. Returns the number of rows added.
    int add(const RegisterRow& row);
    // Double-click on monitor row r: the rows below move up by one (their values are
    // cleared) and the last one is emptied. Only a row that holds a register.
    bool remove(int row);
    // MoniClrBtn: every row emptied, MonitorCount 1.
    void clear();

    // The hint of a monitor row: address, type, name, HEX and DEC joined by two blanks.
    QString hint(int row) const;

    // Section RealMoniReg of Config.ini. Load: Number (default 1, clamped to 1..100) and the
    // keys "1" .. Number, each "address|name|type"; rows without an address are left out
    // and the others move up, so the monitor never holds holes. Save: Number and the keys
    // "1" .. Number, the last being the empty first free row "||"; older keys past Number
    // are removed.
    void load(const IniFile& config);
    void save(IniFile& config) const;

  private:
    void setRow(int row, const QString& address, const QString& name, const QString& type);
    void clearRow(int row);

    ParameterGridModel grid_;
    int count_ = 1;
};

}  // namespace tevra
