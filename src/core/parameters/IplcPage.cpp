/*
 * Drives the IPLC page: a grid of segment parameters, the labelled edits for the system and origin
 * fields, and a per-segment control word, all read and written through DriveLink. SetEntries fills
 * the grid and selects segment 0. The grid row, segment_ and the detail text then follow each
 * other through SelectSegment, SelectRow and ShowSegmentDetails. Writes are checked against the
 * description's bounds and the type's width, sent by WriteParameterValue, then read back. Refresh
 * flags, set on connect or after group writes, are served by RunService on the scheduler's tick.
 */
#include "parameters/IplcPage.h"

#include "link/DriveLink.h"
#include "parameters/ParameterReadEngine.h"
#include "parameters/ParameterValues.h"
#include "parameters/ParameterWriter.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

// Each field's edit name and the label used to find its entry: an entry matches when its Name
// contains the label.
struct FieldInfo {
    const char* editName;
    const char16_t* label;
};
constexpr FieldInfo kFields[kIplcFieldCount] = {
    {"edtLpcmPulseCoff", u"脉冲系数"},    {"edtLpcmDistanCoff", u"行程系数"},
    {"edtLpcmFinOrgMode", u"寻原点模式"}, {"edtLpcmOriFindDir", u"找原点电机方向"},
    {"edtLpcmJogSp", u"找原点电机速度"},  {"edtLpcmOriCmpDistan", u"找原点补偿行程"},
    {"edtLpcmZNumber", u"寻原点Z相个数"}, {"edtLpcmLowSp", u"寻原点低速速度"},
};

// Recasts an IPLC entry as a parameter entry so that the shared detail text and ReadAllParameters
// can use it. The Address becomes the PrNumber.
ParameterEntry AsParameterEntry(const IplcParameterEntry& e) {
    ParameterEntry p;
    p.PrNumber = e.Address;
    p.RangeText = e.RangeText;
    p.LowerBound = e.LowerBound;
    p.UpperBound = e.UpperBound;
    p.UnitText = e.UnitText;
    p.DefaultText = e.DefaultText;
    p.TypeCode = e.TypeCode;
    p.TypeName = e.TypeName;
    p.EffectMode = e.EffectMode;
    p.Name = e.Name;
    p.Description = e.Description;
    return p;
}

// How a value of the entry is written: by its type code, 0/1 one word, 2/3 a double word.
WriteWidth WidthOfTypeCode(uint8_t typeCode) {
    // Any other type code gives None, and every write path returns before sending anything for
    // None.
    if (typeCode <= 1) {
        return WriteWidth::Word;
    }
    return typeCode <= 3 ? WriteWidth::DoubleWord : WriteWidth::None;
}

// Whether the value fits the type the entry is written as: the administrator may pass the
// description's bounds, never the type's width (a value cut to fit would be written).
bool FitsTypeCode(uint8_t typeCode, int64_t v) {
    // For example, 40000 with type code 0 is refused even if the description's upper bound allows
    // it. The same value passes type code 1. Unknown codes pass this check, and WidthOfTypeCode
    // then stops their write.
    switch (typeCode) {
        case 0:
            return v >= INT16_MIN && v <= INT16_MAX;
        case 1:
            return v >= 0 && v <= UINT16_MAX;
        case 2:
            return v >= INT32_MIN && v <= INT32_MAX;
        case 3:
            return v >= 0 && v <= UINT32_MAX;
        default:
            return true;
    }
}

// Only the first "%s" is replaced. Text without one comes back unchanged.
QString Fill(const QString& text, const QString& value) {
    QString out = text;
    const qsizetype at = out.indexOf(QStringLiteral("%s"));
    if (at >= 0) {
        out.replace(at, 2, value);
    }
    return out;
}

}  // namespace

// field must be one of the kIplcFieldCount enumerators, because it indexes kFields directly.
const char* IplcFieldEditName(IplcField field) {
    return kFields[static_cast<int>(field)].editName;
}

