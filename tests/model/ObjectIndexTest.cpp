// The find's spatial index: with it, every search finds what the walk over the whole list
// finds, on random maps and views, after every family of edit with its undo and redo, and
// through long random editing sessions that also change the map outside the steps.
#include "model/ObjectIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/Geometry.h"
#include "model/MapDocument.h"
#include "model/MapFile.h"
#include "model/Objects.h"
#include "tests/model/EditFamilies.h"
#include "tests/model/FindAgreement.h"
#include "tests/TempDir.h"
#include "tools/SyntheticMap.h"

namespace travik {
namespace {

using namespace testing_support;

constexpr double kSide = 2000;  // the random maps lie on a 2 km square

TDn RandomOutline(SeededRandom& r, bool farOff) {
    TDn v;
    const double pick = r.uniform();
    if (pick < 0.2) return {{r.uniform(0, kSide), r.uniform(0, kSide)}};
    if (pick < 0.23) {
        // Across the whole sheet, as a frame or a long road: more cells than any other.
        return {{r.uniform(0, 50), r.uniform(0, 50)}, {r.uniform(1950, 2000), r.uniform(0, 2000)}};
    }
    if (pick < 0.25) {
        // Off the sheet, far beyond the laid-out grid.
        const double far = r.chance(0.5) ? 1e6 : -3e5;
        return {{far, r.uniform(0, kSide)}, {far + 30, r.uniform(0, kSide)}};
    }
    if (farOff && pick < 0.26) {
        // Running off so far that its far end's pixel is clamped at the end of the int range.
        return {{r.uniform(0, kSide), r.uniform(0, kSide)}, {1e12, r.uniform(-1, 1) * 1e12}};
    }
    TXY p{r.uniform(0, kSide), r.uniform(0, kSide)};
    const int n = 2 + r.below(25);
    for (int i = 0; i < n; ++i) {
        v.push_back(p);
        p.X += r.uniform(-40, 40);
        p.Y += r.uniform(-40, 40);
    }
    if (r.chance(0.3)) v.push_back(v.front());  // a closed area
    return v;
}

std::unique_ptr<TObj> RandomObject(SeededRandom& r, int number, bool farOff = false) {
    auto o = std::make_unique<TObj>();
    o->Number = number;
    o->SemCode = 1 + r.below(3);
    o->Kind = KindLine;
    o->Vertices = RandomOutline(r, farOff);
    if (o->Vertices.size() == 1) o->Kind = KindPoint;
    const double odd = r.uniform();
    // A vertex that is not a number or is infinite: its pixel may land anywhere.
    if (odd < 0.01) o->Vertices[0].X = std::numeric_limits<double>::quiet_NaN();
    else if (odd < 0.02) o->Vertices.back().Y = std::numeric_limits<double>::infinity();
    else if (odd < 0.03) o->Vertices.clear();
    return o;
}

// With `farOff`, some segments run so far that their pixels are clamped in every view: the
// search then walks the list.
void FillRandomMap(Workspace& ws, SeededRandom& r, int objects, bool farOff = false) {
    ws.map.ObjectList.clear();
    for (int i = 0; i < objects; ++i) ws.map.ObjectList.push_back(RandomObject(r, i, farOff));
    // Two objects over the same vertices: the first in the list must win.
    if (objects > 1) {
        auto twin = std::make_unique<TObj>(*ws.map.ObjectList[1]);
        twin->Number = objects;
        ws.map.ObjectList.push_back(std::move(twin));
    }
    ws.map.ObjectCounter = objects;
}

// Takes out all but `keep` of the objects far off the sheet: about 2 % of a random map lie
// there, more than the grid's layout leaves beyond its edges, so that the grid spans them
// with a few columns over the sheet. With only a few left beyond the quantiles it drops, the
// grid is laid out over the sheet itself, in fine cells, with edges to go past.
void KeepFewOffTheSheet(MapState& map, int keep = 3) {
    int off = 0;
    std::erase_if(map.ObjectList, [&](const std::unique_ptr<TObj>& o) {
        const bool far = std::any_of(o->Vertices.begin(), o->Vertices.end(), [](const TXY& v) {
            return std::fabs(v.X) > 1e5 || std::fabs(v.Y) > 1e5;
        });
        return far && ++off > keep;
    });
}

// The views a search is made in: one pixel a metre, magnified, reduced so far that the
// press covers much of the sheet, over an oriented scan, and one with no scale at all.
std::vector<std::pair<std::string, std::function<void(ViewState&)>>> Views() {
    return {
        {"one pixel a metre",
         [](ViewState& v) {
             v = ViewState{};
             v.XMax = kSide;
             v.YMin = 0;
             v.ViewScale = 1;
         }},
        {"magnified 8 times",
         [](ViewState& v) {
             v = ViewState{};
             v.XMax = 1300;
             v.YMin = 600;
             v.ViewScale = 8;
         }},
        {"reduced 40 times",
         [](ViewState& v) {
             v = ViewState{};
             v.XMax = kSide;
             v.YMin = 0;
             v.ViewScale = 0.025L;
         }},
        {"over a turned scan",
         [](ViewState& v) {
             v = ViewState{};
             v.RasterMode = true;
             OrientationRecord& o = v.Orientation;
             o.PixelSize = 0.5;
             o.MeanX = 1000;
             o.MeanY = 1000;
             o.MeanU = 2000;
             o.MeanV = -2000;
             o.CorrA = 0.0004;
             o.CorrB = -0.03;
             o.StretchX = 1.0002;
             o.StretchY = 0.9997;
         }},
        {"no scale",
         [](ViewState& v) {
             v = ViewState{};
             v.XMax = kSide;
         }},
    };
}

std::vector<TGn> RandomPresses(SeededRandom& r, int n, int width, int height) {
    std::vector<TGn> p;
    for (int i = 0; i < n; ++i) p.push_back({r.below(width), r.below(height)});
    return p;
}

std::vector<const TObj*> SomeObjects(SeededRandom& r, const MapState& map, int n) {
    std::vector<const TObj*> out;
    for (int i = 0; i < n && !map.ObjectList.empty(); ++i)
        out.push_back(map.ObjectList[static_cast<size_t>(r.below(static_cast<int>(map.ObjectList.size())))].get());
    return out;
}

TEST(ObjectIndex, FindsWhatTheWalkFindsOnRandomMapsAndViews) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        SeededRandom r(seed);
        Workspace ws;
        const bool farOff = seed == 3;
        FillRandomMap(ws, r, seed == 4 ? 2000 : 600, farOff);
        if (seed == 4) KeepFewOffTheSheet(ws.map);  // and a fine grid
        BuildObjectIndex(ws.map);
        for (const auto& [name, set] : Views()) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + name);
            set(ws.view);
            const size_t answered = ObjectIndexOf(ws.map)->Answered();
            const size_t answeredPickets = ObjectIndexOf(ws.map)->AnsweredVertices();
            for (bool filtered : {false, true}) {
                ws.display.CodeFilterOn = filtered;
                ws.display.CodeFilter = {2, 3};
                const auto presses = PressesAround(ws, RandomPresses(r, 60, 4000, 4000), 60);
                ASSERT_EQ(FindDisagreement(ws, presses, SomeObjects(r, ws.map, 2)), "");
            }
            // The index answered the searches, except where the walk must do: without a scale,
            // or with pixels clamped at the end of the int range.
            const bool answers = !farOff && name != "no scale";
            EXPECT_EQ(ObjectIndexOf(ws.map)->Answered() > answered, answers);
            // The picket find looks at no pixel outside its window: clamped ones do not matter.
            EXPECT_EQ(ObjectIndexOf(ws.map)->AnsweredVertices() > answeredPickets, name != "no scale");
        }
        // The index holds the whole list and has laid out a real grid.
        ASSERT_NE(ObjectIndexOf(ws.map), nullptr);
        EXPECT_EQ(ObjectIndexOf(ws.map)->ObjectCount(), ws.map.ObjectList.size());
        EXPECT_GT(ObjectIndexOf(ws.map)->CellCount(), seed == 4 ? 25u : 16u);
    }
}

