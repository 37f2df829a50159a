// Drawing in row bands on several threads gives every pixel the whole picture gives it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <atomic>
#include <functional>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <random>
#include <string>
#include <vector>

#include "platform/Parallel.h"
#include "platform/qt/CanvasBands.h"
#include "platform/qt/QtCanvas.h"

namespace travik {
namespace {

// Qt needs an application object before text can be drawn, and allows one per process. It is made
// on the first call and kept. argc and argv are static too because Qt keeps referring to them for
// as long as the application lives.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "test_platform";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// One random scene: thin, dashed and wide lines, outlines and fills of every brush, in copy
// and not-xor, ellipses, pixels and turned texts, many of them crossing the band edges and
// some reaching far outside the picture. The same seed draws the same calls on any canvas.
void DrawScene(Canvas& c, unsigned seed, int w, int h) {
    // All choices come from this generator and from w and h, never from the canvas. A band must
    // therefore be given the size of the whole picture; its own height would change the remainders
    // and so the scene.
    std::mt19937 rng(seed);
    const auto coord = [&](int size) {
        // Mostly inside, a few just outside, now and then very far off.
        const int pick = static_cast<int>(rng() % 20);
        // One value in twenty falls anywhere within ten million pixels either way, which tries the
        // clipping of very long lines.
        if (pick == 0) return static_cast<int>(rng() % 20000000) - 10000000;
        // Three in twenty reach up to 40 pixels beyond the edges, so shapes are also cut by the
        // border of the picture.
        if (pick < 4) return static_cast<int>(rng() % static_cast<unsigned>(size + 80)) - 40;
        return static_cast<int>(rng() % static_cast<unsigned>(size));
    };
    const auto inside = [&](int size) { return static_cast<int>(rng() % static_cast<unsigned>(size)); };
    const auto colour = [&] { return static_cast<TColor>(rng() & 0xFFFFFF); };
    static const char* const texts[] = {"Река", "Dom 12", "ул. Ленина", "Ж", "a quite long label"};
    for (int k = 0; k < 160; ++k) {
        CanvasPen pen;
        pen.Color = colour();
        const int kind = static_cast<int>(rng() % 10);
        // Half the pens are one pixel wide, the rest 1 to 9. A wide line spills over into rows its
        // end points do not touch, which a band must still draw.
        pen.Width = kind < 5 ? 1 : 1 + static_cast<int>(rng() % 9);
        pen.Style = static_cast<PenStyle>(rng() % 5);
        // In not-xor mode the result depends on what is already there, and drawing a pixel twice
        // undoes it. A row drawn by two bands, or twice by one, would thus show up.
        pen.Mode = rng() % 4 == 0 ? PenMode::NotXor : PenMode::Copy;
        c.SetPen(pen);
        c.SetBrush({colour(), static_cast<BrushStyle>(rng() % 8)});
        const int shape = static_cast<int>(rng() % 7);
        if (shape <= 1) {
            std::vector<CanvasPoint> pts(2 + rng() % 8);
            for (CanvasPoint& p : pts) p = {coord(w), coord(h)};
            c.Polyline(pts);
        } else if (shape == 2) {
            // Polygons inside the columns (our own fill) and some reaching out (the painter's).
            std::vector<CanvasPoint> pts(3 + rng() % 6);
            // Chosen once for the whole polygon: about a quarter may reach outside, and the others
            // keep every corner within the picture.
            const bool out = rng() % 4 == 0;
            for (CanvasPoint& p : pts) p = {out ? coord(w) : inside(w), out ? coord(h) : inside(h)};
            c.Polygon(pts);
        } else if (shape == 3) {
            const int x = coord(w), y = coord(h), d = 1 + static_cast<int>(rng() % 40);
            c.Ellipse(x, y, x + d, y + d + static_cast<int>(rng() % 5));
        } else if (shape == 4) {
            CanvasFont f;
            f.Name = "DejaVu Sans";
            f.Size = 6 + static_cast<int>(rng() % 14);
            f.Bold = rng() % 2 == 0;
            f.Italic = rng() % 3 == 0;
            f.Color = colour();
            f.Escapement = static_cast<int>(rng() % 3600);
            c.SetFont(f);
            c.TextOut(inside(w), inside(h), texts[rng() % 5]);
        } else if (shape == 5) {
            c.MoveTo(coord(w), coord(h));
            c.LineTo(coord(w), coord(h));
        } else {
            c.SetPixel(inside(w), inside(h), colour());
            // The corners are not sorted, so rectangles given from right to left or from bottom to
            // top are part of the test.
            c.Rectangle(coord(w), coord(h), coord(w), coord(h));
        }
    }
}

// The background has three different channel values and is neither black nor white, so not-xor
// drawing and swapped channels leave visible traces.
QImage Grey(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(0x80, 0x90, 0xA0));
    return img;
}

TEST(CanvasBands, EveryBandCountGivesTheWholePicturesPixels) {
    App();
    struct Case {
        int width, height, bands;
    };
    // The last case asks for more bands than can exist: 90 rows have only 12 possible starts on a
    // multiple of 8. The heights 301 and 513 leave a last band that is not a whole number of hatch
    // cells.
    const Case cases[] = {
        {300, 200, 2}, {300, 200, 3}, {257, 301, 7}, {120, 513, 15}, {400, 64, 1}, {200, 90, 40},
    };
    for (const Case& k : cases) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height) + " in " +
                         std::to_string(k.bands) + " bands, seed " + std::to_string(seed));
            QImage whole = Grey(k.width, k.height);
            {
                // The block ends the life of the canvas before the picture is read; the banded
                // drawing below is closed the same way.
                QtCanvas c(whole);
                DrawScene(c, seed, k.width, k.height);
            }
            QImage banded = Grey(k.width, k.height);
            {
                QtCanvasBands bands(banded, 0, k.bands);
                const auto canvases = bands.Canvases();
                ASSERT_GE(canvases.size(), 1u);
                for (std::size_t i = 1; i < canvases.size(); ++i)
                    ASSERT_EQ(bands.RowFrom(static_cast<int>(i)) % 8, 0);
                // Every thread plays the complete scene on its own canvas, and all of them write
                // into the one image. This works only because each canvas keeps to its own rows.
                RunAtOnce(static_cast<int>(canvases.size()), [&](int i) {
                    DrawScene(*canvases[static_cast<std::size_t>(i)], seed, k.width, k.height);
                });
            }
            // Counts all differing pixels but remembers just the first, which is usually enough to
            // find the shape or band edge at fault.
            int differing = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < k.height; ++y)
                for (int x = 0; x < k.width; ++x)
                    if (whole.pixel(x, y) != banded.pixel(x, y) && differing++ == 0)
                        firstX = x, firstY = y;
            EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;
            // The scene must have drawn something for the comparison to mean anything.
            EXPECT_NE(whole, Grey(k.width, k.height));
        }
    }
}