QString IplcFieldLabel(IplcField field) {
    return QString::fromUtf16(kFields[static_cast<int>(field)].label);
}

// Example: trigger 2, start output on and positioning 3 give 0x0002 | 0x0100 | 0x6000 = 0x6102. A
// positioning outside 0..4 is clamped before it selects the top three bits.
uint16_t IplcControlWord::word() const {
    static constexpr uint16_t kPositioning[] = {0x0000, 0x2000, 0x4000, 0x6000, 0x8000};
    uint16_t w = static_cast<uint16_t>(trigger & 3);
    if (startOutput) {
        w |= 0x100;
    }
    if (endOutput) {
        w |= 0x200;
    }
    if (emergencyStop) {
        w |= 0x1000;
    }
    return static_cast<uint16_t>(w | kPositioning[std::clamp(positioning, 0, 4)]);
}

// Bits not decoded here come from previous. When the word is 0xA000 or higher, positioning also
// keeps its previous value. For example, 0x6102 gives trigger 2, start output on and positioning
// 3, while 0xC000 leaves positioning as it was.
IplcControlWord IplcControlWord::fromWord(uint16_t w, const IplcControlWord& previous) {
    IplcControlWord c = previous;
    c.trigger = w & 3;
    c.startOutput = (w & 0x100) != 0;
    c.endOutput = (w & 0x200) != 0;
    c.emergencyStop = (w & 0x1000) != 0;
    if (w < 0xA000) {
        switch (w & 0xE000) {
            case 0x2000:
                c.positioning = 1;
                break;
            case 0x4000:
                c.positioning = 2;
                break;
            case 0x6000:
                c.positioning = 3;
                break;
            case 0x8000:
                c.positioning = 4;
                break;
            default:
                c.positioning = 0;
                break;
        }
    }
    return c;
}

IplcPage::IplcPage(DriveLink& link, UserDialogs& dialogs, ReadFailureReporter& readFailures,
                   bool administrator, QObject* parent)
    : QObject(parent),
      link_(link),
      dialogs_(dialogs),
      readFailures_(readFailures),
      administrator_(administrator),
      grid_(3, this) {
    // Every edit shows the unknown-value text until its field is read. FillSegmentGrid sets up the
    // header row before any entries arrive.
    fields_.fill(QString::fromUtf16(kUnknownValueText));
    FillSegmentGrid();
}

// The titles are fixed at eight, matching the 0..7 clamp in SelectSegment.
QStringList IplcPage::SegmentTitles() {
    QStringList out;
    for (int n = 1; n <= 8; ++n) {
        out << QStringLiteral(u"第%1段定长行程参数").arg(n);
    }
    return out;
}

// Changing the entries invalidates row_ and segment_, so both are rebuilt. Segment 0 is selected
// again.
void IplcPage::SetEntries(IplcParameterList entries) {
    entries_ = std::move(entries);
    FillSegmentGrid();
    SelectSegment(0);
    ShowSegmentDetails();
}

void IplcPage::FillSegmentGrid() {
    grid_.setCell(0, 0, QStringLiteral(u"参数号"));
    grid_.setCell(0, 1, QStringLiteral(u"参数名"));
    grid_.setCell(0, 2, QStringLiteral(u"参数值"));
    QVector<QStringList> rows;
    const QString unknown = QString::fromUtf16(kUnknownValueText);
    for (const IplcParameterEntry& e : entries_) {
        // Entries with Index 0 are not listed as rows, though fieldEntry and controlWordEntry can
        // still find them.
        if (e.Index != 0) {
            rows.append({PrNumberText(e.Address), trimText(e.Name), unknown});
        }
    }
    grid_.setDataRows(rows);
    // Row 1 is selected when there is any data row. Otherwise 0 means no selection, and
    // ShowSegmentDetails does nothing.
    row_ = grid_.gridRowCount() > 1 ? 1 : 0;
    Q_EMIT gridRebuilt();
}