// The index is asked, not bypassed: a vertex moved without a word to anyone is not seen
// where it went (the walk sees it), and the same move told through a touch is.
TEST(ObjectIndex, SeesAVertexMoveItIsToldOf) {
    Workspace ws;
    Views()[0].second(ws.view);
    // Short lines all over the sheet, so that the grid has cells across it.
    for (int i = 0; i < 400; ++i) {
        auto o = std::make_unique<TObj>();
        const double x = 50 + 95.0 * (i % 20), y = 50 + 95.0 * (i / 20);
        o->Vertices = {{x, y}, {x + 10, y + 10}};
        AppendObject(ws.map, std::move(o));
    }
    TObj& line = *ws.map.ObjectList.front();
    BuildObjectIndex(ws.map);
    ASSERT_GT(ObjectIndexOf(ws.map)->CellCount(), 4u);
    // From one corner of the sheet to the other, between two of the other lines.
    line.Vertices = {{1900, 1900}, {1900, 1920}};
    const TGn press = WorldToScreen(ws.view, 1900, 1910);
    EXPECT_EQ(FindOnce(ws, press, false, nullptr).Object, nullptr);
    EXPECT_EQ(FindByWalk(ws, press, false, nullptr).Object, &line);
    // The picket find asks it too: the vertex is found where it went only once told.
    line.Vertices = {{1900, 1900}, {1930, 1900}};
    const TGn corner = WorldToScreen(ws.view, 1930, 1900);
    EXPECT_EQ(FindVertexOnce(ws, corner).Object, nullptr);
    EXPECT_EQ(FindVertexByPlainWalk(ws, corner).Object, &line);
    TouchObject(ws.map, line);
    const FindOutcome found = FindVertexOnce(ws, corner);
    EXPECT_EQ(found.Object, &line);
    EXPECT_EQ(found.Index, 1);
}

