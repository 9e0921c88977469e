/*
 * Switches the selected model in a fixed sequence: check the index and the data file, read the
 * full snapshot, save the selection, then install the model lines and run the model-change
 * listeners under a status window. Each early return happens before the context or DriType.dat is
 * changed.
 */
#include "shell/ModelSwitch.h"

#include <QThread>

#include "description/ModelList.h"
#include "description/ModelSnapshot.h"
#include "parameters/StatusProgress.h"
#include "shell/AppContext.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"

namespace tevra {
namespace {

// Without a dialogs object, as in tests, a failure shows only in the return value.
void tell(AppContext& ctx, const QString& text) {
    if (ctx.dialogs) {
        ctx.dialogs->showMessage(text, caption::error(), MessageIcon::Error);
    }
}

}  // namespace

ModelSwitchResult SwitchModel(AppContext& ctx, int index, StatusProgress& progress,
                              int stepPauseMs) {
    ModelList models(ctx.folders);
    if (index < 0 || index >= models.names().size()) {
        tell(ctx, QStringLiteral(u"请选择正确的设备型号！"));
        return ModelSwitchResult::NoSelection;
    }
    if (!modelFileExists(ctx.folders, models.dataFile(models.names().at(index)))) {
        tell(ctx, QStringLiteral(u"错误，当前资源文件不存在！"));
        return ModelSwitchResult::FileMissing;
    }
    auto snapshot = ReadModelSnapshot(ctx.folders, models, index);
    if (!snapshot) {
        tell(ctx, QStringLiteral(u"错误，当前资源文件无法读取，型号未更改！\n") +
                      snapshot.error().toString());
        return ModelSwitchResult::Unreadable;
    }

    models.setSelectedIndex(index);
    models.setSelectedModel(snapshot->name);
    QString error;
    if (!models.save(&error)) {
        tell(ctx, QStringLiteral(u"型号选择无法保存到%1，型号未更改！\n%2")
                      .arg(ModelList::fileName(), error));
        return ModelSwitchResult::NotSaved;
    }

    QString text = QStringLiteral(u"正在更新监控资源..");
    progress.showStatus(text);
    auto step = [&](const QString&) {
        text += QLatin1Char('.');
        progress.setStatusText(text);
        if (stepPauseMs > 0) {
            QThread::msleep(static_cast<unsigned long>(stepPauseMs));
        }
    };
    // These are set before the listeners run, because readers such as LoadRegisterList take the
    // lines and the file name from the context, not from the snapshot.
    ctx.modelLines = snapshot->lines;
    ctx.modelFile = snapshot->relativeName;
    // With three listeners the text ends with 2 + 1 + 3 = 6 dots, after four pauses of
    // stepPauseMs.
    step(QString());
    ctx.modelChange.run(*snapshot, step);
    progress.closeStatus();
    return ModelSwitchResult::Switched;
}

}  // namespace tevra
