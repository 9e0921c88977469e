/*
 * Drives the register debug page: a five-column register list, the detail of the selected row, a
 * monitor grid, and linked hex and decimal edit texts for writing a register. In the list, row 0
 * is the header and row r shows directory row r − 1; Find and SelectRow convert between the two.
 * RunService reads the monitor rows and the selected register on each call, and reads the whole
 * list only while RegisterListRefreshPending is set. State changes are reported through signals,
 * so views redraw only the part that changed.
 */
#include "debug/DebugPage.h"

#include <algorithm>
#include <cmath>

#include "debug/RegisterAccess.h"
#include "debug/RegisterValueFormat.h"
#include "ini/IniFile.h"
#include "link/DriveLink.h"
#include "parameters/ParameterReadEngine.h"
#include "parameters/StatusProgress.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {

DebugPage::DebugPage(DriveLink& link, UserDialogs& dialogs, RegisterDirectory& directory,
                     ProgramFolders folders, const std::atomic<bool>& captureRunning,
                     QObject* parent)
    : QObject(parent),
      link_(link),
      dialogs_(dialogs),
      directory_(directory),
      folders_(std::move(folders)),
      captureRunning_(captureRunning),
      list_(5),
      history_(SearchHistory::forProgram(folders_)) {
    // The list is filled before selecting, so SelectRow reads the cells of real rows.
    FillRegisterGrid();
    SelectRow(1);
}

void DebugPage::FillRegisterGrid() {
    const QString header[] = {QStringLiteral("地址"), QStringLiteral("名称"),
                              QStringLiteral("类型"), QStringLiteral("HEX"), QStringLiteral("DEC")};
    for (int c = 0; c < 5; ++c) {
        list_.setCell(0, c, header[c]);
    }
    // Clearing the data rows first makes appendDirectoryRows(0) rebuild the list from the
    // directory alone, with empty HEX and DEC cells.
    list_.setDataRows({});
    appendDirectoryRows(0);
}

void DebugPage::appendDirectoryRows(int from) {
    QVector<QStringList> rows;
    // setDataRows replaces every row, so the existing data rows are copied first; their HEX and
    // DEC values survive when new directory rows are appended.
    for (int r = 1; r < list_.gridRowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c) {
            cells << list_.cell(r, c);
        }
        rows << cells;
    }
    for (int i = from; i < directory_.count(); ++i) {
        const RegisterRow& row = directory_.row(i);
        rows << QStringList{row.Address, row.Name, row.TypeName, QString(), QString()};
    }
    list_.setDataRows(rows);
    Q_EMIT listRebuilt();
}

void DebugPage::Reload() {
    FillRegisterGrid();
    SelectRow(1);
    Q_EMIT modeChanged();
}

void DebugPage::MoniTypeButClick() {
    const int before = directory_.count();
    // The row is saved before the toggle because the rebuild can reset the selection.
    const int selected = selectedRow_;  // views may move their selection as rows go
    if (!directory_.toggleMode(folders_, dialogs_)) {
        return;
    }
    // The new rows are appended only when the list holds exactly the previous directory's rows, so
    // the old rows keep their read values.
    if (directory_.mode() == RegisterDirectory::Mode::Dsp && list_.gridRowCount() - 1 == before) {
        appendDirectoryRows(before);
        // The new rows have never been read: the next service reads the whole list.
        if (link_.isConnected()) {
            RegisterListRefreshPending = true;
        }
    } else if (directory_.mode() == RegisterDirectory::Mode::Ram && listStartsWithDirectory()) {
        // Back to the model's rows, which keep the values read for them.
        list_.setGridRowCount(directory_.count() + 1);
        Q_EMIT listRebuilt();
    } else {
        FillRegisterGrid();
    }
    const int rows = list_.gridRowCount() - 1;
    // The previous row is kept if it still exists; otherwise row 1 is selected.
    SelectRow(selected >= 1 && selected <= rows ? selected : 1);
    Q_EMIT modeChanged();
}

bool DebugPage::listStartsWithDirectory() const {
    // A list shorter than the directory cannot start with it. Otherwise each directory row must
    // match list row i + 1 by address and name.
    if (list_.gridRowCount() - 1 < directory_.count()) {
        return false;
    }
    for (int i = 0; i < directory_.count(); ++i) {
        const RegisterRow& row = directory_.row(i);
        if (list_.cell(i + 1, Address) != row.Address || list_.cell(i + 1, Name) != row.Name) {
            return false;
        }
    }
    return true;
}

void DebugPage::SelectRow(int row) {
    const int rows = list_.gridRowCount() - 1;
    if (rows < 1) {
        selectedRow_ = 0;
        detail_ = RegisterDetail();
    } else {
        // The row is clamped to the data rows. Example: 3 rows and a request for row 7 selects row
        // 3.
        selectedRow_ = std::clamp(row, 1, rows);
        detail_.name = trimText(list_.cell(selectedRow_, Name));
        detail_.address = trimText(list_.cell(selectedRow_, Address));
        detail_.type = trimText(list_.cell(selectedRow_, Type));
        setDetailValue(list_.cell(selectedRow_, Hex), list_.cell(selectedRow_, Dec));
    }
    Q_EMIT selectionChanged(selectedRow_);
    Q_EMIT detailChanged();
}

