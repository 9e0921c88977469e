#pragma once

#include <optional>

#include "description/DescriptionResult.h"

namespace tevra {

struct AppContext;

// Fills the program's one register list (AppContext::registers) from the [Register]
// section of the selected model's description, back in RAM mode. A section that cannot be
// read leaves the list empty and returns the reader's error for the caller to show once.
std::optional<DescriptionError> LoadRegisterList(AppContext& ctx);

}  // namespace tevra