// Matches on the Pr text in column 0. The return value 0 is the header row and means the address
// has no row.
int IplcPage::rowOfAddress(uint16_t address) const {
    const QString text = PrNumberText(address);
    for (int r = 1; r < grid_.gridRowCount(); ++r) {
        if (grid_.cell(r, 0) == text) {
            return r;
        }
    }
    return 0;
}

const IplcParameterEntry* IplcPage::entryOfAddress(uint16_t address) const {
    for (const IplcParameterEntry& e : entries_) {
        if (e.Address == address) {
            return &e;
        }
    }
    return nullptr;
}

// A row whose column 0 does not parse, or parses above 0xFFFF, has no entry.
const IplcParameterEntry* IplcPage::selectedEntry() const {
    const std::optional<uint32_t> pr = ParsePrNumberText(grid_.cell(row_, 0));
    return pr && *pr <= 0xFFFF ? entryOfAddress(static_cast<uint16_t>(*pr)) : nullptr;
}

const IplcParameterEntry* IplcPage::fieldEntry(IplcField field) const {
    const QString label = IplcFieldLabel(field);
    for (const IplcParameterEntry& e : entries_) {
        if (e.Name.contains(label)) {
            return &e;
        }
    }
    return nullptr;
}

// Finds the first entry whose name contains "段N控制字", where N is segment_ + 1. The segment must
// therefore be set before the control word is loaded or written.
const IplcParameterEntry* IplcPage::controlWordEntry() const {
    const QString name = QStringLiteral(u"段%1控制字").arg(segment_ + 1);
    for (const IplcParameterEntry& e : entries_) {
        if (e.Name.contains(name)) {
            return &e;
        }
    }
    return nullptr;
}

bool IplcPage::connected() const {
    return link_.isConnected();
}

// A running capture is checked before the connection, so it is reported even while disconnected.
// True means the caller must not write.
bool IplcPage::refused() {
    if (captureRunning != nullptr && captureRunning->load()) {
        dialogs_.showMessage(TipMessages()[46], caption::information(), MessageIcon::Information);
        return true;
    }
    if (!connected()) {
        dialogs_.showMessage(TipMessages()[2], caption::error(), MessageIcon::Error);
        return true;
    }
    return false;
}

// Picks the grid row of the first entry with Index segment_ + 1. When no such entry is found, the
// previous row stays selected.
void IplcPage::SelectSegment(int segment) {
    segment_ = std::clamp(segment, 0, 7);
    for (const IplcParameterEntry& e : entries_) {
        if (e.Index == segment_ + 1) {
            if (const int r = rowOfAddress(e.Address); r > 0) {
                row_ = r;
            }
            break;
        }
    }
    // The value boxes follow the selected row, so a write never sends the value of the
    // row selected before.
    ShowSegmentDetails();
    // ShowSegmentDetails resets segment_ from the selected row's entry Index, which can differ
    // from the requested segment when no row matched. So the requested segment is applied again,
    // and the caption is set again with the "设置" suffix.
    segment_ = std::clamp(segment, 0, 7);
    controlWordCaption_ = QStringLiteral(u"段%1控制字设置").arg(segment_ + 1);
    Q_EMIT selectionChanged();
}

// Row 0 is the header and cannot be selected.
void IplcPage::SelectRow(int row) {
    if (row <= 0 || row >= grid_.gridRowCount()) {
        return;
    }
    row_ = row;
    ShowSegmentDetails();
}