// Opening a map builds no index: the first search does, from the map as it is then (a
// vertex moved since the opening included), and none is built while a step is open, when an
// object may lie between its touch and its change. A command that never searches (a render,
// an export) never pays for one.
TEST(ObjectIndex, IsBuiltByTheFirstSearchAfterOpening) {
    test::TempDir dir;
    {
        Workspace made;
        for (int i = 0; i < 400; ++i) {
            auto o = std::make_unique<TObj>();
            const double x = 50 + 95.0 * (i % 20), y = 50 + 95.0 * (i / 20);
            o->Vertices = {{x, y}, {x + 10, y + 10}};
            AppendObject(made.map, std::move(o));
        }
        WriteMapFile(made.map, dir.file("m.bim"));
    }
    Workspace ws;
    Views()[0].second(ws.view);
    MapDocument doc(ws.map);
    ASSERT_TRUE(doc.Open(dir.file("m.bim")).empty());
    ASSERT_EQ(ws.map.ObjectList.size(), 400u);
    EXPECT_EQ(ws.map.FindIndex.Index, nullptr);
    TObj& line = *ws.map.ObjectList.front();
    line.Vertices = {{1900, 1900}, {1930, 1900}};  // moved before any search, untold
    const TGn press = WorldToScreen(ws.view, 1915, 1900);
    {
        EditStepScope step(ws.map, "step");
        EXPECT_EQ(FindOnce(ws, press, false, nullptr).Object, &line);
        EXPECT_EQ(ws.map.FindIndex.Index, nullptr);
    }
    EXPECT_EQ(FindOnce(ws, press, false, nullptr).Object, &line);
    ASSERT_NE(ws.map.FindIndex.Index, nullptr);
    EXPECT_EQ(ObjectIndexOf(ws.map)->ObjectCount(), 400u);
    EXPECT_EQ(ObjectIndexOf(ws.map)->Answered(), 1u);
    // Opening again drops the old map's index.
    ASSERT_TRUE(doc.Open(dir.file("m.bim")).empty());
    EXPECT_EQ(ws.map.FindIndex.Index, nullptr);
}

