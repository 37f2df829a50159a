// What the benchmarks share: the large generated map they measure on, a counter of heap
// allocations and the search for a pixel under which no object lies.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

#include "model/HitTest.h"
#include "model/View.h"
#include "tools/SyntheticMap.h"

namespace travik::bench {

// The large map: 100 000 objects with 2 000 000 vertices over one sheet, always the same.
constexpr int kLargeObjects = 100000;
constexpr long long kLargeVertices = 2000000;

inline void GenerateLargeMap(Workspace& ws) {
    SyntheticMapOptions o;
    o.Objects = kLargeObjects;
    o.Vertices = kLargeVertices;
    o.Seed = 42;
    GenerateSyntheticMap(ws, o);
}

// Heap allocations made so far; counted only in a program that includes
// bench/CountingAllocator.h.
inline std::atomic<long long> g_allocations{0};

// The allocations per iteration of `state` since the count stood at `before`.
inline benchmark::Counter AllocationsPerIteration(const benchmark::State& state,
                                                  long long before) {
    return benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                              static_cast<double>(state.iterations()));
}

// Fits the view to a screen `width` pixels wide, magnified `zoom` times, and returns a
// pixel under which no object lies: inside the sheet when there is one (the generated sheet
// is dense: at the fitted scale every pixel is within reach of some line), else well
// beside the sheet. Either way a find press there walks every vertex of the map.
inline TGn PrepareMiss(Workspace& ws, int width, double zoom) {
    FitViewScale(ws.view, width);
    ws.view.ViewScale *= zoom;
    ws.view.RasterMode = false;
    const PictureSize size = ViewPictureSize(ws.view);
    for (int step = 0; step < 2000; ++step) {
        const TGn c{size.Width / 2 + (step * 37) % (size.Width / 2),
                    size.Height / 2 + (step * 53) % (size.Height / 2)};
        TGn probe = c;
        if (!FindObjectAt(ws, probe)) return c;
    }
    const TGn beside{-size.Width / 2, size.Height / 2};
    TGn probe = beside;
    if (!FindObjectAt(ws, probe)) return beside;
    std::abort();  // no empty pixel at all: the figure would not be that of a miss
}

}  // namespace travik::bench
