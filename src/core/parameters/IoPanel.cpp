/*
 * Keeps the I/O panel's inversion check boxes, lamps and hot keys in step with the drive over
 * DriveLink. A box click or hot key toggles boxes_ and marks it in changed_. The write services
 * then read the group parameter, replace only the changed decimal digits and write it back.
 * Pending flags such as InversionWritePending, InversionGroupDirty and InversionReloadPending are
 * public and left for the scheduler to act on. Lamp updates read state registers and emit
 * lampsChanged only when something was read.
 */
#include "parameters/IoPanel.h"

#include "link/DriveLink.h"
#include "parameters/ParameterGridModel.h"
#include "parameters/ParameterValues.h"

namespace tevra {
namespace {

// First box and size of each group.
struct GroupBoxes {
    int first;
    int count;
};
// Group g (1..5) is entry g-1. Group 4 starts at box 16 (Y0), and group 5 covers only Y5 and Y6
// (boxes 21, 22). Box 15 (X15) falls in no range.
constexpr std::array<GroupBoxes, IoPanel::kGroups> kGroupBoxes = {{
    {0, 5},
    {5, 5},
    {10, 5},
    {IoPanel::kInputs, 5},
    {IoPanel::kInputs + 5, 2},
}};

// Marks an input or output register that the register list leaves undefined. It is compared
// against the 32-bit-widened register numbers.
constexpr uint32_t kUndefinedRegister = 0xFFFF;

}  // namespace

// Keeps references to link, io and outputStatus, so all three must outlive the panel. Lamps start
// Idle and boxes start unchecked until LoadInversionBoxes runs.
IoPanel::IoPanel(DriveLink& link, const IoDefinition& io, const RegisterEntry& outputStatus,
                 QObject* parent)
    : QObject(parent), link_(link), io_(io), outputStatus_(outputStatus) {
    lamps_.fill(LampColour::Idle);
}

// Linear search of kGroupBoxes. For example, box 17 (Y1) lies in 16..20 and gives group 4, while
// box 15 matches no range and gives 0.
int IoPanel::GroupOfBox(int box) {
    for (int g = 0; g < kGroups; ++g) {
        const GroupBoxes& b = kGroupBoxes[static_cast<size_t>(g)];
        if (box >= b.first && box < b.first + b.count) {
            return g + 1;
        }
    }
    return 0;
}

// Group numbers outside 1..5, including 0 from GroupOfBox for X15, give no parameter.
std::optional<uint16_t> IoPanel::GroupParameter(int group) const {
    switch (group) {
        case 1:
            return io_.X0_4;
        case 2:
            return io_.X5_9;
        case 3:
            return io_.X10_14;
        case 4:
            return io_.Y0_4;
        case 5:
            return io_.Y5_9;
        default:
            return std::nullopt;
    }
}

// Out-of-range box numbers are rejected first, so the fixed ranges and the group lookup only ever
// see 0..22.
bool IoPanel::boxEnabled(int box) const {
    if (box < 0 || box >= kBoxes) {
        return false;
    }
    // Disabled in the panel of this family: X10..X15 and Y4..Y6.
    if ((box >= XBox(10) && box <= XBox(15)) || box >= YBox(4)) {
        return false;
    }
    return GroupParameter(GroupOfBox(box)).has_value();
}

// Each box adds one decimal digit of 0 or 1, units first. For example, with boxes 0 and 2 of group
// 1 checked, the value is 1 + 100 = 101. Bad group numbers give 0.
uint16_t IoPanel::GroupValue(int group) const {
    if (group < 1 || group > kGroups) {
        return 0;
    }
    const GroupBoxes& b = kGroupBoxes[static_cast<size_t>(group - 1)];
    uint16_t value = 0;
    uint16_t weight = 1;
    for (int i = 0; i < b.count; ++i) {
        if (boxes_[static_cast<size_t>(b.first + i)]) {
            value = static_cast<uint16_t>(value + weight);
        }
        weight = static_cast<uint16_t>(weight * 10);
    }
    return value;
}

// While disconnected nothing is marked, so a toggle made offline is never written. A box outside
// every group is not marked either.
void IoPanel::boxClicked(int box) {
    const int group = GroupOfBox(box);
    if (group == 0 || !link_.isConnected()) {
        return;
    }
    changed_[static_cast<size_t>(box)] = true;
    InversionWritePending = true;
    InversionGroupDirty[static_cast<size_t>(group - 1)] = true;
}

// The toggle happens before boxClicked so that the changed mark refers to the box's new state.
// boxesChanged is emitted even when nothing was marked.
void IoPanel::clickBox(int box) {
    if (!boxEnabled(box)) {
        return;
    }
    boxes_[static_cast<size_t>(box)] = !boxes_[static_cast<size_t>(box)];
    boxClicked(box);
    Q_EMIT boxesChanged();
}

// Expects a group in 1..5, because group - 1 indexes kGroupBoxes without a check.
bool IoPanel::groupChanged(int group) const {
    const GroupBoxes& b = kGroupBoxes[static_cast<size_t>(group - 1)];
    for (int i = 0; i < b.count; ++i) {
        if (changed_[static_cast<size_t>(b.first + i)]) {
            return true;
        }
    }
    return false;
}

void IoPanel::clearGroupChanges(int group) {
    const GroupBoxes& b = kGroupBoxes[static_cast<size_t>(group - 1)];
    for (int i = 0; i < b.count; ++i) {
        changed_[static_cast<size_t>(b.first + i)] = false;
    }
}

// Unlike GroupValue, this reads any digit and only tests whether it is odd. For example, 12010
// gives units-first digits 0,1,0,2,1, so only boxes 1 and 4 of the group are checked.
void IoPanel::showGroupValue(int group, uint32_t value) {
    // Five decimal digits, units first; a digit that is odd checks its box.
    const GroupBoxes& b = kGroupBoxes[static_cast<size_t>(group - 1)];
    // Digits above the fifth are dropped. A group with fewer boxes (group 5 has two) reads only
    // its lowest digits.
    uint32_t rest = value % 100000;
    for (int i = 0; i < b.count; ++i) {
        boxes_[static_cast<size_t>(b.first + i)] = (rest % 10) % 2 == 1;
        rest /= 10;
    }
    clearGroupChanges(group);
    Q_EMIT boxesChanged();
}

// Only the pending write is cancelled. InversionGroupDirty is left as it was.
void IoPanel::DropUnwrittenChanges() {
    changed_.fill(false);
    InversionWritePending = false;
}

void IoPanel::setLampsIdle() {
    lamps_.fill(LampColour::Idle);
    pulse_ = direction_ = servoOn_ = LampColour::Idle;
    Q_EMIT lampsChanged();
}

// Inputs light Lime when their bit is set and Idle when clear. Outputs Y0..Y3 use Fuchsia and
// Grey, and the output lamps above Y3 are not touched here.
void IoPanel::UpdateIoLamps() {
    bool changed = false;
    uint16_t word = 0;
    // A state register the register list does not name (0xFFFF) is not read: whatever the
    // drive answers at that address says nothing about the signals.
    if (io_.XRegNumber != kUndefinedRegister && link_.ReadWord(io_.XRegNumber, word)) {
        for (int i = 0; i < kInputs; ++i) {
            lamps_[static_cast<size_t>(XBox(i))] =
                (word >> i) & 1 ? LampColour::Lime : LampColour::Idle;
        }
        changed = true;
    }
    if (io_.YRegNumber != kUndefinedRegister && link_.ReadWord(io_.YRegNumber, word)) {
        // Only bits 0..3 of the output word are shown.
        for (int i = 0; i < 4; ++i) {
            lamps_[static_cast<size_t>(YBox(i))] =
                (word >> i) & 1 ? LampColour::Fuchsia : LampColour::Grey;
        }
        changed = true;
    }
    if (changed) {
        Q_EMIT lampsChanged();
    }
}

// Reading the parameter first means digits of boxes the user did not change keep the drive's
// current value.
bool IoPanel::WriteInversionGroup(int group) {
    if (group < 1 || group > kGroups) {
        return false;
    }
    if (!groupChanged(group)) {
        return true;
    }
    const std::optional<uint16_t> pr = GroupParameter(group);
    uint16_t current = 0;
    // When the group has no parameter or the read fails, the user's changes are thrown away and a
    // reload is requested so that the boxes show the drive's value again.
    if (!pr || !link_.ReadWord(*pr, current)) {
        clearGroupChanges(group);
        InversionReloadPending = true;
        return false;
    }
    // Replace the digits of the changed boxes only.
    const GroupBoxes& b = kGroupBoxes[static_cast<size_t>(group - 1)];
    // Worked example: the drive holds 12011, and box 0 was changed and is now unchecked. Its digit
    // is 12011 / 1 % 10 = 1, so the value becomes 12011 - 1 + 0 = 12010. The other digits,
    // including the 2, stay as they were.
    uint32_t value = current;
    uint32_t weight = 1;
    for (int i = 0; i < b.count; ++i, weight *= 10) {
        const auto box = static_cast<size_t>(b.first + i);
        if (changed_[box]) {
            const uint32_t digit = value / weight % 10;
            value = value - digit * weight + (boxes_[box] ? weight : 0);
        }
    }
    clearGroupChanges(group);
    // A value above 0xFFFF is not written and counts as a failure. Either way the changed marks
    // are already cleared, so a failed write is not retried automatically.
    if (value > 0xFFFF || !link_.WriteWord(*pr, static_cast<uint16_t>(value))) {
        InversionReloadPending = true;
        return false;
    }
    // The boxes show what was written, with an odd digit meaning checked, and their changed marks
    // stay clear.
    showGroupValue(group, value);
    return true;
}

// Results are ignored here. A failure only shows up through InversionReloadPending.
void IoPanel::WriteInversionGroups() {
    for (int g = 1; g <= kGroups; ++g) {
        WriteInversionGroup(g);
    }
}

bool IoPanel::anyGroupDirty() const {
    for (bool d : InversionGroupDirty) {
        if (d) {
            return true;
        }
    }
    return false;
}

// Row 0 is the header, so rows start at 1. A dirty group's flag is cleared as soon as its
// parameter's row is found, even when the read then fails, and that row's column 2 receives the
// value read.
void IoPanel::RefreshInversionCells(ParameterGridModel& grid) {
    const int last = grid.gridRowCount() - 1;
    for (int r = 1; r <= last; ++r) {
        const std::optional<uint32_t> pr = ParsePrNumberText(grid.cell(r, 0));
        if (!pr) {
            continue;
        }
        for (int g = 1; g <= kGroups; ++g) {
            bool& dirty = InversionGroupDirty[static_cast<size_t>(g - 1)];
            const std::optional<uint16_t> groupPr = GroupParameter(g);
            if (!dirty || !groupPr || *groupPr != *pr) {
                continue;
            }
            dirty = false;
            uint16_t value = 0;
            if (link_.ReadWord(*pr, value)) {
                grid.setCell(r, 2, GridValueText(QString::number(value)));
            }
        }
    }
}

// Groups without a parameter, or whose read fails, keep the boxes they had.
void IoPanel::LoadInversionBoxes() {
    for (int g = 1; g <= kGroups; ++g) {
        const std::optional<uint16_t> pr = GroupParameter(g);
        uint16_t value = 0;
        if (pr && link_.ReadWord(*pr, value)) {
            showGroupValue(g, value);
        }
    }
}

// No lampsChanged is emitted on a failed read, so the lamps keep their last colours.
void IoPanel::UpdatePulseDirectionLamps() {
    uint16_t word = 0;
    if (!link_.ReadWord(kPulseDirectionRegister, word)) {
        return;
    }
    pulse_ = (word >> 8) & 1 ? LampColour::Lime : LampColour::Grey;
    direction_ = (word >> 9) & 1 ? LampColour::Lime : LampColour::Grey;
    Q_EMIT lampsChanged();
}

// This read also serves as the link watch. Each failure adds one to LinkFailureCount, and any
// success resets it to 0.
void IoPanel::UpdateServoOnLamp() {
    uint16_t word = 0;
    if (!link_.ReadWord(outputStatus_.Number, word)) {
        link_.LinkFailureCount.fetch_add(1);
        return;
    }
    servoOn_ = (word >> 11) & 1 ? LampColour::Lime : LampColour::Grey;
    link_.LinkFailureCount.store(0);
    Q_EMIT lampsChanged();
}

// Example: Ctrl+2 sets bit 16 + 2 = 18, which is box 18 (Y2). Alt+Shift+3 sets bits 3 and 13.
// Digits outside a modifier's range add nothing for that modifier.
uint32_t IoPanel::HotKeyBits(int digit, bool alt, bool shift, bool ctrl) {
    uint32_t bits = 0;
    if (alt && digit >= 0 && digit <= 9) {
        bits |= 1u << digit;
    }
    if (shift && digit >= 0 && digit <= 5) {
        bits |= 1u << (10 + digit);
    }
    if (ctrl && digit >= 0 && digit <= 6) {
        bits |= 1u << (16 + digit);
    }
    return bits;
}

// The mask is cleared even when the key turns out to name no enabled box.
bool IoPanel::HandleHotKey(int digit, bool alt, bool shift, bool ctrl, bool captureRunning,
                           std::atomic<uint32_t>* requests) {
    if (requests != nullptr) {
        requests->store(0);
    }
    uint32_t bits = HotKeyBits(digit, alt, shift, ctrl);
    // Bits above 22 are never produced by HotKeyBits, so masking 0..22 is enough. Shift keys
    // naming X10..X15 are always removed here.
    for (int bit = 0; bit < kBoxes; ++bit) {
        if (!boxEnabled(BoxOfKeyBit(bit))) {
            bits &= ~(1u << bit);
        }
    }
    if (bits == 0) {
        return false;
    }
    if (captureRunning) {
        if (requests != nullptr) {
            requests->fetch_or(bits);
        }
        return true;
    }
    // Each remaining bit toggles its box once. For example, Alt+Ctrl+1 toggles X1 and Y1 in the
    // same key press.
    for (int bit = 0; bit < 32; ++bit) {
        if (bits & (1u << bit)) {
            clickBox(BoxOfKeyBit(bit));
        }
    }
    // The flag is consumed here, so the scheduler does not write the same groups a second time.
    if (InversionWritePending) {
        InversionWritePending = false;
        WriteInversionGroups();
    }
    return true;
}

// Each box is written right after its toggle, so two bits in one group cause two reads and writes
// of that group's parameter.
void IoPanel::ApplyCaptureRequests(uint32_t bits) {
    for (int bit = 0; bit < kBoxes; ++bit) {
        if ((bits & (1u << bit)) == 0) {
            continue;
        }
        const int box = BoxOfKeyBit(bit);
        if (!boxEnabled(box)) {
            continue;
        }
        clickBox(box);
        WriteInversionGroup(GroupOfBox(box));
    }
}

}  // namespace tevra