void DebugPage::setDetailValue(const QString& hex, const QString& dec) {
    detail_.hex = hex;
    detail_.dec = dec;
    // The bits are updated only for a hex text without '.'; otherwise they keep their previous
    // value.
    if (!hex.contains(u'.')) {
        detail_.bits = registerBitsOf(hex);
    }
}

QString DebugPage::listHint(int row) const {
    QStringList cells;
    for (int c = 0; c < 5; ++c) {
        cells << list_.cell(row, c);
    }
    return cells.join(QStringLiteral("   "));
}

void DebugPage::Find(const QString& text) {
    // The search starts from the directory index of the selected row, and the found directory
    // index is shifted back by one to select its list row.
    const int found = searchRegister(directory_, text, selectedRow_ - 1, history_, dialogs_);
    if (found >= 0) {
        SelectRow(found + 1);
    }
}

int DebugPage::AddToMonitor(int listRow) {
    // The header row and rows past the end add nothing and return 0.
    if (listRow < 1 || listRow >= list_.gridRowCount()) {
        return 0;
    }
    const int added = monitor_.add(
        {list_.cell(listRow, Address), list_.cell(listRow, Name), list_.cell(listRow, Type)});
    if (added > 0) {
        Q_EMIT monitorChanged();
    }
    return added;
}

bool DebugPage::RemoveFromMonitor(int monitorRow) {
    const bool removed = monitor_.remove(monitorRow);
    if (removed) {
        Q_EMIT monitorChanged();
    }
    return removed;
}

void DebugPage::ClearMonitor() {
    monitor_.clear();
    Q_EMIT monitorChanged();
}

void DebugPage::setChangeHex(const QString& text) {
    changeHex_ = text;
    // The decimal text follows only when the hex text converts; otherwise it keeps its last value.
    if (const std::optional<QString> dec = decimalForHexField(text)) {
        changeDec_ = *dec;
    }
    Q_EMIT editTextsChanged();
}

void DebugPage::setChangeDec(const QString& text) {
    changeDec_ = text;
    // Two-word register types convert with 2 words, and all others with 1.
    const int words = registerTypeOf(detail_.type).words() == 2 ? 2 : 1;
    if (const std::optional<QString> hex = hexForDecimalField(text, words)) {
        changeHex_ = *hex;
    }
    Q_EMIT editTextsChanged();
}

void DebugPage::ChangeClick() {
    const QString tip = caption::information();
    // The checks run in order (capture, link, address, value), and each failure shows a message
    // and returns before any write. The value written comes from the decimal text, so hex input
    // matters only through setChangeHex's conversion.
    if (captureRunning_.load()) {
        dialogs_.showMessage(TipMessages()[46], tip, MessageIcon::Information);
        return;
    }
    if (!link_.isConnected()) {
        dialogs_.showMessage(TipMessages()[2], tip, MessageIcon::Error);
        return;
    }
    const std::optional<uint16_t> address = parseRegisterAddress(detail_.address);
    if (!address) {
        dialogs_.showMessage(QStringLiteral("寄存器地址“%1”无效，不能修改！").arg(detail_.address),
                             tip, MessageIcon::Error);
        return;
    }
    const std::optional<int64_t> value = parseRegisterWriteValue(changeDec_);
    if (!value) {
        dialogs_.showMessage(TipMessages()[36], caption::error(), MessageIcon::Error);
        return;
    }
    switch (writeRegisterRaw(link_, *address, registerTypeOf(detail_.type), *value)) {
        case RegisterWriteResult::Written:
            dialogs_.showMessage(QStringLiteral("指定数据修改成功！"), tip,
                                 MessageIcon::Information);
            break;
        case RegisterWriteResult::Failed:
            dialogs_.showMessage(QStringLiteral("指定数据修改失败！"), tip, MessageIcon::Error);
            break;
        case RegisterWriteResult::TypeNotWritable:
            dialogs_.showMessage(
                QStringLiteral("寄存器类型“%1”不能写入，数据未修改！").arg(detail_.type), tip,
                MessageIcon::Error);
            break;
    }
}

