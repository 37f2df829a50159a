// The vectorizer on small drawn scans: centre lines in the middle of the ink, joined across
// other inks, kept apart at label gaps unless bridged, the same whatever the tiles; and on
// synthetic contour sheets through a JPEG, the figures the operator can count on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

#include "../TempDir.h"
#include "platform/Jpeg.h"
#include "tools/ContourSheet.h"
#include "vectorize/Vectorize.h"

namespace travik {
namespace {

// Colours are 0xRRGGBB without alpha; the drawing adds the opaque byte itself.
constexpr std::uint32_t kPaper = 0xF2ECDA, kBrown = 0x9A5A2A, kBlack = 0x202020, kBlue = 0x2C78C8;

// A scan drawn with anti-aliased strokes: coverage from the distance to the stroke's axis.
struct Drawing {
    int w, h;
    // Row by row from the top, w pixels to a row, each 0xFFRRGGBB, starting as blank paper.
    std::vector<std::uint32_t> px;
    Drawing(int width, int height)
        : w(width), h(height), px(static_cast<size_t>(width) * height, 0xFF000000u | kPaper) {}
    // Blends over what is already there, so the order of calls matters: a road has to be drawn
    // after the contour it is meant to cover.
    void Stroke(double x0, double y0, double x1, double y1, double width, std::uint32_t colour) {
        const double hw = width / 2, du = x1 - x0, dv = y1 - y0, len2 = du * du + dv * dv;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The position of the nearest point along the axis, from 0 to 1. Clamping it gives
                // round ends, and a stroke of no length becomes a dot.
                double t = len2 > 0 ? ((x - x0) * du + (y - y0) * dv) / len2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                const double d = std::hypot(x - x0 - t * du, y - y0 - t * dv);
                // Full ink up to half a pixel inside the edge, none half a pixel outside. With a
                // width of 2, a distance of 0.5 gives 1, 1 gives 0.5 and 1.5 gives 0.
                const double k = std::clamp(hw + 0.5 - d, 0.0, 1.0);
                if (k <= 0) continue;
                std::uint32_t& p = px[static_cast<size_t>(y) * w + x];
                // Starts from opaque alpha and mixes the three colour bytes one by one, so no
                // rounding carries from one into the next.
                std::uint32_t out = 0xFF000000u;
                for (int s = 0; s <= 16; s += 8)
                    out |= static_cast<std::uint32_t>(std::lround(((p >> s) & 0xFF) * (1 - k) +
                                                                  ((colour >> s) & 0xFF) * k))
                           << s;
                p = out;
            }
    }
    // Passes a pointer into px with a row stride counted in pixels, so the Drawing has to outlive
    // the use of the result.
    ScanPixels Scan() const { return {px.data(), static_cast<size_t>(w), w, h}; }
};

// The settings most tests start from; each then changes only what it is about, such as Bridge,
// Tile or the region.
VectorizeOptions Brown() {
    VectorizeOptions o;
    o.Colour = kBrown;
    o.Tolerance = 20;
    o.MinLength = 20;
    return o;
}

// The segment must have some length, because its square is the divisor. Points beyond an end are
// measured to that end.
double DistanceToSegment(LinePoint p, double x0, double y0, double x1, double y1) {
    const double du = x1 - x0, dv = y1 - y0;
    double t = ((p.u - x0) * du + (p.v - y0) * dv) / (du * du + dv * dv);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.u - x0 - t * du, p.v - y0 - t * dv);
}

// Gives 0 for a line of fewer than two points.
double Length(const VectorLine& l) {
    double s = 0;
    for (size_t i = 1; i < l.size(); ++i) s += std::hypot(l[i].u - l[i - 1].u, l[i].v - l[i - 1].v);
    return s;
}

