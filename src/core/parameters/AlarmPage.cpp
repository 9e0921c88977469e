/*
 * Keeps the alarm list and its grid, and turns the drive's three alarm status registers into row
 * states and lamp and caption colours. SetAlarms replaces the entries and register numbers and
 * rebuilds the grid. UpdateAlarms runs on a schedule, reads the registers, then updates the state
 * column and, through setIndicator, the colours. LinkStateChanged resets the colours when the link
 * drops.
 */
#include "parameters/AlarmPage.h"

#include "link/DriveLink.h"
#include "text/TextUtil.h"

namespace tevra {

QString AlarmCodeText(uint16_t code) {
    // Field width 2, padded with '0': code 5 gives "Err05", while code 123 stays "Err123".
    return QStringLiteral("Err%1").arg(code, 2, 10, QLatin1Char('0'));
}

std::optional<AlarmBit> AlarmBitOf(int code) {
    if (code < 1 || code > 96) {
        return std::nullopt;
    }
    // Code 1 maps to register 0 bit 0, code 33 to register 1 bit 0, and code 96 to register 2 bit
    // 31.
    return AlarmBit{(code - 1) / 32, (code - 1) % 32};
}

AlarmPage::AlarmPage(DriveLink& link, QObject* parent)
    : QObject(parent), link_(link), grid_(4, this) {
    FillAlarmGrid();
}

void AlarmPage::SetAlarms(const AlarmSection& section) {
    alarms_ = section.alarms;
    registers_ = section.statusRegisters;
    // Rebuilding empties every state cell until the next UpdateAlarms reads the registers.
    FillAlarmGrid();
}

void AlarmPage::FillAlarmGrid() {
    grid_.setCell(0, 0, QStringLiteral(u"报警号"));
    grid_.setCell(0, 1, QStringLiteral(u"报警名称"));
    grid_.setCell(0, 2, QStringLiteral(u"说明"));
    grid_.setCell(0, 3, QStringLiteral(u"是否报警"));
    QVector<QStringList> rows;
    rows.reserve(alarms_.size());
    for (const AlarmEntry& a : alarms_) {
        // Row k + 1 belongs to alarms_[k] because row 0 holds the headers; UpdateAlarms and
        // rowActive rely on that offset.
        rows.append({AlarmCodeText(a.Code), trimText(a.Name), trimText(a.Description), QString()});
    }
    grid_.setDataRows(rows);
}

void AlarmPage::UpdateAlarms() {
    if (!link_.isConnected()) {
        return;
    }
    const std::array<uint16_t, 3> numbers = {registers_.ErrStuReg1, registers_.ErrStuReg2,
                                             registers_.ErrStuReg3};
    std::array<std::optional<uint32_t>, 3> values;
    for (size_t i = 0; i < numbers.size(); ++i) {
        uint32_t v = 0;
        // A register number of 0xFFFF marks an undefined register: it is still read, but its value
        // is dropped, so it never counts as read.
        if (link_.ReadDWord(numbers[i], v) && numbers[i] != 0xFFFF) {
            values[i] = v;
        }
    }
    bool anyRead = false;
    bool allRead = true;
    bool present = false;
    for (size_t i = 0; i < values.size(); ++i) {
        anyRead = anyRead || values[i].has_value();
        // Undefined registers count as answered here, so allRead means every defined register was
        // read.
        allRead = allRead && (values[i].has_value() || numbers[i] == 0xFFFF);
        present = present || (values[i] && *values[i] != 0);
    }
    lastRead_ = anyRead;
    lastReadComplete_ = anyRead && allRead;
    if (!anyRead) {
        return;
    }
    if (present) {
        // The counter runs 1..9 and then wraps to 0, so over ten ticks seven (0..6) are red and
        // three (7..9) have a black caption.
        if (++BlinkCount > 9) {
            BlinkCount = 0;
        }
        if (BlinkCount < 7) {
            setIndicator(true, true);
        } else {
            // Passing lampRed_ leaves the lamp as it is and turns only the caption black.
            setIndicator(lampRed_, false);
        }
    } else if (allRead) {
        // Grey only when every defined register answered: one that did not may hold the
        // alarm, and then the lamp keeps its colour.
        setIndicator(false, false);
    }
    for (size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) {
            continue;
        }
        // Register i carries codes 32*i+1 to 32*i+32, so bit 5 of register 1 is code 38.
        for (int bit = 0; bit < 32; ++bit) {
            const int code = static_cast<int>(32 * i) + bit + 1;
            for (int k = 0; k < alarms_.size(); ++k) {
                if (alarms_[k].Code == code) {
                    const bool on = (*values[i] >> bit) & 1u;
                    grid_.setCell(k + 1, 3,
                                  QString::fromUtf16(on ? kAlarmActiveText : kAlarmInactiveText));
                    break;
                }
            }
        }
    }
}

void AlarmPage::LinkStateChanged(bool connected) {
    if (!connected) {
        setIndicator(false, false);
    }
}

bool AlarmPage::rowActive(int row) const {
    return row > 0 && trimText(grid_.cell(row, 3)) == QStringView(kAlarmActiveText);
}

QString AlarmPage::ClickHint(int row) const {
    return QStringLiteral(u"报警号:") + grid_.cell(row, 0) + QStringLiteral(u"  报警名称：") +
           grid_.cell(row, 1) + QStringLiteral(u"  是否报警：") + grid_.cell(row, 3);
}

void AlarmPage::setIndicator(bool lampRed, bool captionRed) {
    // Unchanged colours emit nothing, so this can be called on every tick.
    if (lampRed == lampRed_ && captionRed == captionRed_) {
        return;
    }
    lampRed_ = lampRed;
    captionRed_ = captionRed;
    Q_EMIT indicatorChanged();
}

}  // namespace tevra
