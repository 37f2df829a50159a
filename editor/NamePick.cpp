/*
 * Keeps NameList, which owns the names, in step with CurrentName, a plain pointer that owns
 * nothing. AddName and a hit in FindNameAt set CurrentName, and RemoveName acts on whatever it
 * points to, so the pick has to come before the removal.
 */
#include "editor/NamePick.h"

#include <algorithm>

#include "model/HitTest.h"
#include "model/MapDocument.h"
#include "model/View.h"
#include "platform/Canvas.h"
#include "platform/Codec.h"

namespace travik {

namespace {

constexpr int kFontNameLimit = 25;

}  // namespace

std::unique_ptr<TNazv> CreateName() {
    auto name = std::make_unique<TNazv>();
    name->FontSize = 8;
    name->Reserved = -1;
    return name;
}

void ApplyDefaultFont(const Workspace& ws, TNazv& name, Canvas* canvas) {
    const DefaultFont& f = ws.font;
    name.FontName = leftChars(f.DefaultFontName, kFontNameLimit);
    name.FontBold = f.DefaultFontBold ? 1 : 0;
    name.FontItalic = f.DefaultFontItalic ? 1 : 0;
    name.FontSize = f.DefaultFontSize;
    name.FontColor = f.DefaultFontColor;
    if (!canvas) return;
    // The shortened name goes to the canvas as well, so both hold the same font name.
    canvas->SetFontName(name.FontName);
    canvas->SetFontBold(f.DefaultFontBold);
    canvas->SetFontItalic(f.DefaultFontItalic);
    canvas->SetFontSize(f.DefaultFontSize);
    canvas->SetFontColor(f.DefaultFontColor);
}

void AddName(MapState& map, std::unique_ptr<TNazv> name) {
    // Taken before the move empties `name`; the object itself stays put when NameList grows.
    map.CurrentName = name.get();
    map.NameList.push_back(std::move(name));
}

void RemoveName(MapState& map) {
    auto& list = map.NameList;
    auto it = std::find_if(list.begin(), list.end(),
                           [&map](const auto& n) { return n.get() == map.CurrentName; });
    // Cleared only after the search, which reads it; a name not in NameList is merely deselected.
    map.CurrentName = nullptr;
    if (it == list.end()) return;
    std::unique_ptr<TNazv> gone = std::move(*it);
    list.erase(it);
    ParkRemoved(map, std::move(gone));
}

NameHit FindNameAt(Workspace& ws, TGn click) {
    ws.map.PointList.clear();
    TNn px;
    for (const auto& name : ws.map.NameList) {
        VerticesToScreen(ws.view, name->Points, px);
        const int n = static_cast<int>(px.size());
        for (int i = 0; i < n; ++i) {
            NameHit hit;
            // A click near point 1 that also lies on segment 0-1 gives index 0 and the click's
            // pixel, because that segment is tested before point 1.
            if (NearVertex(click, px[i])) {
                hit = {true, i, px[i]};
            } else if (i + 1 < n && OnSegment(click, px[i], px[i + 1])) {
                hit = {true, i, click};
            }
            if (hit.Found) {
                ws.map.CurrentName = name.get();
                return hit;
            }
        }
    }
    return {};
}

}  // namespace travik
