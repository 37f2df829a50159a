// Placing a characteristic ("Создать/добавить "): the characteristic being placed is owned
// here until its placing presses attach it to CurrentObject (CurrentChars points to it
// meanwhile).
#pragma once

#include <memory>

#include "model/Obj.h"

namespace travik {

struct CharsTool {
    std::unique_ptr<TChars> newChars;
};

}  // namespace travik
