// The find press as the operator makes it: a left press on the picture with the find tool
// on, through the editor's whole press order, on a 100 000-object map (2 000 000 vertices)
// where nothing lies under the press. "allocs" counts heap allocations per press: the
// message of the miss may take one; nothing is allocated per object tested.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "editor/Editor.h"
#include "model/HitTest.h"
#include "model/View.h"
#include "tools/SyntheticMap.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace travik {
namespace {

// A window that answers nothing and only counts the messages.
class QuietUi : public EditorUi {
public:
    long long messages = 0;
    void Message(const std::string&) override { ++messages; }
    void Information(const std::string&) override { ++messages; }
    bool Question(const std::string&) override { return false; }
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
    void SetStatus1(int, const std::string&) override {}
    void SetStatus2(int, const std::string&) override {}
    void SetButtonDown(UiButton, bool) override {}
    bool IsButtonDown(UiButton) const override { return false; }
    void SetButtonEnabled(UiButton, bool) override {}
    void EnableObjectCommands(bool) override {}
    void EnableNodeCommands() override {}
    void SetCursor(UiCursor) override {}
    void Repaint() override {}
    void Redraw() override {}
    ObjectTypeAnswer AskObjectType() override { return {}; }
    void ZoomToRectangle(TGn, TGn) override {}
    void MoveImageBy(int, int) override {}
    void ScrollBy(int, int) override {}
    int ClientWidth() const override { return 1920; }
    int ClientHeight() const override { return 1080; }
};

void BM_FindPressMiss(benchmark::State& state) {
    Workspace ws;
    SyntheticMapOptions o;
    o.Objects = 100000;
    o.Vertices = 2000000;
    o.Seed = 42;
    GenerateSyntheticMap(ws, o);
    FitViewScale(ws.view, 1920);
    ws.view.ViewScale *= static_cast<double>(state.range(0));
    const PictureSize size = ViewPictureSize(ws.view);
    // A pixel with nothing under it: inside the sheet when there is one, else beside it.
    TGn miss{-size.Width / 2, size.Height / 2};
    for (int step = 0; step < 2000; ++step) {
        TGn c{size.Width / 2 + (step * 37) % (size.Width / 2),
              size.Height / 2 + (step * 53) % (size.Height / 2)};
        TGn probe = c;
        if (!FindObjectAt(ws, probe)) {
            miss = c;
            break;
        }
    }
    QuietUi ui;
    Editor editor(ws, ui);
    editor.FindButtonClick();
    editor.ImageMouseDown(MouseButton::Left, miss.x, miss.y);  // warm the buffers
    const long long before = g_allocations.load();
    for (auto _ : state) editor.ImageMouseDown(MouseButton::Left, miss.x, miss.y);
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                           static_cast<double>(state.iterations()));
    // 1 when every press (and the warm-up) ended in "Объект не найден".
    state.counters["missed"] = ui.messages == static_cast<long long>(state.iterations()) + 1;
}
BENCHMARK(BM_FindPressMiss)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