TEST(VectorizeInk, PutsTheLineOnTheMiddleOfTheInk) {
    // Lines of 2 and 4 px at positions between pixels, at several slopes.
    const struct {
        double x0, y0, x1, y1, width;
    } cases[] = {{10, 30.3, 190, 30.3, 2},
                 {10, 30.5, 190, 41.7, 2},
                 {15, 10, 170, 80.25, 4},
                 {100.4, 5, 96.1, 95, 2},
                 {20, 85, 180, 12.6, 4}};
    for (const auto& c : cases) {
        Drawing d(200, 100);
        d.Stroke(c.x0, c.y0, c.x1, c.y1, c.width, kBrown);
        const VectorizeResult r = VectorizeInk(d.Scan(), Brown());
        // Stops the test here on a mismatch, since Lines[0] is read below.
        ASSERT_EQ(r.Lines.size(), 1u) << c.x0 << "," << c.y0;
        EXPECT_TRUE(r.InkFound);
        // Inside the line its middle within a third of a pixel; at its ends, where the ink
        // rounds off, within a pixel.
        const VectorLine& l = r.Lines[0];
        for (size_t k = 0; k < l.size(); ++k)
            EXPECT_LT(DistanceToSegment(l[k], c.x0, c.y0, c.x1, c.y1),
                      k == 0 || k + 1 == l.size() ? 1.0 : 0.34)
                << c.x0 << "," << c.y0 << " point " << k;
        const double full = std::hypot(c.x1 - c.x0, c.y1 - c.y0);
        // Allows 4 px to be missing in total, about 2 at each end.
        EXPECT_GT(Length(r.Lines[0]), full - 4) << c.x0 << "," << c.y0;
        // A straight line needs no more than its two ends at half a pixel.
        EXPECT_LE(r.Lines[0].size(), 4u) << c.x0 << "," << c.y0;
    }
}

TEST(VectorizeInk, JoinsAcrossOtherInksAndLeavesLabelGapsUnlessBridged) {
    const struct {
        const char* what;
        std::function<void(Drawing&)> draw;
        // The value for VectorizeOptions::Bridge. With 0 the cases below still expect joins across
        // other inks, but none across bare paper.
        double bridge;
        size_t lines;
    } cases[] = {
        {"crossed by a black road 6 px wide",
         [](Drawing& d) {
             // Brown goes first and the other ink over it, so the contour is really interrupted in
             // the pixels and not just crossed.
             d.Stroke(10, 50, 290, 52, 2, kBrown);
             d.Stroke(150, 0, 140, 99, 6, kBlack);
         },
         0, 1},
        {"crossed by a river 8 px wide at a slant",
         [](Drawing& d) {
             d.Stroke(10, 50, 290, 40, 2, kBrown);
             d.Stroke(120, 0, 170, 99, 8, kBlue);
         },
         0, 1},
        {"crossed by a road and a grid line",
         [](Drawing& d) {
             d.Stroke(10, 60, 290, 30, 4, kBrown);
             d.Stroke(100, 0, 100, 99, 1, kBlack);
             d.Stroke(200, 0, 190, 99, 6, kBlack);
         },
         0, 1},
        {"broken for a label 30 px long",
         [](Drawing& d) {
             d.Stroke(10, 50, 135, 50, 4, kBrown);
             d.Stroke(165, 50, 290, 50, 4, kBrown);
         },
         0, 2},
        {"broken for a label, bridged",
         [](Drawing& d) {
             d.Stroke(10, 50, 135, 50, 4, kBrown);
             d.Stroke(165, 50, 290, 50, 4, kBrown);
         },
         40, 1},
        {"a label gap longer than the bridge",
         [](Drawing& d) {
             // The axes end 30 px apart, but the round ends reach 2 px further on each side. About
             // 26 px of paper are left, just more than the 25 allowed here and well within the 40
             // of the case above.
             d.Stroke(10, 50, 135, 50, 4, kBrown);
             d.Stroke(165, 50, 290, 50, 4, kBrown);
         },
         25, 2},
        {"two lines end to end but at a right angle stay apart",
         [](Drawing& d) {
             // The ends are about 11 px apart with black ink between them, as in a crossing that
             // is joined; only the directions, level and upright, speak against it.
             d.Stroke(10, 50, 140, 50, 2, kBrown);
             d.Stroke(148, 58, 148, 95, 2, kBrown);
             d.Stroke(144, 40, 144, 99, 4, kBlack);
         },
         0, 2},
        {"parallel lines side by side are not joined",
         [](Drawing& d) {
             // The second line starts 10 px further on but 6 px lower, with no other ink between,
             // so a join would have to step sideways.
             d.Stroke(10, 40, 140, 40, 2, kBrown);
             d.Stroke(150, 46, 290, 46, 2, kBrown);
         },
         0, 2},
    };
    for (const auto& c : cases) {
        Drawing d(300, 100);
        c.draw(d);
        // Fresh options for each case, so that one case's bridge does not carry over to the next.
        VectorizeOptions o = Brown();
        o.Bridge = c.bridge;
        const VectorizeResult r = VectorizeInk(d.Scan(), o);
        EXPECT_EQ(r.Lines.size(), c.lines) << c.what;
    }
}