// The grid is laid out over where nearly all vertices lie; a segment running out of it
// slantwise (a road leaving the sheet) goes on through the edge cells, and is found there
// beyond the edge as the walk finds it.
TEST(ObjectIndex, FindsASegmentWhereItRunsBeyondTheGrid) {
    Workspace ws;
    Views()[0].second(ws.view);
    ws.view.XMax = 4000;
    for (int i = 0; i < 3600; ++i) {
        auto o = std::make_unique<TObj>();
        const double x = 50 + 32.0 * (i % 60), y = 50 + 32.0 * (i / 60);
        o->Vertices = {{x, y}, {x + 10, y + 10}};
        AppendObject(ws.map, std::move(o));
    }
    // Out past each side of the grid, the far end well beyond it.
    const std::vector<std::pair<TXY, TXY>> roads = {
        {{1500, 300}, {3900, 1300}}, {{400, 700}, {-1900, 1700}},
        {{700, 1500}, {1700, 3900}}, {{1300, 400}, {300, -1900}}};
    std::vector<TObj*> made;
    for (const auto& [a, b] : roads) {
        auto o = std::make_unique<TObj>();
        o->Vertices = {a, b};
        made.push_back(o.get());
        AppendObject(ws.map, std::move(o));
    }
    BuildObjectIndex(ws.map);
    ASSERT_GT(ObjectIndexOf(ws.map)->CellCount(), 16u);
    for (size_t k = 0; k < roads.size(); ++k) {
        const auto& [a, b] = roads[k];
        for (double t : {0.5, 0.8, 0.97}) {
            const TXY p{a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t};
            const TGn press = WorldToScreen(ws.view, p.X, p.Y);
            SCOPED_TRACE("road " + std::to_string(k) + " at " + std::to_string(t));
            const FindOutcome walked = FindByWalk(ws, press, false, nullptr);
            ASSERT_EQ(walked.Object, made[k]);
            const FindOutcome indexed = FindOnce(ws, press, false, nullptr);
            EXPECT_TRUE(indexed == walked) << Describe(indexed) << " against " << Describe(walked);
        }
    }
}

