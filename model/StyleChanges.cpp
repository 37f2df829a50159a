#include "model/StyleChanges.h"

#include "model/MapDocument.h"

namespace travik {

int SetObjectStyle(MapState& map, TObj& target, const ObjectStyle& style, bool allOfItsCode) {
    EditStepScope step(map, "Изменить цвет");
    const int code = target.SemCode;
    int changed = 0;
    for (const auto& obj : map.ObjectList) {
        if (obj.get() != &target && !(allOfItsCode && obj->SemCode == code)) continue;
        if (obj->Style() == style) continue;
        TouchObject(map, *obj);
        obj->Style() = style;
        ++changed;
    }
    return changed;
}

int SetFontOfAllNames(MapState& map, const DefaultFont& font) {
    EditStepScope step(map, "Сменить шрифт у всех названий");
    const std::string fontName = font.DefaultFontName.substr(0, 25);
    int changed = 0;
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

}  // namespace travik