TEST(VectorizeInk, ContoursTouchingGoStraightOnAndSpecksGo) {
    Drawing d(300, 200);
    // A line crossing another at a slant (two contours touching as they fold), and specks
    // of the ink on the paper.
    d.Stroke(10, 100, 290, 100, 2, kBrown);
    d.Stroke(40, 20, 260, 180, 2, kBrown);
    // Twelve dots about 2 px across, at heights 150, 140 and 130 in turn. They are far shorter
    // than the MinLength of 20, so none may become a line.
    for (int k = 0; k < 12; ++k)
        d.Stroke(20 + 20 * k, 150 - (k % 3) * 10, 20.5 + 20 * k, 150.5 - (k % 3) * 10, 1.5, kBrown);
    const VectorizeResult r = VectorizeInk(d.Scan(), Brown());
    ASSERT_EQ(r.Lines.size(), 2u);
    for (const VectorLine& l : r.Lines) {
        // Tells the two lines apart by one end: the level one starts near 100, while the slanted
        // one ends at 20 and 180. If they swapped branches at the crossing, points would lie far
        // from the chosen segment.
        const bool level = std::abs(l.front().v - 100) < 2;
        for (const LinePoint& p : l)
            EXPECT_LT(level ? DistanceToSegment(p, 10, 100, 290, 100)
                            : DistanceToSegment(p, 40, 20, 260, 180),
                      1.5);
    }
}

TEST(VectorizeInk, TilesGiveTheSameLinesAsOneWholeRegion) {
    Drawing d(400, 300);
    for (int k = 0; k < 8; ++k)
        d.Stroke(5, 20 + 35 * k, 395, 30 + 33 * k, k % 5 == 0 ? 4 : 2, kBrown);
    d.Stroke(130, 0, 150, 299, 6, kBlack);
    VectorizeOptions whole = Brown();
    // Larger than the 400 x 300 drawing, so everything falls into a single tile.
    whole.Tile = 4096;
    VectorizeOptions tiled = Brown();
    tiled.Tile = 64;  // tile edges everywhere, crossing every line
    tiled.Threads = 3;
    const VectorizeResult a = VectorizeInk(d.Scan(), whole), b = VectorizeInk(d.Scan(), tiled);
    ASSERT_EQ(a.Lines.size(), 8u);
    ASSERT_EQ(b.Lines.size(), a.Lines.size());
    // The lines are paired by their upper end, since their order in the result is not assumed. The
    // upper ends are at least 33 px apart, so the sort has no ties.
    auto key = [](const VectorLine& l) { return std::min(l.front().v, l.back().v); };
    auto sa = a.Lines, sb = b.Lines;
    std::sort(sa.begin(), sa.end(), [&](auto& x, auto& y) { return key(x) < key(y); });
    std::sort(sb.begin(), sb.end(), [&](auto& x, auto& y) { return key(x) < key(y); });
    for (size_t i = 0; i < sa.size(); ++i) {
        // The points are compared one by one, so the direction of each line has to agree as well
        // as its shape. The sizes must match before indexing.
        ASSERT_EQ(sa[i].size(), sb[i].size()) << i;
        for (size_t k = 0; k < sa[i].size(); ++k) {
            EXPECT_DOUBLE_EQ(sa[i][k].u, sb[i][k].u);
            EXPECT_DOUBLE_EQ(sa[i][k].v, sb[i][k].v);
        }
    }
}

// Rows handed out one at a time from a buffer of one row, as a compressed sheet gives them:
// valid only until the next call, so two threads at once would read each other's row.
class OneRowAtATime : public ScanRows {
public:
    // Room for one row of three bytes per pixel, reused by each call.
    explicit OneRowAtATime(const Drawing& d) : d_(d), row_(static_cast<size_t>(d.w) * 3) {}
    const std::uint8_t* Row(int v) const override {
        // fetch_add returns the count before this call, so anything but 0 means another thread is
        // inside at the same moment. The flag is never reset, so a single overlap is enough to
        // fail the test.
        if (inside_.fetch_add(1) != 0) overlapped_ = true;
        for (int x = 0; x < d_.w; ++x) {
            const std::uint32_t c = d_.px[static_cast<size_t>(v) * d_.w + x];
            // The bytes go out as red, green, blue, while the drawing keeps them in one word with
            // red highest.
            row_[3 * x] = (c >> 16) & 0xFF;
            row_[3 * x + 1] = (c >> 8) & 0xFF;
            row_[3 * x + 2] = c & 0xFF;
        }
        inside_.fetch_sub(1);
        return row_.data();
    }
    bool Overlapped() const { return overlapped_; }

private:
    // Held by reference: the drawing has to outlive this object.
    const Drawing& d_;
    // Row is const in the interface yet fills a buffer and counts its callers, hence the mutable
    // members.
    mutable std::vector<std::uint8_t> row_;
    mutable std::atomic<int> inside_{0};
    mutable std::atomic<bool> overlapped_{false};
};