// Where several objects, and several vertices of one object, lie within reach of a press,
// the picket find with the index takes the same one as the plain walk: the first object in
// the list, its first vertex in reach. Vertices crowd round a few spots, on random maps in
// every view, with the code filter on (the picket find ignores it), and again after the list
// is reordered, objects removed, vertices moved, and those steps undone and redone.
TEST(ObjectIndex, PicketFindTakesTheSameOfSeveralWithinReach) {
    for (std::uint64_t seed = 11; seed <= 13; ++seed) {
        SeededRandom r(seed);
        Workspace ws;
        FillRandomMap(ws, r, 500);
        KeepFewOffTheSheet(ws.map);
        // Crowds: short lines and points whose vertices lie within a few metres of a spot.
        std::vector<TXY> spots;
        for (int k = 0; k < 40; ++k) spots.push_back({r.uniform(0, kSide), r.uniform(0, kSide)});
        for (int i = 0; i < 300; ++i) {
            const TXY& at = spots[static_cast<size_t>(r.below(static_cast<int>(spots.size())))];
            auto o = std::make_unique<TObj>();
            o->Number = 1000 + i;
            const int n = 1 + r.below(4);
            for (int k = 0; k < n; ++k) o->Vertices.push_back({at.X + r.uniform(-3, 3), at.Y + r.uniform(-3, 3)});
            o->Kind = n == 1 ? KindPoint : KindLine;
            const auto pos = static_cast<long>(r.below(static_cast<int>(ws.map.ObjectList.size()) + 1));
            ws.map.ObjectList.insert(ws.map.ObjectList.begin() + pos, std::move(o));
        }
        ws.display.CodeFilterOn = true;
        ws.display.CodeFilter = {2};
        MapDocument doc(ws.map);
        doc.ForgetSteps();
        BuildObjectIndex(ws.map);
        auto agree = [&](const std::string& when) {
            for (const auto& [name, set] : Views()) {
                set(ws.view);
                std::vector<TGn> presses;
                for (const TXY& at : spots) {
                    const TGn c = WorldToScreen(ws.view, at);
                    for (int k = 0; k < 8; ++k)
                        presses.push_back({Beside(c.x, r.below(15) - 7), Beside(c.y, r.below(15) - 7)});
                }
                const size_t answered = ObjectIndexOf(ws.map)->AnsweredVertices();
                size_t hits = 0, crowded = 0;
                for (const TGn& p : presses) {
                    if (name == "one pixel a metre" && when == "as built") {
                        int inReach = 0;
                        for (const auto& o : ws.map.ObjectList)
                            inReach += std::any_of(o->Vertices.begin(), o->Vertices.end(), [&](const TXY& v) {
                                return NearVertex(p, WorldToScreen(ws.view, v));
                            });
                        crowded += inReach > 1;
                    }
                    const FindOutcome indexed = FindVertexOnce(ws, p);
                    const FindOutcome plain = FindVertexByPlainWalk(ws, p);
                    ASSERT_TRUE(indexed == plain)
                        << "seed " << seed << ", " << when << ", " << name << ", press " << p.x << ","
                        << p.y << ": indexed " << Describe(indexed) << ", plain rule " << Describe(plain);
                    hits += plain.Object != nullptr;
                }
                if (name == "one pixel a metre" || name == "magnified 8 times") {
                    // The crowds are in reach there, and the index answered every press.
                    EXPECT_GT(hits, presses.size() / 10) << name;
                    EXPECT_EQ(ObjectIndexOf(ws.map)->AnsweredVertices() - answered, presses.size()) << name;
                }
                // Many presses have more than one object in reach.
                if (name == "one pixel a metre" && when == "as built") {
                    EXPECT_GT(crowded, presses.size() / 4);
                }
            }
            Views()[0].second(ws.view);
        };
        agree("as built");
        auto pick = [&] {
            auto& list = ws.map.ObjectList;
            TObj* obj = list[static_cast<size_t>(r.below(static_cast<int>(list.size())))].get();
            ws.map.CurrentObject = obj;
            ws.map.PointList.clear();
            VerticesToScreen(ws.view, obj->Vertices, ws.map.PointList);
            return obj;
        };
        for (int round = 0; round < 4; ++round) {
            {
                EditStepScope step(ws.map, "Переместить точку");
                TObj* obj = pick();
                if (!obj->Vertices.empty()) {
                    const TXY& at = spots[static_cast<size_t>(r.below(static_cast<int>(spots.size())))];
                    MoveVertex(ws, r.below(static_cast<int>(obj->Vertices.size())), WorldToScreen(ws.view, at));
                }
            }
            {
                EditStepScope step(ws.map, "Удалить объект");
                pick();
                RemoveObject(ws.map);
            }
            {
                EditStepScope step(ws.map, "На передний план");
                MoveObjectToFront(ws.map, pick());
            }
            {
                EditStepScope step(ws.map, "На задний план");
                MoveObjectToBack(ws.map, pick());
            }
            agree("after edits of round " + std::to_string(round));
            ASSERT_TRUE(doc.Undo());
            ASSERT_TRUE(doc.Undo());
            agree("after two undos of round " + std::to_string(round));
            ASSERT_TRUE(doc.Redo());
            agree("after a redo of round " + std::to_string(round));
        }
    }
}

// A removed object's address may be given to the next object made; the index must not take
// the new object for the old one, whose box it holds.
TEST(ObjectIndex, SeesANewObjectWhereARemovedOneWas) {
    Workspace ws;
    SeededRandom r(3);
    FillRandomMap(ws, r, 200);
    Views()[0].second(ws.view);
    BuildObjectIndex(ws.map);
    ws.sel.CurrentKind = KindLine;
    int reused = 0;
    for (int round = 0; round < 10; ++round) {
        const TObj* last = ws.map.ObjectList.back().get();
        RemoveFromObjectList(ws.map, last);
        // Each new line off the sheet's edge, away from the one before.
        const double x = -200.0 - 100 * round;
        TObj& made = CreateObjectFromPoints(ws, {{x, 500}, {x, 560}});
        reused += &made == last;
        const TGn press = WorldToScreen(ws.view, x, 530);
        ASSERT_EQ(FindOnce(ws, press, false, nullptr).Object, &made) << "round " << round;
    }
#if !defined(__SANITIZE_ADDRESS__)
    // The case this is about happened: the allocator gave the address again (AddressSanitizer
    // holds freed memory back, so there it need not).
    EXPECT_GT(reused, 0);
#endif
}