TEST(CanvasBands, ABandWritesOnlyItsOwnRows) {
    App();
    QImage img = Grey(100, 100);
    const QImage before = img;
    {
        // This band owns rows 40 to 55 of the picture; coordinates passed to it are still those of
        // the whole picture.
        QtCanvas band(img, 40, 56, 0);
        band.SetPen({0x0000FF, 5, PenStyle::Solid, PenMode::Copy});
        band.SetBrush({0x00FF00, BrushStyle::Solid});
        band.Polygon({{10, 0}, {90, 10}, {50, 99}});
        band.SetPen({0xFF0000, 1, PenStyle::Solid, PenMode::NotXor});
        band.Polyline({{0, 0}, {99, 99}, {0, 99}});
        band.Ellipse(0, 0, 100, 100);
        // Row 20 belongs to another band and the pixel must be dropped, while the one in row 45 is
        // to be drawn.
        band.SetPixel(5, 20, 0);
        band.SetPixel(5, 45, 0);
        band.SetBrush({0x00FF00, BrushStyle::Solid});
        // The fill starts inside the band and looks for a border colour that no pen or brush here
        // uses, so the edges of the band have to keep it from spreading to other rows.
        band.FloodFill(1, 50, 0x123456, FloodMode::Border);
        band.SetFont({"DejaVu Sans", 30, true, false, 0, 450});
        band.TextOut(20, 20, "Широкий");
    }
    // Without this a canvas that draws nothing at all would pass.
    bool changedInside = false;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            if (y < 40 || y >= 56)
                ASSERT_EQ(img.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            else if (img.pixel(x, y) != before.pixel(x, y))
                changedInside = true;
        }
    EXPECT_TRUE(changedInside);
}

