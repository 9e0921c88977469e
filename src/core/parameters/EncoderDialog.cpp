/*
 * Runs the encoder parameter window's logic around a ParameterPage whose rows are keyed by Pr
 * texts in column 0. Writes go through the page, and the load and save buttons send control codes
 * to the drive and finish on a timer. Each action first passes refuseDuringCapture or
 * refuseDisconnected, which show a message and stop it. EncoderRefreshRequested is set after
 * writes, imports and the timed control-code steps, and RunReadService clears it after reading all
 * rows. Backup and import hand the file work to the free functions of EncoderFile.
 */
#include "parameters/EncoderDialog.h"

#include <QDir>

#include "ini/IniFile.h"
#include "link/DriveLink.h"
#include "parameters/EncoderFile.h"
#include "parameters/ParameterReadEngine.h"
#include "parameters/ParameterValues.h"
#include "parameters/StatusProgress.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {

EncoderDialog::EncoderDialog(DriveLink& link, UserDialogs& dialogs,
                             ReadFailureReporter& readFailures, bool administrator, QObject* parent)
    : QObject(parent),
      link_(link),
      dialogs_(dialogs),
      readFailures_(readFailures),
      page_(link, dialogs, readFailures, administrator, noIo_, noOutputStatus_, this) {
    page_.setGridTexts(
        {QStringLiteral(u"参数号"), QStringLiteral(u"参   数   名"), QStringLiteral(u"  参数值")},
        QStringLiteral(u"   未知"));
    page_.FillParameterGrid();
}

void EncoderDialog::SetEntries(ParameterList entries) {
    page_.SetEntries(std::move(entries));
}

QVector<uint16_t> EncoderDialog::gridPrs() const {
    QVector<uint16_t> out;
    for (const QString& key : gridKeys()) {
        // A key such as "Pr1A0" gives 0x1A0. Keys that do not parse or exceed 0xFFFF are skipped,
        // so the result can be shorter than gridKeys.
        if (const auto pr = parseHex32(trimText(removeAllNoCase(key, u"pr")));
            pr && *pr <= 0xFFFF) {
            out.append(static_cast<uint16_t>(*pr));
        }
    }
    return out;
}

QStringList EncoderDialog::gridKeys() const {
    QStringList out;
    const ParameterGridModel& grid = page_.grid();
    // Row 0 holds the headers, so the keys start at row 1.
    for (int r = 1; r < grid.gridRowCount(); ++r) {
        out.append(grid.cell(r, 0));
    }
    return out;
}