// Each family of edit, then its undo and its redo: after each, the searches agree on the
// pixels of every object as it is now and as it was.
TEST(ObjectIndex, AgreesAfterEveryEditFamilyItsUndoAndItsRedo) {
    for (const EditFamily& family : EditFamilies()) {
        SCOPED_TRACE(family.Name);
        Workspace ws;
        SetPixelView(ws);
        FillSmallMap(ws.map);
        if (family.Prepare) family.Prepare(ws);
        MapDocument doc(ws.map);
        doc.ForgetSteps();
        BuildObjectIndex(ws.map);
        std::vector<TGn> presses = PressesAround(ws);
        std::vector<const TObj*> afters;
        for (const auto& o : ws.map.ObjectList) afters.push_back(o.get());
        auto agree = [&](const char* when) {
            presses = PressesAround(ws, presses);
            EXPECT_EQ(FindDisagreement(ws, presses, afters), "") << when;
        };
        agree("before");
        family.Run(ws);
        agree("after the command");
        ASSERT_TRUE(doc.Undo());
        agree("after undo");
        ASSERT_TRUE(doc.Redo());
        agree("after redo");
        ASSERT_TRUE(doc.Undo());
        agree("after the second undo");
        EXPECT_GT(ObjectIndexOf(ws.map)->Answered(), 0u);
    }
}

// A random editing session at the model's level: every geometric edit in steps, undo and
// redo, and the changes the index must see although no step records them (an edit outside a
// step, a removal and a new object that may take its address, reordering, the redraw's cut
// of figures, a step touching more objects than the index keeps track of one by one, a list
// grown far past the one the grid was laid out for).
class IndexedSession {
public:
    // `fine`: a larger map with few objects off the sheet, so that the grid has fine cells
    // over the sheet.
    explicit IndexedSession(std::uint64_t seed, bool fine = false) : r(seed), doc(ws.map) {
        FillRandomMap(ws, r, fine ? 2000 : 800);
        if (fine) KeepFewOffTheSheet(ws.map);
        Views()[0].second(ws.view);
        doc.ForgetSteps();
        BuildObjectIndex(ws.map);
    }

    TObj* Pick() {
        auto& list = ws.map.ObjectList;
        if (list.empty()) return nullptr;
        TObj* obj = list[static_cast<size_t>(r.below(static_cast<int>(list.size())))].get();
        ws.map.CurrentObject = obj;
        ws.map.PointList.clear();
        VerticesToScreen(ws.view, obj->Vertices, ws.map.PointList);
        return obj;
    }

    int Vertex(const TObj* obj) {
        return obj->Vertices.empty() ? 0 : r.below(static_cast<int>(obj->Vertices.size()));
    }

    TGn Pixel() { return {r.below(2100) - 50, r.below(2100) - 50}; }

