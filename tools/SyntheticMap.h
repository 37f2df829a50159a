// Large synthetic maps for benchmarks and tests: a seeded, deterministic generator that
// fills a Workspace with N objects and M vertices spread over one sheet.
#pragma once

#include <cstdint>
#include <string>

#include "model/Workspace.h"

namespace travik {

// A small deterministic random source (splitmix64). The standard library's distributions
// differ between implementations, so the generators draw from this alone: one seed gives
// the same map on every machine and compiler.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform();                      // [0, 1)
    double uniform(double lo, double hi);  // [lo, hi)
    int below(int n);                      // 0 .. n-1, n > 0
    bool chance(double p) { return uniform() < p; }

private:
    std::uint64_t state_;
};

struct SyntheticMapOptions {
    int Objects = 1000;          // N
    long long Vertices = 20000;  // M: total over all objects (honoured when M >= what
                                 // the object kinds need at least)
    std::uint64_t Seed = 1;
    int Names = 0;      // names along random curves
    bool Nodes = true;  // tie some line ends to nodes and fill NodeList
    // The sheet: Gauss-Krüger metres, Y with the zone prefix (zone 7).
    double XMin = 6062000, XMax = 6066600;
    double YMin = 7497800, YMax = 7501600;
};

// Empties the map of `ws` and fills it: ObjectList (points, lines, areas, composite
// areas and figures with codes and styles of the bundled classifier's ranges, some with
// texts and characteristics), ObjectCounter, NodeList and NodeCount, NameList, the view
// bounds and an orientation record covering the sheet.
void GenerateSyntheticMap(Workspace& ws, const SyntheticMapOptions& options);

}  // namespace travik