std::optional<uint16_t> EncoderDialog::selectedPr() const {
    const QString key = page_.grid().cell(page_.selectedRow(), 0);
    const auto pr = parseHex32(trimText(removeAllNoCase(key, u"pr")));
    if (!pr || *pr > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(*pr);
}

bool EncoderDialog::refuseDuringCapture() {
    if (!capturing()) {
        return false;
    }
    dialogs_.showMessage(TipMessages()[46], caption(), MessageIcon::Information);
    return true;
}

void EncoderDialog::WriteEncoderParameter() {
    if (refuseDuringCapture()) {
        return;
    }
    // A selection that does not parse gives nullopt, which differs from the version Pr, so it is
    // passed on to the page's write.
    if (selectedPr() == std::optional<uint16_t>(kEncoderVersionPr)) {
        dialogs_.showMessage(TipMessages()[59], caption(), MessageIcon::Warning);
        return;
    }
    page_.WriteParameter();
    EncoderRefreshRequested = true;
}

bool EncoderDialog::refuseDisconnected() {
    // The capture check comes first, so during a capture message 46 is shown even when the link is
    // down.
    if (refuseDuringCapture()) {
        return true;
    }
    if (link_.isConnected()) {
        return false;
    }
    dialogs_.showMessage(TipMessages()[2], caption::information(), MessageIcon::Error);
    return true;
}

void EncoderDialog::LoadFromEncoder() {
    if (refuseDisconnected()) {
        return;
    }
    // The button stays disabled until the timer below fires or the send fails.
    loadEnabled_ = false;
    Q_EMIT buttonsChanged();
    if (!link_.SendControlCode(0x50)) {
        // Message 62 speaks of saving; a load that failed is a failed read.
        dialogs_.showMessage(TipMessages()[8], caption::error(), MessageIcon::Error);
        loadEnabled_ = true;
        Q_EMIT buttonsChanged();
        Q_EMIT loadFinished(false);
        return;
    }
    // The timer is tied to this object, so it does not fire after the object is destroyed. The
    // success reported is only the acknowledgement of 0x50.
    QTimer::singleShot(controlDelayMs, this, [this] {
        loadEnabled_ = true;
        EncoderRefreshRequested = true;
        Q_EMIT buttonsChanged();
        Q_EMIT loadFinished(true);
    });
}

void EncoderDialog::SaveToEncoder() {
    if (refuseDisconnected()) {
        return;
    }
    saveEnabled_ = false;
    Q_EMIT buttonsChanged();
    if (!link_.SendControlCode(0x51)) {
        dialogs_.showMessage(TipMessages()[62], caption::error(), MessageIcon::Error);
        saveEnabled_ = true;
        Q_EMIT buttonsChanged();
        Q_EMIT saveFinished(false);
        return;
    }
    QTimer::singleShot(controlDelayMs, this, &EncoderDialog::finishSave);
}

void EncoderDialog::finishSave() {
    if (capturing()) {
        // While a capture holds the port, the 0x52 step is retried every 100 ms and the save
        // button stays disabled.
        QTimer::singleShot(100, this, &EncoderDialog::finishSave);
        return;
    }
    bool ok = true;
    // When keepInEncoder is false, no 0x52 is sent and the save counts as successful.
    if (keepInEncoder && (!link_.isConnected() || !link_.SendControlCode(0x52))) {
        // The encoder did not confirm that it keeps the values (or the link went down).
        dialogs_.showMessage(TipMessages()[62], caption::error(), MessageIcon::Error);
        ok = false;
    }
    saveEnabled_ = true;
    EncoderRefreshRequested = true;
    Q_EMIT buttonsChanged();
    Q_EMIT saveFinished(ok);
}

void EncoderDialog::RunReadService() {
    // The flag is cleared after the read, whether or not single rows failed.
    ReadAllParameters(link_, page_.grid(), page_.entries(), readFailures_, nullptr);
    EncoderRefreshRequested = false;
    page_.ShowParameterDetails();
}

bool EncoderDialog::BackupEncoderParameters() {
    // A missing configuration, folder set or file chooser ends the action with false and no
    // message.
    if (refuseDisconnected() || !files.config || !files.folders || !files.chooseFile) {
        return false;
    }
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral(u"编码器参数保存");
    request.fileName = QStringLiteral("*.edp");
    request.filter = QString::fromUtf16(kEncoderFileFilter);
    request.defaultExtension = QStringLiteral(".edp");
    request.startFolder = EncoderPraSavePath(*files.config, *files.folders);
    // The start folder is created so the file dialog can open in it.
    QDir().mkpath(request.startFolder);
    const std::optional<QString> chosen = files.chooseFile(request);
    if (!chosen || chosen->isEmpty()) {
        return false;
    }
    const QString fileName = WithDefaultExtension(*chosen, QStringLiteral(".edp"));
    NullStatusProgress noStatus;
    // noStatus is used when files.progress is null; ctx holds a reference to it, valid until this
    // method returns.
    ParameterFileContext ctx{link_, dialogs_, readFailures_,
                             files.progress ? *files.progress : noStatus, *files.folders};
    const DriveIdentityTexts identity = files.identity ? files.identity() : DriveIdentityTexts();
    const QString confirmedType = files.confirmed ? files.confirmed->DriveType : QString();
    // The tevra:: qualification is needed because this member function hides the free function of
    // the same name.
    if (!tevra::BackupEncoderParameters(ctx, fileName, gridPrs(), identity, confirmedType,
                                        files.editNote)) {
        return false;
    }
    // The save folder is stored only after a successful backup.
    StoreEncoderPraSavePath(*files.config, fileName);
    dialogs_.showMessage(TipMessages()[60], caption::information(), MessageIcon::Information);
    return true;
}

bool EncoderDialog::ImportEncoderParameters() {
    if (refuseDisconnected() || !files.config || !files.folders || !files.chooseFile) {
        return false;
    }
    FileDialogRequest request;
    request.title = QStringLiteral(u"编码器参数导入");
    request.fileName = QStringLiteral("*.edp");
    request.filter = QString::fromUtf16(kEncoderFileFilter);
    request.defaultExtension = QStringLiteral(".edp");
    request.startFolder = EncoderPraOpenPath(*files.config, *files.folders);
    QDir().mkpath(request.startFolder);
    const std::optional<QString> chosen = files.chooseFile(request);
    if (!chosen || chosen->isEmpty()) {
        return false;
    }
    const QString fileName = WithDefaultExtension(*chosen, QStringLiteral(".edp"));
    NullStatusProgress noStatus;
    ParameterFileContext ctx{link_, dialogs_, readFailures_,
                             files.progress ? *files.progress : noStatus, *files.folders};
    const DriveIdentityTexts identity = files.identity ? files.identity() : DriveIdentityTexts();
    ConfirmedFileIdentity scratch;
    // Without a shared confirmed identity, scratch receives the confirmation and is dropped on
    // return.
    ConfirmedFileIdentity& confirmed = files.confirmed ? *files.confirmed : scratch;
    const bool ok =
        ImportEncoderFile(ctx, fileName, gridKeys(), identity, confirmed, files.viewNote);
    // Whatever was written is read back.
    EncoderRefreshRequested = true;
    if (!ok) {
        return false;
    }
    StoreEncoderPraOpenPath(*files.config, fileName);
    dialogs_.showMessage(TipMessages()[61], caption::information(), MessageIcon::Information);
    return true;
}

}  // namespace tevra
