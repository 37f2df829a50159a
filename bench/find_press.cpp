// The find press as the operator makes it: a left press on the picture with the find tool
// on, through the editor's whole press order, on a 100 000-object map (2 000 000 vertices)
// where nothing lies under the press, without an index (the reference) and with the one
// opening a map builds. "allocs" counts heap allocations per press: the
// message of the miss may take one; nothing is allocated per object tested.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "bench/QuietDialogs.h"
#include "editor/Editor.h"
#include "model/ObjectIndex.h"

namespace travik {
namespace {

using bench::g_allocations;

// A window that shows nothing.
class QuietUi : public EditorUi {
public:
    void SetStatus1(int, const std::string&) override {}
    void SetStatus2(int, const std::string&) override {}
    std::string StatusText1(int) const override { return {}; }
    std::string StatusText2(int) const override { return {}; }
    void SetButtonDown(UiButton, bool) override {}
    bool IsButtonDown(UiButton) const override { return false; }
    void SetButtonEnabled(UiButton, bool) override {}
    void EnableObjectCommands(bool) override {}
    void EnableNodeCommands() override {}
    void SetCursor(UiCursor) override {}
    void Repaint() override {}
    void Redraw() override {}
    void ZoomToRectangle(TGn, TGn) override {}
    void MoveImageBy(int, int) override {}
    void ScrollBy(int, int) override {}
    int ClientWidth() const override { return 1920; }
    int ClientHeight() const override { return 1080; }
};

void BM_FindPressMiss(benchmark::State& state) {
    Workspace ws;
    bench::GenerateLargeMap(ws);
    if (state.range(1) != 0) BuildObjectIndex(ws.map);
    const TGn miss = bench::PrepareMiss(ws, 1920, static_cast<double>(state.range(0)));
    QuietUi ui;
    bench::QuietDialogs dialogs;
    Editor editor(ws, ui, dialogs);
    editor.Find().FindButtonClick();
    editor.ImageMouseDown(MouseButton::Left, miss.x, miss.y);  // warm the buffers
    const long long before = g_allocations.load();
    for (auto _ : state) editor.ImageMouseDown(MouseButton::Left, miss.x, miss.y);
    state.counters["allocs"] = bench::AllocationsPerIteration(state, before);
    // 1 when every press (and the warm-up) ended in "Объект не найден".
    state.counters["missed"] = dialogs.messages == static_cast<long long>(state.iterations()) + 1;
}
BENCHMARK(BM_FindPressMiss)
    ->ArgNames({"zoom", "index"})
    ->ArgsProduct({{1, 64}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
