#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "description/AlarmSection.h"
#include "description/DriveDescription.h"
#include "parameters/ParameterGridModel.h"

namespace tevra {

class DriveLink;

// The texts of the alarm grid's state column.
inline constexpr char16_t kAlarmActiveText[] = u"报警";
inline constexpr char16_t kAlarmInactiveText[] = u"未报警";

// "Err" and the code as a decimal number of at least two digits: Err01, Err100.
QString AlarmCodeText(uint16_t code);

// The status register and bit of an alarm code: codes 1..32 are bits 0..31 of ErrStuReg1,
// 33..64 of ErrStuReg2, 65..96 of ErrStuReg3; other codes have none.
struct AlarmBit {
    int registerIndex = 0;  // 0, 1, 2
    int bit = 0;
};
std::optional<AlarmBit> AlarmBitOf(int code);

// The alarm page without its window, and the alarm service that drives the lamp
// shpServoError and the caption colour of btnError whatever window is open.
class AlarmPage : public QObject {
    Q_OBJECT
  public:
    explicit AlarmPage(DriveLink& link, QObject* parent = nullptr);

    // Creation and model change: the [ErrStuDefine] entries and registers, FillAlarmGrid.
    void SetAlarms(const AlarmSection& section);
    const AlarmList& alarms() const { return alarms_; }
    const AlarmStatusRegisters& statusRegisters() const { return registers_; }
    ParameterGridModel& grid() { return grid_; }
    const ParameterGridModel& grid() const { return grid_; }

    // Headers "报警号", "报警名称", "说明", "是否报警" and one row per entry: AlarmCodeText,
    // trimmed Name, trimmed Description, empty state.
    void FillAlarmGrid();

    // Scheduler order 8 (connected, no capture): reads the three status registers
    // (ReadDWord at each number, also at 0xFFFF). An alarm is present when a register that
    // is defined (not 0xFFFF) and was read is not 0. Present: the blink counter advances
    // (back to 0 after 9); below 7 the lamp and the caption turn red, at 7..9 the caption
    // is black and the lamp keeps its colour. Absent from every defined register: lamp
    // grey, caption black, counter kept; absent from those read while another did not
    // answer: lamp and caption unchanged (the silent one may hold the alarm). When no
    // defined register could be read nothing changes. Then, for every defined
    // register that was read, the row of each bit's alarm code (the first entry with that
    // code) shows "报警" or "未报警".
    void UpdateAlarms();

    // The link went down: lamp and caption back to their normal colours (the rows keep
    // their states).
    void LinkStateChanged(bool connected);

    // Program-wide blink counter.
    int BlinkCount = 0;
    bool lampRed() const { return lampRed_; }
    bool captionRed() const { return captionRed_; }
    // Whether the last UpdateAlarms read at least one defined status register.
    bool lastReadSucceeded() const { return lastRead_; }
    // Whether it read every defined status register (and at least one is defined).
    bool lastReadComplete() const { return lastReadComplete_; }

    // Whether a row is drawn red: its state column, trimmed, reads "报警".
    bool rowActive(int row) const;
    // The grid's hint after a click on a row:
    // "报警号:" Err01 "  报警名称：" name "  是否报警：" state.
    QString ClickHint(int row) const;

  Q_SIGNALS:
    // The lamp or the caption colour changed.
    void indicatorChanged();

  private:
    void setIndicator(bool lampRed, bool captionRed);

    DriveLink& link_;
    AlarmList alarms_;
    AlarmStatusRegisters registers_;
    ParameterGridModel grid_;
    bool lampRed_ = false;
    bool captionRed_ = false;
    bool lastRead_ = false;
    bool lastReadComplete_ = false;
};

}  // namespace tevra