void DebugPage::RefreshRegisterList(StatusProgress* progress) {
    QString status = QStringLiteral("正在更新寄存器列表..");
    if (progress != nullptr) {
        progress->showStatus(status);
    }
    const int rows = list_.gridRowCount() - 1;
    // k sets how often a progress dot is added; k == 0 is guarded below so the modulo never
    // divides by zero.
    const int k = DotStep(rows, 10);
    bool complete = true;
    for (int r = 1; r <= rows; ++r) {
        if (progress != nullptr && k != 0 && r % k == 0) {
            status += QLatin1Char('.');
            progress->setStatusText(status);
        }
        const std::optional<uint16_t> address = parseRegisterAddress(list_.cell(r, Address));
        if (!address) {
            // Rows with an unparsable address are skipped without making the refresh incomplete.
            continue;  // listed, never read
        }
        uint16_t value = 0;
        // The first failed read counts one link failure and stops the loop.
        // RegisterListRefreshPending then stays set, so the next service tries the whole list
        // again.
        if (!link_.ReadWord(*address, value)) {
            link_.LinkFailureCount += 1;
            complete = false;
            break;
        }
        list_.setCell(r, Hex, QStringLiteral("0x") + hexText(value, 4));
        list_.setCell(r, Dec, QString::number(value));
    }
    if (complete) {
        RegisterListRefreshPending = false;
    }
    if (progress != nullptr) {
        progress->closeStatus();
    }
}

void DebugPage::MonitorRegisters() {
    const int n = monitor_.MonitorCount();
    ParameterGridModel& grid = monitor_.grid();
    for (int r = 1; r < n; ++r) {
        const QString addressText = trimText(grid.cell(r, RegisterMonitor::Address));
        // The monitor grid is filled from the top, so the first empty address ends the scan.
        if (addressText.isEmpty()) {
            break;
        }
        const std::optional<uint16_t> address = parseRegisterAddress(addressText);
        const RegisterType type = registerTypeOf(grid.cell(r, RegisterMonitor::Type));
        if (!address || !type.known()) {
            continue;
        }
        if (const auto texts = readRegisterTexts(link_, *address, type, qFormat_)) {
            grid.setCell(r, RegisterMonitor::Hex, texts->hex);
            grid.setCell(r, RegisterMonitor::Dec, texts->dec);
        } else {
            // A failed two-word read adds the protocol's ErrorCount to the failures; a one-word
            // read adds 1.
            link_.LinkFailureCount += type.words() == 2 ? link_.protocol().ErrorCount : 1;
        }
    }

    if (selectedRow_ < 1) {
        return;
    }
    const std::optional<uint16_t> address = parseRegisterAddress(detail_.address);
    const RegisterType type = registerTypeOf(detail_.type);
    if (address && type.known()) {
        if (const auto texts = readRegisterTexts(link_, *address, type, qFormat_)) {
            setDetailValue(texts->hex, texts->dec);
        } else {
            link_.LinkFailureCount += 1;
        }
    }
    // The list row shows the detail's values even after a failed read, so it keeps the last good
    // reading.
    list_.setCell(selectedRow_, Hex, trimText(detail_.hex));
    list_.setCell(selectedRow_, Dec, trimText(detail_.dec));
    Q_EMIT detailChanged();
}

void DebugPage::RunService(StatusProgress* progress) {
    MonitorRegisters();
    if (RegisterListRefreshPending) {
        RefreshRegisterList(progress);
    }
}

void DebugPage::LoadSettings(const IniFile& config) {
    monitor_.load(config);
    Q_EMIT monitorChanged();
}

void DebugPage::SaveSettings(IniFile& config) const {
    monitor_.save(config);
    // The selected list row is saved under Systemset/DebugRegSel.
    config.writeInt(QStringLiteral("Systemset"), QStringLiteral("DebugRegSel"), selectedRow_);
}

uint32_t registerBitsOf(const QString& hexText) {
    const QString text = trimText(hexText);
    // The text needs a "0x" prefix (any case) and at least one digit after it; anything else, or
    // hex that does not parse, gives 0. Example: "0x1F" gives 31.
    if (text.size() <= 2 || !startsWithNoCase(text, u"0x")) {
        return 0;
    }
    return parseHex32(QStringView(text).mid(2)).value_or(0);
}

DebugColumnWidths debugColumnWidths(int monitorWidth, int listWidth, int hexWidth, int decWidth) {
    // Widths are rounded to the nearest multiple of 5. Example: 333 → 66.6 → 67 × 5 = 335.
    auto fifths = [](int w) { return static_cast<int>(std::nearbyint(w / 5.0)) * 5; };
    hexWidth = std::max(hexWidth, 65);
    decWidth = std::max(decWidth, 65);
    // Hex and decimal columns are at least 65 wide, and any extra width is taken from the name
    // column, which cannot go below 0. Example: monitor width 400 and decimal width 80 give 400 −
    // 95 − 15 = 290.
    const int monitorName = fifths(monitorWidth) - 95 - (decWidth - 65);
    const int listName = fifths(listWidth) - 290 - (hexWidth - 65) - (decWidth - 65);
    DebugColumnWidths widths{{0, std::max(0, monitorName), 1, decWidth, 1},
                             {65, std::max(0, listName), 65, hexWidth, decWidth}};
    return widths;
}

}  // namespace tevra