    // One step; returns its name. `edited` gets the objects whose pixels are worth pressing.
    std::string Step(std::vector<const TObj*>& edited) {
        TObj* obj = Pick();
        if (obj == nullptr) return "empty";
        edited.push_back(obj);
        const int what = r.below(24);
        auto inStep = [this](const char* name, const std::function<void()>& edit) {
            EditStepScope step(ws.map, name);
            edit();
            return std::string(name);
        };
        switch (what) {
        case 0: return inStep("move vertex", [&] { MoveVertex(ws, Vertex(obj), Pixel()); });
        case 1: return inStep("move object", [&] { MoveObject(ws, Vertex(obj), Pixel()); });
        case 2:
            return inStep("delete vertex", [&] {
                if (!ws.map.PointList.empty()) DeleteVertexAt(ws, ws.map.PointList[static_cast<size_t>(Vertex(obj))]);
            });
        case 3: return inStep("delete fragment", [&] { DeleteFragment(ws.map, 0, Vertex(obj)); });
        case 4:
            return inStep("insert fragment", [&] {
                TNn pixels{Pixel(), Pixel(), Pixel()};
                InsertFragment(ws, 0, Vertex(obj), pixels);
            });
        case 5: return inStep("reverse", [&] { Reverse(ws); });
        case 6:
            return inStep("split", [&] {
                auto rest = SplitFirstStep(ws.map, Vertex(obj));
                if (rest) edited.push_back(&SplitSecondStep(ws.map, SplitPartLike(*obj), std::move(*rest)));
            });
        case 7:
            return inStep("parallel", [&] {
                auto source = ParallelFirstStep(ws.map);
                if (source) edited.push_back(&ParallelSecondStep(ws.map, *source, r.uniform(-300, 300), r.uniform(-300, 300)));
            });
        case 8: return inStep("thin", [&] { ThinVertices(ws.map); });
        case 9: return inStep("close", [&] { CloseObject(ws.map); });
        case 10: return inStep("open", [&] { OpenObject(ws.map); });
        case 11: return inStep("to front", [&] { MoveObjectToFront(ws.map, obj); });
        case 12: return inStep("to back", [&] { MoveObjectToBack(ws.map, obj); });
        case 13: return inStep("remove", [&] { RemoveObject(ws.map); });
        case 14:
            return inStep("create", [&] {
                TDn points{ScreenToWorld(ws, Pixel()), ScreenToWorld(ws, Pixel())};
                edited.push_back(&CreateObjectFromPoints(ws, points));
            });
        case 15:
            return inStep("turn", [&] {
                TDn world = obj->Vertices;
                TNn screen = ws.map.PointList;
                if (!world.empty() && RotatePoints(ws.view, world, screen, 0, r.uniform(0, 6.3)))
                    SetVertices(ws.map, world);
            });
        case 16:
        case 17:
            for (int k = r.below(4); k >= 0; --k) doc.Undo();
            return "undo";
        case 18:
            for (int k = r.below(3); k >= 0; --k) doc.Redo();
            return "redo";
        case 19:
            // An edit made outside any step still touches the object first.
            TouchObject(ws.map, *obj);
            for (TXY& v : obj->Vertices) v.X += r.uniform(-500, 500);
            return "moved outside a step";
        case 20: {
            // The object goes outside a step and is destroyed; a new one may take its address
            // (the last one's, in the same place in the list).
            if (r.chance(0.5)) obj = ws.map.ObjectList.back().get();
            edited.back() = obj;
            RemoveFromObjectList(ws.map, obj);
            edited.pop_back();
            TDn points{ScreenToWorld(ws, Pixel()), ScreenToWorld(ws, Pixel())};
            edited.push_back(&CreateObjectFromPoints(ws, points));
            return "replaced outside a step";
        }
        case 21: {
            // The redraw cuts a figure to three vertices and tells no one: the box only shrinks.
            if (obj->Vertices.size() > 3) obj->Vertices.resize(3);
            // Reordering without a step or a touch: only the list shows it.
            auto& list = ws.map.ObjectList;
            std::swap(list[static_cast<size_t>(r.below(static_cast<int>(list.size())))], list.back());
            return "figure cut and two objects swapped";
        }
        case 22:
            return inStep("every object moved", [&] {
                // More touches than the index follows one by one: it is built again.
                for (int pass = 0; pass < 3; ++pass)
                    for (const auto& o : ws.map.ObjectList) {
                        TouchObject(ws.map, *o);
                        for (TXY& v : o->Vertices) v.Y += 1;
                    }
            });
        default:
            if (r.chance(0.2))
                return inStep("many created", [&] {
                    // Far more objects than the grid was laid out for.
                    for (int k = 0; k < 1900; ++k) {
                        TDn points{ScreenToWorld(ws, Pixel())};
                        edited.push_back(&CreateObjectFromPoints(ws, points));
                    }
                });
            return inStep("restyle", [&] { TouchObject(ws.map, *obj); obj->PenWidth = 4; });
        }
    }

    SeededRandom r;
    Workspace ws;
    MapDocument doc;
};