// With row_ 0 (an empty grid) nothing is refreshed, not even the caption.
void IplcPage::ShowSegmentDetails() {
    if (row_ <= 0) {
        return;
    }
    if (const IplcParameterEntry* e = selectedEntry()) {
        details_ = ParameterDetailParagraphs(AsParameterEntry(*e));
        // Without the relation line (the fifth item, before the break).
        if (details_.size() > 5) {
            details_.remove(5);
        }
        // Only entries indexed 1..8 move the segment. Other rows keep the current segment_.
        if (e->Index >= 1 && e->Index <= 8) {
            segment_ = e->Index - 1;
        }
    }
    // The editable new value starts as a copy of the grid's value, so an untouched edit writes
    // back what is shown.
    currentValue_ = trimText(grid_.cell(row_, 2));
    newValue_ = currentValue_;
    controlWordCaption_ = QStringLiteral(u"段%1控制字").arg(segment_ + 1);
    Q_EMIT selectionChanged();
    Q_EMIT detailsChanged();
    if (connected()) {
        LoadControlWord();
    }
}

bool IplcPage::readRow(int row) {
    const std::optional<uint32_t> pr = ParsePrNumberText(grid_.cell(row, 0));
    const IplcParameterEntry* e =
        pr && *pr <= 0xFFFF ? entryOfAddress(static_cast<uint16_t>(*pr)) : nullptr;
    if (e == nullptr) {
        return false;
    }
    // When the read fails, the cell keeps its old text and false is returned.
    const auto text = ReadParameterText(link_, e->Address, ReadKindOf(e->TypeCode), readFailures_);
    if (!text) {
        return false;
    }
    grid_.setCell(row, 2, GridValueText(*text));
    if (row == row_) {
        currentValue_ = *text;
        Q_EMIT detailsChanged();
    }
    return true;
}

// setParameterCell is optional. When it is set, the parameter page's cell for the same address
// gets the text just put into this grid.
void IplcPage::ReadBackSegmentParameter() {
    if (readRow(row_) && setParameterCell) {
        if (const IplcParameterEntry* e = selectedEntry()) {
            setParameterCell(e->Address, grid_.cell(row_, 2));
        }
    }
}

void IplcPage::WriteSegmentParameter() {
    if (refused()) {
        return;
    }
    // Parsing happens before the entry is looked up, so a non-integer is reported even when no row
    // is selected.
    const std::optional<int64_t> v = parseInt64(trimText(newValue_));
    if (!v) {
        dialogs_.showMessage(TipMessages()[36], caption::error(), MessageIcon::Error);
        return;
    }
    const IplcParameterEntry* found = selectedEntry();
    if (found == nullptr) {
        return;
    }
    const IplcParameterEntry entry = *found;  // the boxes below let the event loop run
    // An administrator may go past the description's bounds after confirming, but never past the
    // type's width. Any other user is refused with the same message either way.
    const bool outOfRange = *v < entry.LowerBound || *v > entry.UpperBound;
    if (!FitsTypeCode(entry.TypeCode, *v) || (outOfRange && !administrator_)) {
        dialogs_.showMessage(TipMessages()[30], caption::error(), MessageIcon::Error);
        return;
    }
    if (outOfRange &&
        !dialogs_.askYesNo(TipMessages()[29], caption::information(), MessageIcon::Information)) {
        return;
    }
    const WriteWidth width = WidthOfTypeCode(entry.TypeCode);
    if (width == WriteWidth::None) {
        return;
    }
    const bool eeprom = segmentTarget == Target::Eeprom;
    // RAM is always written. The EEPROM is also written when segmentTarget is Eeprom.
    const ParameterWriteResult result =
        WriteParameterValue(link_, entry.Address, width, *v, {.ram = true, .eeprom = eeprom});
    // The grid and the parameter page show what the drive holds now, not the typed text.
    ReadBackSegmentParameter();
    if (entry.Name.contains(QStringLiteral(u"控制字"))) {
        LoadControlWord();
    }
    // ImmediateWriteMessage picks the message index from the result. Only 22 counts as a failure
    // for the caption and icon.
    int message = ImmediateWriteMessage(result, eeprom);
    if (message == 27) {
        message = 22;  // this page names a failed image write as a failed change
    }
    const bool failed = message == 22;
    dialogs_.showMessage(TipMessages()[message], failed ? caption::error() : caption::information(),
                         failed ? MessageIcon::Error : MessageIcon::Information);
}

