/*
 * Loads the shared register list from the register section of the model lines held in the context.
 */
#include "shell/ModelRegisters.h"

#include "description/RegisterSection.h"
#include "shell/AppContext.h"

namespace tevra {

std::optional<DescriptionError> LoadRegisterList(AppContext& ctx) {
    auto section = ReadRegisterSection(ctx.modelLines, ctx.modelFile);
    if (!section.ok()) {
        // The list is emptied so that no register of the previous model stays in it.
        ctx.registers.setRegisters({});
        return section.error();
    }
    ctx.registers.setRegisters(std::move(section).value());
    return std::nullopt;
}

}  // namespace tevra
