// What the characteristic dialog means: the edit boxes each kind stores and in which order,
// filling the dialog from a characteristic and reading it back, the checks that keep a
// characteristic storable, and the default font given to one.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "editor/EditorUi.h"
#include "model/Obj.h"
#include "model/Workspace.h"

namespace travik {

class Canvas;

// The longest CharText the map file keeps.
inline constexpr int kMaxCharText = 255;

// The numbers of the edit boxes of a kind (1..6) in the order CharText stores their
// values; empty for any other kind.
std::span<const int> CharsKindEdits(int kind);

// OK of the dialog: kind, CharText (each value followed by ";", an empty box an empty
// value) and Placement (2 for "Произвольная", else 1).
void OkBtnClick(const CharsDialogData& dialog, TChars& chars);

// The dialog filled from a characteristic: CharText split at ";" into the boxes of its
// kind, its kind's radio button, "Произвольная" for Placement 2. A kind outside 1..6
// (a damaged file) opens as kind 1.
CharsDialogData Pokaz(const TChars& chars);

// Why the dialog's values cannot be kept, or nullopt when they can: a value holding ";"
// would split into two, a text over 255 characters or with characters cp1251 lacks would
// not survive saving.
std::optional<std::string> CharsDialogProblem(const CharsDialogData& dialog);

// The default font (its name cut to 25 characters) into the characteristic, and onto the
// canvas when there is one.
void ApplyDefaultFont(const Workspace& ws, TChars& chars, Canvas* canvas);

// The font dialog's answer as the default font: bold and italic only for exactly bold,
// exactly italic or exactly both (underline or strike-out clear both); black for a system
// colour; the size kept within the dialog's 1 .. 30.
void TakeDialogFont(const FontDialogData& font, DefaultFont& out);

}  // namespace travik
