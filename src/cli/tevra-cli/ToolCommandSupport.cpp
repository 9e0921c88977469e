/*
 * Loads the selected model's description and its maintenance tool section for the tool commands.
 * SelectedModel prints and refuses any load whose status is not Loaded. SelectedModelTools returns
 * an empty definition after either failure, with the reason already printed.
 */
#include "ToolCommandSupport.h"

namespace tevra::cli {

std::optional<ModelDescription> SelectedModel(CliContext& ctx) {
    ModelDescription d = LoadSelectedModelDescription(ctx.folders, ModelList(ctx.folders));
    if (d.status != ModelDescription::Status::Loaded) {
        ctx.err << "model description: " << d.message << Qt::endl;
        return std::nullopt;
    }
    return d;
}

MaintenanceToolDefinition SelectedModelTools(CliContext& ctx) {
    const auto model = SelectedModel(ctx);
    if (!model) {
        return {};
    }
    auto tools = ReadMaintenanceToolSection(model->lines, model->relativeName);
    if (!tools) {
        ctx.err << tools.error().toString() << Qt::endl;
        return {};
    }
    return *tools;
}

}  // namespace tevra::cli
