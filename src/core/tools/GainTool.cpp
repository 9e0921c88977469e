/*
 * Holds the state of the gain adjustment tool and carries out its write. Loading a gain file
 * resets the selection; selecting a model reads and checks it at once, keeping either the model or
 * its error, and only an error-free model is exposed or written. The drive's motor record is
 * cached word by word for display, and the blink counter advances once per service call. A write
 * first passes the connection, capture, model and confirmation checks, then runs three WriteChains
 * in order: the gain table, the motor record, and the Jr and Kt parameters.
 */
#include "tools/GainTool.h"

#include "link/DriveLink.h"
#include "parameters/StatusProgress.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/TextUtil.h"
#include "tools/WriteChain.h"

namespace tevra {
namespace {

const QString kUnknown = QStringLiteral(u"未知");

// Fields follow GainInfoTexts order (Jr, Kt, In, Enc, FitMotor, GroupTitle), so every text but the
// caption is "未知".
GainInfoTexts unknownTexts(const QString& title) {
    return {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, title};
}

}  // namespace

// The selection is cleared because an old index could name a different model, or none, in the new
// file.
void GainTool::LoadGainFile(IniFile gainFile) {
    file_ = std::move(gainFile);
    names_ = ReadGainModelNames(file_);
    selectedIndex_ = -1;
    selected_.reset();
}

// Any out-of-range index, -1 included, clears the selection. A valid index reads the model in full
// right away, so a bad model is reported when chosen rather than at write time.
void GainTool::SelectModel(int index) {
    if (index < 0 || index >= names_.size()) {
        selectedIndex_ = -1;
        selected_.reset();
        return;
    }
    selectedIndex_ = index;
    // A failed read is kept as well, so selectedError can report the section and key at fault.
    selected_.emplace(ReadGainModel(file_, names_.at(index)));
}

const GainModel* GainTool::selectedModel() const {
    // The pointer is into selected_ and stays valid only until the next SelectModel or
    // LoadGainFile.
    return selected_ && selected_->ok() ? &selected_->value() : nullptr;
}

QString GainTool::selectedError() const {
    if (!selected_) {
        return QStringLiteral(u"请选择机型！");
    }
    if (!selected_->ok()) {
        return QStringLiteral(u"增益文件中该机型的数据有误，禁止写入！\n") +
               selected_->error().toString();
    }
    return QString();
}

GainInfoTexts GainTool::fileTexts() const {
    if (const GainModel* m = selectedModel()) {
        return FileGainInfoTexts(*m);
    }
    return unknownTexts(QStringLiteral(u"即将导入的增益信息(文件)"));
}

// Reads words 0..7 at 0x1C00 + 2·k (0x1C00..0x1C0E) and keeps going after a failure. A failed word
// is reset, not left holding an earlier read, so its texts fall back to "未知".
bool GainTool::ReadDriveGainInfo(DriveLink& link) {
    bool all = true;
    for (int k = 0; k < 8; ++k) {
        uint16_t w = 0;
        if (link.ReadEepromWord(gain_eeprom::motorWord(k), w)) {
            driveWords_[static_cast<size_t>(k)] = w;
        } else {
            driveWords_[static_cast<size_t>(k)].reset();
            all = false;
        }
    }
    return all;
}

// Word indices follow MotorGainInfo order: 0 Jr, 1 Kt, 2 In, 3 nN, 4 PN, 5 Enc, 6 series. For
// example, w[0]=1234 gives "1.234×10^-4", w[1]=600 gives "0.6", and w[2]=250 gives "2.5".
GainInfoTexts GainTool::driveTexts() const {
    const QString title = QStringLiteral(u"当前驱动器增益信息(驱动器)");
    GainInfoTexts t = unknownTexts(title);
    const auto& w = driveWords_;
    if (w[0]) {
        t.Jr = FormatGainNumber(*w[0] / 1000.0) + QStringLiteral(u"×10^-4");
    }
    if (w[1]) {
        t.Kt = FormatGainNumber(*w[1] / 1000.0);
    }
    if (w[2]) {
        t.In = FormatGainNumber(*w[2] / 100.0);
    }
    if (w[5]) {
        t.Enc = QString::number(*w[5]);
    }
    // Both the motor line and the caption need all three words. For example, PN=750, nN=3000 and
    // series 80 give "750W/3000RPM\r80系列".
    if (w[3] && w[4] && w[6]) {
        t.FitMotor = QStringLiteral(u"%1W/%2RPM\r%3系列").arg(*w[4]).arg(*w[3]).arg(*w[6]);
        t.GroupTitle =
            title + QStringLiteral(u"----%1W/%2RPM %3系列").arg(*w[4]).arg(*w[3]).arg(*w[6]);
    }
    return t;
}

// Stepping from 50 gives 51, which is reset to 0, so the counter cycles through 0..50 over 51
// ticks. It is red (above 25) for 25 of them.
void GainTool::BlinkStep() {
    ++blinkCounter_;
    if (blinkCounter_ > 50) {
        blinkCounter_ = 0;
    }
}

// Returns an empty question when no valid model is selected. The Jr and Kt clause appears only
// when both parameters are defined.
QString GainTool::WriteQuestion() const {
    const GainModel* m = selectedModel();
    if (!m) {
        return QString();
    }
    QString text = QStringLiteral(
                       u"将把机型%1的增益表(16×8字，EEPROM 0x1C40-0x1D3E)和电机信息"
                       u"(7字，EEPROM 0x1C00-0x1C0C)")
                       .arg(m->name);
    if (tools_.hasGainParameters()) {
        text += QStringLiteral(u"，以及惯量Pr%1=%2、转矩系数Pr%3=%4(RAM和EEPROM)")
                    .arg(hexText(*tools_.InertiaPr))
                    .arg(m->Jr)
                    .arg(hexText(*tools_.TorqueCoefficientPr))
                    .arg(m->Kt);
    }
    return text + QStringLiteral(u"写入驱动器，确认写入吗？");
}

// The checks run in this order: connection, capture, valid model, then a yes/no question. Nothing
// is written unless all four pass.
bool GainTool::WriteGainToDrive(DriveLink& link, UserDialogs& dialogs, StatusProgress& progress,
                                bool captureRunning) {
    if (!link.isConnected()) {
        dialogs.showMessage(TipMessages()[2], caption::warning(), MessageIcon::Warning);
        return false;
    }
    if (captureRunning) {
        dialogs.showMessage(TipMessages()[46], caption::information(), MessageIcon::Information);
        return false;
    }
    const GainModel* m = selectedModel();
    if (!m) {
        dialogs.showMessage(selectedError(), caption::error(), MessageIcon::Error);
        return false;
    }
    if (!dialogs.askYesNo(WriteQuestion(), caption::information(), MessageIcon::Information)) {
        return false;
    }

    WriteChain table;
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 8; ++c) {
            // tableWord(r, c) = 0x1C40 + 16·r + 2·c. Row 15, column 7 gives 0x1C40 + 240 + 14 =
            // 0x1D3E, the last word named in the question.
            table.eeprom(gain_eeprom::tableWord(r, c),
                         m->GainTable[static_cast<size_t>(r)][static_cast<size_t>(c)]);
        }
    }
    WriteChain record;
    const auto info = m->MotorGainInfo();
    // Only the 7 record words are written, at 0x1C00..0x1C0C; the eighth word, at 0x1C0E, is left
    // as it is.
    for (int k = 0; k < 7; ++k) {
        record.eeprom(gain_eeprom::motorWord(k), info[static_cast<size_t>(k)]);
    }
    WriteChain parameters;
    // Without the parameters this chain stays empty, and running an empty chain succeeds with
    // nothing written.
    if (tools_.hasGainParameters()) {
        parameters.ram(*tools_.InertiaPr, m->Jr);
        parameters.eepromImages(*tools_.InertiaPr, m->Jr);
        parameters.ram(*tools_.TorqueCoefficientPr, m->Kt);
        parameters.eepromImages(*tools_.TorqueCoefficientPr, m->Kt);
    }

    progress.showStatus(QStringLiteral(u"正在写EEPROM.."));
    // The total is 128 + 7 + 8 (or 128 + 7 without parameters). The bar advances once per write,
    // not per read-back.
    progress.showProgressBar(table.size() + record.size() + parameters.size());
    int written = 0;
    WriteChain::Result failed;
    bool ok = true;
    // Each chain writes all its steps and then verifies its EEPROM words before the next chain
    // starts. A table mismatch therefore leaves the record and the parameters unwritten, and
    // `written` counts writes across the chains that ran.
    for (const WriteChain* chain : {&table, &record, &parameters}) {
        const WriteChain::Result r = chain->run(link, &progress);
        written += r.written;
        if (!r.ok) {
            failed = r;
            ok = false;
            break;
        }
    }
    progress.hideProgressBar();
    progress.closeStatus();
    // Set even when the write later failed, so the drive group is re-read whenever some words
    // changed.
    if (written > 0) {
        DriveInfoRequested = true;
    }
    if (!ok) {
        dialogs.showMessage(TipMessages()[41] + QLatin1Char('\n') + failed.failure +
                                QStringLiteral(u"（已写入%1个字，其余未写入）").arg(written),
                            caption::error(), MessageIcon::Error);
        return false;
    }
    QString text = TipMessages()[40];
    if (!tools_.hasGainParameters()) {
        text += QStringLiteral(
            u"\n型号描述文件未指定惯量和转矩系数参数([MaintenanceTool])，"
            u"参数未写入。");
    }
    dialogs.showMessage(text, caption::success(), MessageIcon::Information);
    return true;
}

}  // namespace tevra