TEST(VectorizeInk, RowsKeptCompressedAreReadOneThreadAtATime) {
    Drawing d(600, 400);
    for (int k = 0; k < 10; ++k) d.Stroke(5, 20 + 38 * k, 595, 25 + 36 * k, 2, kBrown);
    const OneRowAtATime rows(d);
    ScanPixels scan;
    // Only the row source and the size are set, no pixel pointer, so the pixels can come from Row
    // alone.
    scan.rows = &rows;
    scan.width = d.w;
    scan.height = d.h;
    VectorizeOptions o = Brown();
    // A 600 x 400 sheet gives about 70 tiles of 64 px, so eight threads have many chances to ask
    // for rows at once.
    o.Tile = 64;
    o.Threads = 8;
    const VectorizeResult fromRows = VectorizeInk(scan, o);
    EXPECT_FALSE(rows.Overlapped());
    // The same options on plain pixels: the way rows are delivered must not change the lines or
    // their order.
    const VectorizeResult fromPixels = VectorizeInk(d.Scan(), o);
    ASSERT_EQ(fromRows.Lines.size(), 10u);
    ASSERT_EQ(fromPixels.Lines.size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(fromRows.Lines[i].size(), fromPixels.Lines[i].size());
}

TEST(VectorizeInk, RegionNoInkAndCancel) {
    Drawing d(300, 200);
    d.Stroke(10, 40, 290, 40, 2, kBrown);
    d.Stroke(10, 150, 290, 150, 2, kBrown);
    VectorizeOptions o = Brown();
    // The region leaves out the line at v = 40 and cuts the one at v = 150 at u = 200, which is
    // itself outside: the points below must stay under it.
    o.U0 = 0, o.V0 = 100, o.U1 = 200, o.V1 = 200;
    VectorizeResult r = VectorizeInk(d.Scan(), o);
    ASSERT_EQ(r.Lines.size(), 1u);
    for (const LinePoint& p : r.Lines[0]) {
        EXPECT_NEAR(p.v, 150, 0.5);
        EXPECT_LT(p.u, 200);
    }
    // Another ink only: nothing of this one.
    VectorizeOptions blue = Brown();
    blue.Colour = kBlue;
    r = VectorizeInk(d.Scan(), blue);
    EXPECT_FALSE(r.InkFound);
    EXPECT_TRUE(r.Lines.empty());
    // Cancelled before the work, and cancelled on the way by the progress it reports.
    std::atomic<bool> cancel{true};
    o = Brown();
    o.Cancel = &cancel;
    r = VectorizeInk(d.Scan(), o);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_TRUE(r.Lines.empty());
    cancel = false;
    // Small tiles give many steps to report, so there is still work left when the second report
    // cancels. With one thread the number of reports is exact, and the plain counter needs no
    // lock.
    o.Tile = 64;
    o.Threads = 1;
    int reports = 0;
    o.Progress = [&](int done, int total) {
        EXPECT_LE(done, total);
        // The flag is raised from inside the callback. The final count of 2 shows that no further
        // report follows it.
        if (++reports == 2) cancel = true;
    };
    r = VectorizeInk(d.Scan(), o);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(reports, 2);
}

// A synthetic contour sheet through a JPEG of quality 80, as a scanner gives it.
std::vector<std::uint32_t> ThroughJpeg(const ContourSheet& sheet) {
    test::TempDir dir;
    const std::string path = dir.file("sheet.jpg");
    WriteContourSheetJpeg(sheet, path, 80);
    std::vector<std::uint32_t> px(static_cast<size_t>(sheet.Width) * sheet.Height);
    // The stride is in bytes, four to a pixel, because the decoder writes straight into the 32-bit
    // words.
    DecodeJpeg(path, reinterpret_cast<std::uint8_t*>(px.data()),
               static_cast<size_t>(sheet.Width) * 4, sheet.Width, sheet.Height, PixelLayout::Rgb32);
    return px;
}

TEST(VectorizeInk, ContourSheetsMeetTheFigures) {
    for (unsigned seed : {3u, 11u}) {
        ContourSheetOptions so;
        so.Width = 1400;
        so.Height = 1100;
        so.Seed = seed;
        so.Levels = 25;
        const ContourSheet sheet = MakeContourSheet(so);
        // Guards the figures below: with hardly any contours or label gaps they would be met
        // without proving much.
        ASSERT_GT(sheet.Contours, 10);
        ASSERT_GT(sheet.LabelBreaks, 2);
        const std::vector<std::uint32_t> px = ThroughJpeg(sheet);
        VectorizeOptions o;
        // Only the colour is set; the tolerance and the rest stay at their defaults, so the
        // figures hold for those.
        o.Colour = sheet.Ink;
        const VectorizeResult r = VectorizeInk(
            {px.data(), static_cast<size_t>(sheet.Width), sheet.Width, sheet.Height}, o);
        const ContourScore s = ScoreContours(sheet, r.Lines);
        EXPECT_GE(s.Recall, 0.98) << seed;
        EXPECT_GE(s.Precision, 0.99) << seed;
        EXPECT_LE(s.MedianOffset, 0.6) << seed;
        // Each label gap can add at most one piece, and a tenth more is allowed. With 40 contours
        // and 10 gaps the limit is 55.
        EXPECT_LE(s.Pieces, (sheet.Contours + sheet.LabelBreaks) * 1.1) << seed;
        EXPECT_EQ(s.Spurs, 0) << seed;
        // Bridged, the label gaps close too.
        o.Bridge = 60;
        const ContourScore b = ScoreContours(
            sheet, VectorizeInk(
                       {px.data(), static_cast<size_t>(sheet.Width), sheet.Width, sheet.Height}, o)
                       .Lines);
        EXPECT_GE(b.Recall, 0.98) << seed;
        EXPECT_GE(b.Precision, 0.99) << seed;
        // At least three quarters of the gaps must have closed, in whole numbers: of 10 gaps, 7.
        EXPECT_LE(b.Pieces + sheet.LabelBreaks * 3 / 4, s.Pieces)
            << seed << ": " << sheet.LabelBreaks << " label breaks";
    }
}

TEST(ContourSheet, TruthReadsBackAndScoresItselfWhole) {
    ContourSheetOptions so;
    so.Width = 600;
    so.Height = 500;
    so.Levels = 12;
    const ContourSheet sheet = MakeContourSheet(so);
    const ContourSheet back = ParseContourTruth(ContourTruthJson(sheet));
    EXPECT_EQ(back.Contours, sheet.Contours);
    EXPECT_EQ(back.LabelBreaks, sheet.LabelBreaks);
    ASSERT_EQ(back.Drawn.size(), sheet.Drawn.size());
    // Drawn pieces are made of the points of Whole, and both are rounded alike in the JSON, so
    // each point scored lies on the truth.
    const ContourScore self = ScoreContours(back, back.Drawn);
    EXPECT_DOUBLE_EQ(self.Recall, 1);
    EXPECT_DOUBLE_EQ(self.Precision, 1);
    EXPECT_LT(self.MedianOffset, 0.01);
    // Lines moved off the sheet are found nowhere, and find nothing.
    std::vector<VectorLine> off = back.Drawn;
    // Far more than the 600 px width, so no moved line comes within reach of a true one.
    for (auto& l : off)
        for (auto& p : l) p.u += 5000;
    EXPECT_EQ(ScoreContours(back, off).Precision, 0);
    EXPECT_EQ(ScoreContours(back, off).Recall, 0);
    // Half of them found: half the length.
    std::vector<VectorLine> half(
        back.Drawn.begin(),
        back.Drawn.begin() + static_cast<std::ptrdiff_t>(back.Drawn.size() / 2));
    const ContourScore h = ScoreContours(back, half);
    // Wide limits, because half the number of lines is not half their length. Precision stays at
    // 1, as each line kept is a true one.
    EXPECT_GT(h.Recall, 0.05);
    EXPECT_LT(h.Recall, 0.95);
    EXPECT_EQ(h.Precision, 1);
}

}  // namespace
}  // namespace travik
