// Digitizing new objects: the commands of "Создать объект" and of the digitizing aids, the
// first vertex taken from a node, the vertices, the finishing press with the rectangle and
// the closing of areas, point objects with their elevation, taking the last point back,
// and tracing ("Трассировка"), which lays the line drawn on the scan as vertices.
// The points collected are ClickPixels and ClickWorld of the click state, counted by the
// press count the tool shares with the rows armed beside it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/Tool.h"
#include "platform/Trace.h"

namespace travik {

struct Snapping;

class CreateTool : public Tool {
public:
    // `turnTakes` says whether a press is one of the turn armed beside digitizing (its
    // pivot, handle or drop): such a press is no vertex.
    CreateTool(ToolContext& context, PressCount& presses, const Snapping& snap,
               std::function<bool(const Press&)> turnTakes)
        : Tool(context), presses_(presses), snap_(snap), turnTakes_(std::move(turnTakes)) {}

    // Menu "Создать объект" and the digitizing aids of the tool bar.
    void LineButtonClick();    // "Линейный"
    void AreaButtonClick();    // "Площадной"
    void PointButtonClick();   // "Точечный"
    void RectMenuClick();      // "Прямоугольник"
    void CircleMenuClick();    // "Круг"
    void ArcMenuClick();       // "Дуга"
    void OtmenaCreaClick();    // "Отмена"
    void DelLastPiketClick();  // "Удалить последний пикет"
    // "Трассировка" down or up; the scan it follows (the raster as loaded, or none).
    void TraceButtonClick(bool down);
    void SetScan(const ScanPixels& scan) { scan_ = scan; }
    bool Tracing() const { return tracing_; }
    // The node buttons of digitizing: their state is read after the click.
    void NachUzelButtonClick();  // "Начать с узла"
    void EndUzelButtonClick();   // "Закончить на узле"

    // Row 4: the first vertex of the new object taken from a node.
    bool StartAtNodePress(const Press& press);
    // Row 5: a vertex, or the finishing right press. A vertex press goes on down the rows.
    bool OnPress(const Press& press) override;
    // Move step 9: the rubber line from the last point.
    void OnMove(TGn mouse) override;
    // A line or an area being digitized: its vertices where the view now puts them, and its
    // outline laid again between them, so that the rubber line and the finishing press
    // (which takes the outline away) find it where they leave it.
    void PictureDrawnAnew() override;

private:
    void StartCreation(std::uint8_t kind, std::uint8_t figure);
    // What digitizing waits for next: the first point, the next one, the end.
    std::string CreationPrompt() const;
    bool AddVertex(const Press& press);
    bool TracePress(TGn press);
    void FinishObject();
    void MakePointObject(TGn press, bool askElevation);
    void TakeBackLastPoint();
    std::optional<std::string> AskPointElevation();

    PressCount& presses_;
    const Snapping& snap_;
    std::function<bool(const Press&)> turnTakes_;

    // Tracing: on while its button is down, over the scan as loaded. Each traced stretch is
    // remembered, so that taking the last point back takes the whole stretch.
    bool tracing_ = false;
    ScanPixels scan_;
    struct Stretch {
        int end = 0;   // the point count once the stretch was added
        int size = 0;  // how many vertices it added
    };
    std::vector<Stretch> stretches_;
};

}  // namespace travik
