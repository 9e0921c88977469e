#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

#include "description/DescriptionResult.h"
#include "description/DriveDescription.h"
#include "parameters/ParameterGridModel.h"

namespace tevra {

class DriveLink;
class ProgramFolders;

// The monitor list of one permission level with the register of each entry resolved.
struct MonitorItems {
    MonitorList entries;
    // Per entry: whether it names a register this model has. An ordinary user's entry whose
    // register name matches none is never read (its value cell stays empty): reading it at
    // its unresolved number 0 would show Pr00 as a live signal.
    QVector<bool> resolved;
};

// An ordinary user's entries ([UserMonitor...] of the system description): an entry whose
// trimmed RegisterName equals the trimmed Name of a register (first in list order) takes
// that register's Number and TypeCode; the others keep what they were read with and are
// marked unresolved.
MonitorItems ResolveUserMonitors(MonitorList entries, const RegisterList& registers);
// The administrator's entries ([WaveRegDefing] of the model): an entry whose Number equals
// a register's Number takes that register's TypeCode (first match); the others keep theirs
// and stay readable (their number is an address).
MonitorItems ResolveAdministratorMonitors(MonitorList entries, const RegisterList& registers);

// Reads the list for the permission level (the user's from \System\SysConfig.ddt, the
// administrator's from the model lines) and resolves it against the register list.
DescriptionResult<MonitorItems> LoadMonitorItems(const ProgramFolders& folders,
                                                 const QStringList& modelLines,
                                                 const RegisterList& registers, bool administrator);

// The text of a monitor value v with its coefficient: the decimal v for a coefficient of
// 1; v / coefficient with two decimals ("123.40", "-0.50") otherwise. A coefficient of 0 (a
// section without "Coefficient=") counts as 1.
QString MonitorValueText(int64_t value, int32_t coefficient);

// The monitor page without its window: the grid sgMonitor (" 名称", " 实时值", " 单位")
// with one row per entry, and the live values read by the scheduler's monitor service.
class MonitorPage : public QObject {
    Q_OBJECT
  public:
    explicit MonitorPage(DriveLink& link, QObject* parent = nullptr);

    // Creation and model change: the entries and FillMonitorGrid (values empty).
    void SetItems(MonitorItems items);
    const MonitorItems& items() const { return items_; }
    ParameterGridModel& grid() { return grid_; }
    const ParameterGridModel& grid() const { return grid_; }

    // Headers and one row per entry: trimmed Name, empty value, trimmed Unit.
    void FillMonitorGrid();

    // Scheduler order 9 (monitor page showing): for each row, the type code and coefficient
    // of the first entry with the row's Number; codes 0/1 ReadWord, 2/3 ReadDWord, as
    // signed or unsigned 16/32-bit; column 1 becomes one blank and the value text. Failed
    // reads, other type codes and unresolved entries leave the cell as it is.
    void UpdateMonitorValues();
    // Whether the service reads a row (1..): its entry is resolved and the type code it
    // reads with is 0..3.
    bool RowReadable(int row) const;

  private:
    // The entry whose type code and coefficient a row's value uses: the first readable
    // entry with the row's number.
    const MonitorEntry* typeEntry(int index) const;

    DriveLink& link_;
    MonitorItems items_;
    ParameterGridModel grid_;
};

}  // namespace tevra