TEST(CanvasBands, BandsStartOnWholeHatchCellsAndCoverThePicture) {
    struct Case {
        int height, asked;
    };
    // Seven rows are less than one hatch cell, so four bands asked for must come down to one.
    // Asking for 0 leaves the number to DefaultBandCount.
    for (const Case k : {Case{1000, 15}, Case{7, 4}, Case{64, 1}, Case{130, 0}, Case{513, 9}}) {
        QImage img(10, k.height, QImage::Format_RGB32);
        QtCanvasBands bands(img, 0, k.asked);
        const int n = static_cast<int>(bands.Canvases().size());
        ASSERT_GE(n, 1);
        // The number asked for is an upper limit, and fewer bands may come back.
        EXPECT_LE(n, std::max(1, k.asked == 0 ? DefaultBandCount(k.height) : k.asked));
        EXPECT_EQ(bands.RowFrom(0), 0);
        for (int i = 1; i < n; ++i) {
            EXPECT_EQ(bands.RowFrom(i) % 8, 0);
            // Strictly rising starts that stay below the height mean that no band is empty.
            EXPECT_GT(bands.RowFrom(i), bands.RowFrom(i - 1));
            EXPECT_LT(bands.RowFrom(i), k.height);
        }
    }
}

TEST(RunAtOnce, EveryIndexRunsOnceAndAnErrorComesBack) {
    // Each call touches only its own element, so the counting needs no lock. A result other than 1
    // shows an index that was skipped or run twice.
    std::vector<int> runs(9, 0);
    RunAtOnce(9, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
    EXPECT_EQ(runs, std::vector<int>(9, 1));
    // An exception that leaves a thread's function ends the program, so RunAtOnce has to carry it
    // over to the caller.
    EXPECT_THROW(RunAtOnce(4,
                           [](int i) {
                               if (i == 2) throw std::runtime_error("band 2");
                           }),
                 std::runtime_error);
}

TEST(RunOnKeptThreads, EveryIndexRunsOnceOnThreadsKeptFromCallToCall) {
    // A thread met for the first time counts once, through what it keeps for itself. Every
    // call's eight runs wait for each other, so each call holds eight threads at once
    // whatever the machine's load: a kept thread freed early cannot take a second index and
    // leave a thread unmade for a later call to make.
    static std::atomic<int> fresh{0};
    const auto work = [](std::vector<int>& runs, std::latch& all) {
        return [&runs, &all](int i) {
            thread_local bool met = false;
            if (!met) {
                met = true;
                ++fresh;
            }
            ++runs[static_cast<std::size_t>(i)];
            all.arrive_and_wait();
        };
    };
    std::vector<int> runs(8, 0);
    std::latch first(8);
    RunOnKeptThreads(8, work(runs, first));
    EXPECT_EQ(runs, std::vector<int>(8, 1));
    const int afterFirst = fresh.load();
    EXPECT_EQ(afterFirst, 8);
    for (int call = 0; call < 5; ++call) {
        std::vector<int> again(8, 0);
        std::latch all(8);
        RunOnKeptThreads(8, work(again, all));
        EXPECT_EQ(again, std::vector<int>(8, 1));
    }
    EXPECT_EQ(fresh.load(), afterFirst);  // no thread made after the first call
    // Nested calls find no free thread for the inner work and make more.
    std::vector<int> outer(3, 0), inner(9, 0);
    std::mutex m;
    RunOnKeptThreads(3, [&](int i) {
        std::vector<int> mine(3, 0);
        RunOnKeptThreads(3, [&](int j) { ++mine[static_cast<std::size_t>(j)]; });
        const std::lock_guard lock(m);
        ++outer[static_cast<std::size_t>(i)];
        for (int j = 0; j < 3; ++j) inner[static_cast<std::size_t>(3 * i + j)] += mine[static_cast<std::size_t>(j)];
    });
    EXPECT_EQ(outer, std::vector<int>(3, 1));
    EXPECT_EQ(inner, std::vector<int>(9, 1));
    EXPECT_THROW(RunOnKeptThreads(4,
                                  [](int i) {
                                      if (i == 2) throw std::runtime_error("band 2");
                                  }),
                 std::runtime_error);
}

}  // namespace
}  // namespace travik
