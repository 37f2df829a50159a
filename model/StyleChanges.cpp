/*
 * Applies one style or font across the map's objects, names or characteristics, each run inside
 * one EditStepScope that lives until the function returns. An item is passed to TouchObject or
 * TouchName before its fields are written, and the result counts the items touched.
 */
#include "model/StyleChanges.h"

#include "model/MapDocument.h"
#include "platform/Codec.h"

namespace travik {

namespace {

// Names and characteristics keep 25 characters of a font name; counted in characters, so
// that a Cyrillic name is not cut inside a letter.
constexpr int kFontNameChars = 25;

}  // namespace

int SetObjectStyle(MapState& map, TObj& target, const ObjectStyle& style, bool allOfItsCode) {
    EditStepScope step(map, "Изменить цвет");
    const int code = target.SemCode;
    int changed = 0;
    for (const auto& obj : map.ObjectList) {
        // The target is matched by address, so with allOfItsCode false the others of its code stay
        // as they are.
        if (obj.get() != &target && !(allOfItsCode && obj->SemCode == code)) continue;
        // Objects already in this style are neither touched nor counted: of five with the code,
        // two of them matching, the result is 3.
        if (obj->Style() == style) continue;
        TouchObject(map, *obj);
        obj->Style() = style;
        ++changed;
    }
    return changed;
}

int SetFontOfAllNames(MapState& map, const DefaultFont& font) {
    EditStepScope step(map, "Сменить шрифт у всех названий");
    const std::string fontName = leftChars(font.DefaultFontName, kFontNameChars);
    int changed = 0;
    // The present font is not compared, so the result is the length of NameList.
    for (const auto& name : map.NameList) {
        TouchName(map, *name);
        name->FontName = fontName;
        name->FontBold = font.DefaultFontBold;
        name->FontItalic = font.DefaultFontItalic;
        name->FontSize = font.DefaultFontSize;
        name->FontColor = font.DefaultFontColor;
        ++changed;
    }
    return changed;
}

int SetFontOfAllChars(MapState& map, const DefaultFont& font) {
    EditStepScope step(map, "Заменить шрифт у всех характ.");
    const std::string fontName = leftChars(font.DefaultFontName, kFontNameChars);
    int changed = 0;
    for (const auto& obj : map.ObjectList) {
        if (obj->Chars.empty()) continue;
        TouchObject(map, *obj);
        for (TChars& c : obj->Chars) {
            c.FontName = fontName;
            c.FontBold = font.DefaultFontBold;
            c.FontItalic = font.DefaultFontItalic;
            c.FontColor = font.DefaultFontColor;
            c.FontSize = font.DefaultFontSize;
        }
        // Counts objects, not characteristics: an object with three of them adds 1.
        ++changed;
    }
    return changed;
}

}  // namespace travik