void IplcPage::setFieldText(IplcField field, const QString& text) {
    fields_[static_cast<size_t>(field)] = text;
}

// A field without an entry, or a failed read, leaves the edit text and emits nothing.
void IplcPage::ReadIplcField(IplcField field) {
    const IplcParameterEntry* e = fieldEntry(field);
    if (e == nullptr) {
        return;
    }
    if (const auto text =
            ReadParameterText(link_, e->Address, ReadKindOf(e->TypeCode), readFailures_)) {
        fields_[static_cast<size_t>(field)] = *text;
        Q_EMIT fieldsChanged();
    }
}

// Returns a result instead of showing one, except for the parse and range messages, so writeGroup
// can decide what to report. Taking a copy of the entry keeps it valid while the dialogs run.
IplcWriteResult IplcPage::WriteIplcField(IplcField field, bool eeprom) {
    const IplcParameterEntry* found = fieldEntry(field);
    if (found == nullptr) {
        return IplcWriteResult::NotFound;
    }
    const IplcParameterEntry entry = *found;
    const QString label = IplcFieldLabel(field);
    const std::optional<int64_t> v = parseInt64(trimText(fieldText(field)));
    if (!v) {
        dialogs_.showMessage(TipMessages()[36], caption::error(), MessageIcon::Error);
        return IplcWriteResult::NotWritten;
    }
    const bool outOfRange = *v < entry.LowerBound || *v > entry.UpperBound;
    if (!FitsTypeCode(entry.TypeCode, *v) || (outOfRange && !administrator_)) {
        dialogs_.showMessage(Fill(TipMessages()[56], label), caption::information(),
                             MessageIcon::Error);
        return IplcWriteResult::RefusedRange;
    }
    if (outOfRange && !dialogs_.askYesNo(Fill(TipMessages()[54], label), caption::information(),
                                         MessageIcon::Information)) {
        return IplcWriteResult::Declined;
    }
    const WriteWidth width = WidthOfTypeCode(entry.TypeCode);
    if (width == WriteWidth::None) {
        return IplcWriteResult::NotWritten;
    }
    const ParameterWriteResult r =
        WriteParameterValue(link_, entry.Address, width, *v, {.ram = true, .eeprom = eeprom});
    // For a RAM-only write the EEPROM flags are ignored. With EEPROM, a failed EEPROM write counts
    // as failure whatever happened to RAM.
    if (!eeprom) {
        return r.ramWritten ? IplcWriteResult::RamWritten : IplcWriteResult::RamFailed;
    }
    if (!r.eepromWritten) {
        return IplcWriteResult::EepromFailed;
    }
    return r.ramWritten ? IplcWriteResult::EepromWritten : IplcWriteResult::EepromOnlyWritten;
}

