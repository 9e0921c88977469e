/*
 * Keeps the parameter page's state without a window: the entry list, the three-column grid built
 * from it with the header in row 0, the selected row with its boxes, and the flags the two polling
 * services read. Rebuilding or selecting emits signals and reloads the details. WriteParameter
 * checks the new value box, writes it through WriteParameterValue, reads the value back into the
 * grid and reports the outcome. A row's entry is found from the Pr text in its column 0, not from
 * the row index, because hidden entries leave gaps.
 */
#include "parameters/ParameterPage.h"

#include "link/DriveLink.h"
#include "parameters/ParameterReadEngine.h"
#include "parameters/ParameterValues.h"
#include "parameters/ParameterWriter.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {

ParameterPage::ParameterPage(DriveLink& link, UserDialogs& dialogs,
                             ReadFailureReporter& readFailures, bool administrator,
                             const IoDefinition& io, const RegisterEntry& outputStatus,
                             QObject* parent)
    : QObject(parent),
      link_(link),
      dialogs_(dialogs),
      readFailures_(readFailures),
      administrator_(administrator),
      grid_(3, this),
      io_(link, io, outputStatus, this) {
    // Filled at once, with no entries yet, so the grid holds its header before the first
    // SetEntries.
    FillParameterGrid();
}

void ParameterPage::SetEntries(ParameterList entries) {
    entries_ = std::move(entries);
    FillParameterGrid();
    // The selection returns to the first data row even when the old row still exists; with no data
    // rows, ShowParameterDetails then does nothing.
    selectedRow_ = 1;
    Q_EMIT selectionChanged(selectedRow_);
    ShowParameterDetails();
}

void ParameterPage::FillParameterGrid() {
    for (int c = 0; c < 3; ++c) {
        grid_.setCell(0, c, headers_.value(c));
    }
    QVector<QStringList> rows;
    rows.reserve(entries_.size());
    const QString& unknown = unknownValue_;
    for (const ParameterEntry& e : entries_) {
        // A non-administrator gets no row for access level "2", so grid rows and entry indices do
        // not line up.
        if (!administrator_ && trimText(e.AccessLevel) == QLatin1String("2")) {
            continue;
        }
        rows.append({PrNumberText(e.PrNumber), e.Name, unknown});
    }
    grid_.setDataRows(rows);
    // A selection still inside the rebuilt grid is kept; one past its end falls back to row 1.
    if (selectedRow_ >= grid_.gridRowCount()) {
        selectedRow_ = 1;
    }
    Q_EMIT gridRebuilt();
}

void ParameterPage::setGridTexts(const QStringList& headers, const QString& unknownValue) {
    headers_ = headers;
    unknownValue_ = unknownValue;
}

void ParameterPage::SelectRow(int row) {
    if (row <= 0 || row >= grid_.gridRowCount()) {
        return;
    }
    selectedRow_ = row;
    Q_EMIT selectionChanged(row);
    ShowParameterDetails();
}

const ParameterEntry* ParameterPage::selectedEntry() const {
    const std::optional<uint32_t> pr = ParsePrNumberText(grid_.cell(selectedRow_, 0));
    if (!pr) {
        return nullptr;
    }
    const int index = FindParameterIndex(entries_, *pr);
    // The pointer points into entries_ and stays valid only until the entries are replaced.
    return index < 0 ? nullptr : &entries_[index];
}

void ParameterPage::ShowParameterDetails() {
    const int r = selectedRow_;
    if (r <= 0 || r >= grid_.gridRowCount()) {
        return;
    }
    const ParameterEntry* entry = selectedEntry();
    // Without a matching entry, a non-administrator keeps the previous limit, and the
    // administrator gets limit 0, meaning no limit. In both cases the description stays as it was.
    if (entry != nullptr) {
        valueMaxLength_ = ValueBoxMaxLength(*entry, administrator_);
        details_ = ParameterDetailParagraphs(*entry);
    } else if (administrator_) {
        valueMaxLength_ = 0;
    }
    currentValue_ = trimText(grid_.cell(r, 2));
    // The new value box starts as a copy of the current value, so a write without editing sends
    // the value just shown.
    newValue_ = currentValue_;
    Q_EMIT detailsChanged();
}

void ParameterPage::setWriteTarget(WriteTarget target) {
    if (target_ == target) {
        return;
    }
    target_ = target;
    Q_EMIT writeTargetChanged();
}

void ParameterPage::showValue(int row, const QString& decimal) {
    // The grid shows the formatted text, while the current value box keeps the plain decimal.
    grid_.setCell(row, 2, GridValueText(decimal));
    currentValue_ = decimal;
    Q_EMIT detailsChanged();
}

void ParameterPage::ReadBackParameter() {
    const ParameterEntry* entry = selectedEntry();
    if (entry == nullptr) {
        return;
    }
    const int row = selectedRow_;
    // A failed read leaves the grid and the boxes as they were.
    if (const auto text =
            ReadParameterText(link_, entry->PrNumber, ReadKindOf(entry->TypeCode), readFailures_)) {
        showValue(row, *text);
    }
}

