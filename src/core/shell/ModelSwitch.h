#pragma once

#include <QString>

namespace tevra {

struct AppContext;
class StatusProgress;

enum class ModelSwitchResult {
    Switched,
    NoSelection,  // no item selected: "请选择正确的设备型号！"
    FileMissing,  // the model's data file does not exist: "错误，当前资源文件不存在！"
    Unreadable,   // it cannot be decoded or one of its sections cannot be read
    NotSaved,     // DriType.dat could not be written
};

// Selects the model at `index` of DriType.dat (the model selection window's confirm):
//   1. the model's description is decoded and every section the pages use is read
//      (ReadModelSnapshot); any failure is shown (caption "错误", error icon) and nothing
//      changes;
//   2. Default/Select and Default/SelectModel are written to DriType.dat; a failed save is
//      shown and nothing changes;
//   3. the status window shows "正在更新监控资源..", the model line list is replaced and the
//      model-change listeners run in their order, one "." appended to the text and a pause
//      of `stepPauseMs` after each (the decoding counts as the first step);
//   4. the status window closes.
ModelSwitchResult SwitchModel(AppContext& ctx, int index, StatusProgress& progress,
                              int stepPauseMs = 30);

}  // namespace tevra