void IplcPage::writeGroup(const std::vector<IplcField>& group, bool eeprom) {
    if (refused()) {
        return;
    }
    // Every value of the group is an integer before anything is sent.
    for (IplcField f : group) {
        // Fields without an entry are skipped in this check and reported as not found when their
        // turn comes in the loop below.
        if (fieldEntry(f) != nullptr && !parseInt64(trimText(fieldText(f)))) {
            dialogs_.showMessage(TipMessages()[36], caption::error(), MessageIcon::Error);
            return;
        }
    }
    // The edits go out in order and the chain stops at the first one that was not written
    // whole: the rest of a group is not sent after a failed word, and no success is shown
    // once anything failed.
    for (size_t i = 0; i < group.size(); ++i) {
        const QString label = IplcFieldLabel(group[i]);
        // Only the group's last field shows a success message, so one message covers the whole
        // group.
        const bool last = i + 1 == group.size();
        switch (WriteIplcField(group[i], eeprom)) {
            case IplcWriteResult::RamFailed:
            case IplcWriteResult::EepromFailed:
                dialogs_.showMessage(Fill(TipMessages()[57], label), caption::error(),
                                     MessageIcon::Error);
                return;
            case IplcWriteResult::NotFound:
                dialogs_.showMessage(Fill(TipMessages()[55], label), caption::error(),
                                     MessageIcon::Error);
                return;
            case IplcWriteResult::EepromOnlyWritten:
                // Not written to RAM: the value takes effect at the next power-up.
                dialogs_.showMessage(TipMessages()[28], caption::information(),
                                     MessageIcon::Information);
                return;
            case IplcWriteResult::RefusedRange:
            case IplcWriteResult::Declined:
                return;
            case IplcWriteResult::RamWritten:
                if (last) {
                    dialogs_.showMessage(TipMessages()[23], caption::information(),
                                         MessageIcon::Information);
                }
                break;
            case IplcWriteResult::EepromWritten:
                if (last) {
                    dialogs_.showMessage(TipMessages()[26], caption::information(),
                                         MessageIcon::Information);
                }
                break;
            default:
                break;
        }
    }
}

void IplcPage::WriteSystemParameters() {
    writeGroup({IplcField::PulseCoefficient, IplcField::TravelCoefficient},
               systemTarget == Target::Eeprom);
    // The refresh is requested whatever the outcome, even when writeGroup was refused, so the
    // edits show the drive's values on the next service run.
    IplcCoefficientRefreshPending = true;
}

void IplcPage::WriteOriginParameters() {
    writeGroup({IplcField::OriginMode, IplcField::OriginDirection, IplcField::OriginSpeed,
                IplcField::OriginCompensation, IplcField::OriginZPulses, IplcField::OriginLowSpeed},
               originTarget == Target::Eeprom);
    IplcOriginRefreshPending = true;
}

// An empty string means the field has no entry. Otherwise the hint has six lines joined with CRLF
// and shows the edit's current text, not the drive's value.
QString IplcPage::FieldHint(IplcField field) const {
    const IplcParameterEntry* e = fieldEntry(field);
    if (e == nullptr) {
        return QString();
    }
    return QStringList{QStringLiteral(u"  参数号：") + PrNumberText(e->Address),
                       QStringLiteral(u"  参数名：") + trimText(e->Name),
                       QStringLiteral(u"  参数值：") + trimText(fieldText(field)),
                       QStringLiteral(u"参数范围：") + trimText(e->RangeText),
                       QStringLiteral(u"参数单位：") + trimText(e->UnitText),
                       QStringLiteral(u"参数说明：") + trimText(e->Description)}
        .join(QStringLiteral("\r\n"));
}

void IplcPage::LoadControlWord() {
    const IplcParameterEntry* e = controlWordEntry();
    if (e == nullptr) {
        return;
    }
    uint16_t w = 0;
    // A failed read keeps the previous control word and emits nothing.
    if (link_.ReadWord(e->Address, w)) {
        controlWord_ = IplcControlWord::fromWord(w, controlWord_);
        Q_EMIT controlWordChanged();
    }
}