void ParameterPage::WriteParameter() {
    if (!link_.isConnected()) {
        dialogs_.showMessage(TipMessages()[2], QStringLiteral(u" 错误"), MessageIcon::Error);
        return;
    }
    const ParameterEntry* found = selectedEntry();
    if (found == nullptr) {
        return;
    }
    // A copy: the messages below let the event loop run.
    const ParameterEntry entry = *found;
    const uint16_t pr = entry.PrNumber;
    const std::optional<int64_t> value = parseInt64(trimText(newValue_));
    if (!value) {
        dialogs_.showMessage(TipMessages()[36], caption::error(), MessageIcon::Error);
        return;
    }
    // A write of a group parameter reloads the boxes; any other write leaves a reload that
    // is still pending (after a connect) in place, so the boxes are never written back to
    // the drive before they were read from it.
    for (int g = 1; g <= IoPanel::kGroups; ++g) {
        // The flag is set before the checks below, so it is set even when the value is then
        // refused.
        if (io_.GroupParameter(g) == std::optional<uint16_t>(pr)) {
            io_.InversionReloadPending = true;
        }
    }
    // Message 29 lets the administrator pass the description's bounds, never the type's
    // width: a value the type cannot hold would be written cut.
    if (!ValueFitsType(entry.TypeName, *value)) {
        dialogs_.showMessage(TipMessages()[30], caption::error(), MessageIcon::Error);
        return;
    }
    // The bounds are inclusive: with bounds 0 .. 100, 100 passes, while 101 needs the
    // administrator's yes.
    if (*value < entry.LowerBound || *value > entry.UpperBound) {
        if (!administrator_) {
            dialogs_.showMessage(TipMessages()[30], caption::error(), MessageIcon::Error);
            return;
        }
        if (!dialogs_.askYesNo(TipMessages()[29], caption::information(),
                               MessageIcon::Information)) {
            return;
        }
    }
    const WriteWidth width = WriteWidthOf(entry.TypeName);

    if (!IsPowerUpParameter(entry)) {
        const bool eeprom = target_ == WriteTarget::Eeprom;
        // Only an EEPROM write stops for WriteWidth::None; a RAM write goes on with that width.
        if (eeprom && width == WriteWidth::None) {
            return;  // a type that is not written: nothing, and no message
        }
        const ParameterWriteResult result =
            WriteParameterValue(link_, pr, width, *value, StepsForEntry(entry, eeprom));
        // The value is read back whatever the write result, so the grid shows what the drive holds
        // after a failed write too.
        ReadBackParameter();
        if ((result.ramWritten || result.eepromWritten) && refreshIplcParameter) {
            refreshIplcParameter(entry);
        }
        const int message = ImmediateWriteMessage(result, eeprom);
        // Messages 22 and 27 report a failed write and take the error caption and icon; any other
        // message is shown as information.
        const bool failed = message == 22 || message == 27;
        dialogs_.showMessage(TipMessages()[message],
                             failed ? caption::error() : caption::information(),
                             failed ? MessageIcon::Error : MessageIcon::Information);
        return;
    }

    // A power-up parameter goes into the EEPROM images only.
    if (target_ == WriteTarget::Ram) {
        // The switch emits writeTargetChanged, so the page shows EEPROM as the target from now on.
        setWriteTarget(WriteTarget::Eeprom);
    }
    if (width == WriteWidth::None) {
        return;
    }
    const ParameterWriteResult result =
        WriteParameterValue(link_, pr, width, *value, StepsForEntry(entry, true));
    ReadBackParameter();
    if (result.eepromWritten && refreshIplcParameter) {
        refreshIplcParameter(entry);
    }
    if (result.eepromWritten) {
        dialogs_.showMessage(TipMessages()[28], caption::information(), MessageIcon::Information);
    } else {
        dialogs_.showMessage(TipMessages()[27], caption::error(), MessageIcon::Error);
    }
}

void ParameterPage::RequestRefresh() {
    if (link_.isConnected()) {
        ParameterRefreshRequested = true;
    }
}

void ParameterPage::RunReadService(StatusProgress* progress) {
    ReadAllParameters(link_, grid_, entries_, readFailures_, progress);
    // The request is cleared after the read whatever its outcome, so this service does not run
    // again until the next request.
    ParameterRefreshRequested = false;
    ShowParameterDetails();
}

void ParameterPage::RunIoService() {
    io_.UpdateIoLamps();
    // Pending inversion writes go out before the cells are refreshed, and a pending reload of the
    // boxes runs after both.
    if (io_.InversionWritePending) {
        io_.InversionWritePending = false;
        io_.WriteInversionGroups();
    }
    if (io_.anyGroupDirty()) {
        io_.RefreshInversionCells(grid_);
    }
    if (io_.InversionReloadPending) {
        io_.InversionReloadPending = false;
        io_.LoadInversionBoxes();
    }
    io_.UpdatePulseDirectionLamps();
    io_.UpdateServoOnLamp();
}

void ParameterPage::LinkStateChanged(bool connected) {
    scheme_ = connected ? GridScheme::Active : GridScheme::Inactive;
    // Connecting asks for the inversion boxes to be reloaded from the drive; disconnecting idles
    // the lamps and drops changes not yet written.
    if (connected) {
        io_.InversionReloadPending = true;
    } else {
        io_.setLampsIdle();
        io_.DropUnwrittenChanges();
    }
    Q_EMIT gridSchemeChanged();
}

void ParameterPage::ShowOfflineValues() {
    // Only the colour scheme changes; the grid's values are left as they are.
    scheme_ = GridScheme::Offline;
    Q_EMIT gridSchemeChanged();
}

}  // namespace tevra
