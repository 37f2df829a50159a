// Digitizing with "Трассировка" over a scan: the press after the first point follows the
// line drawn on the scan, the stretch is taken back whole, and without a line the press is
// a plain vertex with the prompt saying so.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "geodesy/RasterTransform.h"
#include "tests/editor/ScenarioUi.h"

namespace travik::test {
namespace {

class TraceScenario : public EditorScenario {
protected:
    static constexpr int kW = 400, kH = 300;
    std::vector<std::uint32_t> scan = std::vector<std::uint32_t>(kW * kH, 0xFFF0E8D2u);

    TraceScenario() {
        // A river winding from (40, 150) to (360, 150) on the scan.
        for (double u = 20; u <= 380; u += 0.1) {
            const int v = static_cast<int>(std::lround(150 + 50 * std::sin(u / 50)));
            scan[static_cast<size_t>(v) * kW + static_cast<int>(u)] = 0xFF1846A0u;
        }
        // A scan oriented at one metre a pixel, north up.
        ws.view.RasterMode = true;
        ws.view.Orientation.PixelSize = 1;
        ws.view.Orientation.StretchX = ws.view.Orientation.StretchY = 1;
        ws.view.Orientation.MeanX = 6000000;
        ws.view.Orientation.MeanY = 7400000;
        editor.Creation().SetScan({scan.data(), kW, kW, kH});
        choose(3100, 4);
    }
    static TGn River(int u) { return {u, static_cast<int>(std::lround(150 + 50 * std::sin(u / 50.0)))}; }
};

TEST_F(TraceScenario, APressFollowsTheLineAndTheStretchGoesBackWhole) {
    editor.Creation().TraceButtonClick(true);
    editor.Creation().LineButtonClick();
    const TGn a = River(40), b = River(300);
    click(a.x, a.y);
    click(b.x, b.y);
    const int traced = editor.Presses().Value();
    ASSERT_GT(traced, 4) << "a winding stretch needs more than its two ends";
    // Every vertex lies on the drawn river.
    for (int i = 0; i < traced; ++i) {
        const TGn p = editor.Click().ClickPixels[i];
        EXPECT_LE(std::abs(p.y - River(p.x).y), 1) << p.x << "," << p.y;
        const GroundPoint g = RasterToGround(ws.view.Orientation, p.x, p.y);
        EXPECT_DOUBLE_EQ(editor.Click().ClickWorld[i].X, g.X);
    }
    EXPECT_EQ(editor.Click().ClickPixels[traced - 1], b);

    // One "Удалить последний пикет" takes the whole stretch back.
    editor.Creation().DelLastPiketClick();
    EXPECT_EQ(editor.Presses().Value(), 1);
    EXPECT_TRUE(editor.Modes().CreateMode);

    // Traced again and finished: the object has the traced vertices.
    click(b.x, b.y);
    ASSERT_EQ(editor.Presses().Value(), traced);
    click(b.x, b.y, Right);
    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(static_cast<int>(last().Vertices.size()), traced);
}

TEST_F(TraceScenario, WithoutALineOrWithTracingUpThePressIsAPlainVertex) {
    editor.Creation().TraceButtonClick(true);
    editor.Creation().LineButtonClick();
    const TGn a = River(40);
    click(a.x, a.y);
    click(200, 20);  // blank paper
    EXPECT_EQ(editor.Presses().Value(), 2);
    EXPECT_EQ(ui.prompts.back(), "Линия на растре не найдена: участок проведён по прямой.");
    editor.Creation().TraceButtonClick(false);
    const TGn b = River(300);
    click(b.x, b.y);
    EXPECT_EQ(editor.Presses().Value(), 3);
    // And nothing is traced for a point object.
    editor.Creation().TraceButtonClick(true);
    editor.Creation().PointButtonClick();
    click(a.x, a.y);
    EXPECT_EQ(ws.map.ObjectList.size(), 1u);
}

}  // namespace
}  // namespace travik::test