void IplcPage::WriteControlWord() {
    // The entry is looked up before the refusal check, so with no control word entry nothing is
    // reported at all.
    const IplcParameterEntry* e = controlWordEntry();
    if (e == nullptr) {
        return;
    }
    if (refused()) {
        return;
    }
    const uint16_t address = e->Address;
    const bool eeprom = controlWordTarget == Target::Eeprom;
    // The control word is built from the current controlWord_ fields and always written as one
    // word. eepromOnlyAfterRam is passed through to WriteParameterValue for the EEPROM case.
    const ParameterWriteResult r =
        WriteParameterValue(link_, address, WriteWidth::Word, controlWord_.word(),
                            {.ram = true, .eeprom = eeprom, .eepromOnlyAfterRam = true});
    // The row and the parameter page show the word read back from the drive.
    if (const int row = rowOfAddress(address); row > 0 && readRow(row) && setParameterCell) {
        setParameterCell(address, grid_.cell(row, 2));
    }
    // For a RAM write, success shows message 23 and failure 22. For an EEPROM write, only
    // eepromWritten decides between 26 and 27.
    if (!eeprom) {
        const bool ok = r.ramWritten;
        dialogs_.showMessage(TipMessages()[ok ? 23 : 22],
                             ok ? caption::information() : caption::error(),
                             ok ? MessageIcon::Information : MessageIcon::Error);
        return;
    }
    const bool ok = r.eepromWritten;
    dialogs_.showMessage(TipMessages()[ok ? 26 : 27],
                         ok ? caption::information() : caption::error(),
                         ok ? MessageIcon::Information : MessageIcon::Error);
}

void IplcPage::RefreshIplcRow(uint16_t pr) {
    // A labelled edit of this parameter is read again too: its group button writes every
    // edit of the group, and must not send the value from before this write.
    for (int f = 0; f < kIplcFieldCount; ++f) {
        const IplcParameterEntry* fe = fieldEntry(static_cast<IplcField>(f));
        if (fe != nullptr && fe->Address == pr) {
            ReadIplcField(static_cast<IplcField>(f));
        }
    }
    // The edits are refreshed even when the parameter has no grid row.
    const int row = rowOfAddress(pr);
    const IplcParameterEntry* e = entryOfAddress(pr);
    if (row <= 0 || e == nullptr) {
        return;
    }
    // The name is tested before readRow, so the control word is reloaded for any entry whose name
    // contains "控制字", even if the row's read failed.
    const bool controlWord = e->Name.contains(QStringLiteral(u"控制字"));
    readRow(row);
    if (controlWord) {
        LoadControlWord();
    }
}

// The refresh flags are each cleared before their reads, so a failed read is not retried until the
// flag is set again. A full refresh reads every entry, including those with Index 0 that have no
// row.
void IplcPage::RunService(StatusProgress* progress) {
    if (IplcRefreshRequested) {
        ParameterList keyed;
        keyed.reserve(entries_.size());
        for (const IplcParameterEntry& e : entries_) {
            keyed.append(AsParameterEntry(e));
        }
        ReadAllParameters(link_, grid_, keyed, readFailures_, progress);
        IplcRefreshRequested = false;
        // After the full read, the selected row's value replaces both the current and the new
        // value, so typed text that was not yet written is discarded.
        if (row_ > 0) {
            currentValue_ = trimText(grid_.cell(row_, 2));
            newValue_ = currentValue_;
            Q_EMIT detailsChanged();
        }
        if (showParameterDetails) {
            showParameterDetails();
        }
    }
    if (IplcCoefficientRefreshPending) {
        IplcCoefficientRefreshPending = false;
        ReadIplcField(IplcField::PulseCoefficient);
        ReadIplcField(IplcField::TravelCoefficient);
    }
    if (IplcOriginRefreshPending) {
        IplcOriginRefreshPending = false;
        for (IplcField f :
             {IplcField::OriginMode, IplcField::OriginDirection, IplcField::OriginSpeed,
              IplcField::OriginCompensation, IplcField::OriginZPulses, IplcField::OriginLowSpeed}) {
            ReadIplcField(f);
        }
    }
    if (IplcControlWordRefreshPending) {
        IplcControlWordRefreshPending = false;
        LoadControlWord();
    }
}

// Only a connect schedules reads. A disconnect leaves the flags and the shown values as they are.
void IplcPage::LinkStateChanged(bool isConnected) {
    if (isConnected) {
        IplcRefreshRequested = true;
        IplcCoefficientRefreshPending = true;
        IplcOriginRefreshPending = true;
        IplcControlWordRefreshPending = true;
    }
}

}  // namespace tevra
