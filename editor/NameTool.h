// Placing a map name ("Создать" of the names): the name being placed is owned here until
// it is finished and joins NameList (CurrentName points to it meanwhile).
#pragma once

#include <memory>

#include "model/Nazv.h"

namespace travik {

struct NameTool {
    std::unique_ptr<TNazv> newName;
};

}  // namespace travik