TEST(ObjectIndex, AgreesThroughRandomEditingSessions) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        IndexedSession s(seed, seed == 4);
        std::vector<std::string> trail;
        for (int i = 0; i < 80; ++i) {
            std::vector<const TObj*> edited;
            trail.push_back(s.Step(edited));
            // Only objects still in the list are pressed at and searched after.
            std::vector<const TObj*> live;
            for (const auto& o : s.ws.map.ObjectList)
                if (std::find(edited.begin(), edited.end(), o.get()) != edited.end()) live.push_back(o.get());
            if (live.size() > 4) live.resize(4);
            if (s.r.chance(0.15)) Views()[static_cast<size_t>(s.r.below(4))].second(s.ws.view);
            Workspace probe;  // the pixels of the edited objects only
            probe.view = s.ws.view;
            for (const TObj* o : live) probe.map.ObjectList.push_back(std::make_unique<TObj>(*o));
            auto presses = PressesAround(probe, RandomPresses(s.r, 20, 2100, 2100), 50);
            const std::string parted = FindDisagreement(s.ws, presses, live);
            if (!parted.empty()) {
                std::string last;
                for (size_t k = trail.size() > 12 ? trail.size() - 12 : 0; k < trail.size(); ++k)
                    last += "  " + std::to_string(k) + ": " + trail[k] + "\n";
                FAIL() << "seed " << seed << " step " << i << ": " << parted << "\n" << last;
            }
        }
        EXPECT_GT(ObjectIndexOf(s.ws.map)->Answered(), 0u);
    }
}

// What the picket find relies on, asked of the index directly: a window holding nothing but
// one vertex gives the vertex's object, for every finite vertex of the map (those off the
// grid and those of segments running out of it too), as built and through a random editing
// session; and an object is given only when it has a vertex in the window or one that is not
// finite.
TEST(ObjectIndex, NearVerticesGivesTheObjectOfEveryVertex) {
    auto check = [](Workspace& ws, const std::string& when) {
        ObjectIndex& index = *ObjectIndexOf(ws.map);
        index.Update(ws.map.ObjectList);
        const auto& list = ws.map.ObjectList;
        for (size_t k = 0; k < list.size(); ++k) {
            for (const TXY& v : list[k]->Vertices) {
                if (!std::isfinite(v.X + v.Y)) continue;
                const auto* near = index.NearVertices(list, {v.X, v.X, v.Y, v.Y});
                ASSERT_NE(near, nullptr) << when;
                ASSERT_TRUE(std::binary_search(near->begin(), near->end(), static_cast<std::int32_t>(k)))
                    << when << ": object " << list[k]->Number << " at " << v.X << "," << v.Y;
                for (std::int32_t p : *near) {
                    const auto& w = list[static_cast<size_t>(p)]->Vertices;
                    ASSERT_TRUE(std::any_of(w.begin(), w.end(), [&](const TXY& q) {
                        return (q.X == v.X && q.Y == v.Y) || !std::isfinite(q.X + q.Y);
                    })) << when << ": object " << list[static_cast<size_t>(p)]->Number << " given";
                }
            }
        }
    };
    {
        SeededRandom r(21);
        Workspace ws;
        FillRandomMap(ws, r, 3000, true);
        KeepFewOffTheSheet(ws.map);
        // Roads leaving the sheet slantwise past every side, their far ends well beyond it
        // and some cells aside.
        for (int k = 0; k < 40; ++k) {
            auto o = std::make_unique<TObj>();
            o->Number = 5000 + k;
            const TXY a{r.uniform(200, 1800), r.uniform(200, 1800)};
            const double out = r.uniform(1000, 5000) * (r.chance(0.5) ? 1 : -1);
            const TXY b = k % 2 == 0 ? TXY{a.X + out, a.Y + r.uniform(-1500, 1500)}
                                     : TXY{a.X + r.uniform(-1500, 1500), a.Y + out};
            o->Vertices = {a, b};
            ws.map.ObjectList.push_back(std::move(o));
        }
        BuildObjectIndex(ws.map);
        ASSERT_GT(ObjectIndexOf(ws.map)->CellCount(), 25u);
        check(ws, "far-off map as built");
    }
    IndexedSession s(22, true);
    check(s.ws, "as built");
    for (int i = 0; i < 20; ++i) {
        std::vector<const TObj*> edited;
        const std::string step = s.Step(edited);
        check(s.ws, "after step " + std::to_string(i) + " (" + step + ")");
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace travik
