#include "platform/qt/ScanLayer.h"

#include <QSettings>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/Parallel.h"
#include "platform/qt/SheetRaster.h"

namespace travik {

namespace {

constexpr QRgb kGrey = 0xFF808080u;
constexpr int kMaxThreads = 8;
// The overview of the whole sheet starts at the coarsest level a piece is taken apart at,
// and is halved down to a single pixel (a third more than its first level in all).
constexpr int kOverviewLevel = SheetRaster::kMaxStripLevel;
constexpr int kSmallestOverviewSide = 1;

// Rows of the sheet at one level: a piece (one strip of it), or the whole sheet (the
// overview), `width` pixels a row, its first row `from` counted at that level.
struct Pixels {
    int level = 0;
    int from = 0;
    int rows = 0;
    int width = 0;
    std::vector<std::uint32_t> px;
    const std::uint32_t* held = nullptr;  // the pixels when the sheet holds them, not px
    std::size_t Bytes() const { return px.size() * sizeof(std::uint32_t); }
    const std::uint32_t* Data() const { return held ? held : px.data(); }
    const std::uint32_t* Row(int levelRow) const {
        return Data() + static_cast<std::size_t>(width) * static_cast<std::size_t>(levelRow - from);
    }
};
using PixelsPtr = std::shared_ptr<const Pixels>;

int Threads(std::size_t work) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(static_cast<int>(std::min<std::size_t>(work, kMaxThreads)), 1, std::min(cores, kMaxThreads));
}

// work(i) for i in 0 .. count - 1 on several threads, each taking the next undone.
template <class Work>
void ForEachAtOnce(std::size_t count, Work&& work) {
    if (count == 0) return;
    std::atomic<std::size_t> next{0};
    try {
        RunAtOnce(Threads(count), [&](int) {
            for (std::size_t i = next++; i < count; i = next++) work(i);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the rest on this one.
        for (std::size_t i = next++; i < count; i = next++) work(i);
    }
}

}  // namespace

class ScanLayer::Cache {
public:
    explicit Cache(std::size_t limit) : limit_(limit) {}

    PixelsPtr Find(std::uint64_t key) {
        std::lock_guard lock(mutex_);
        const auto it = map_.find(key);
        if (it == map_.end()) return nullptr;
        lru_.splice(lru_.begin(), lru_, it->second.place);
        return it->second.pixels;
    }

    void Put(std::uint64_t key, PixelsPtr pixels) {
        std::lock_guard lock(mutex_);
        if (map_.count(key)) return;
        try {
            lru_.push_front(key);
            try {
                map_.emplace(key, Entry{pixels, lru_.begin()});
            } catch (...) {
                lru_.pop_front();
                throw;
            }
        } catch (const std::bad_alloc&) {
            return;  // not kept: it is taken apart again when next needed
        }
        held_ += pixels->Bytes();
        Trim();
    }

    void Drop() {
        std::lock_guard lock(mutex_);
        map_.clear();
        lru_.clear();
        held_ = 0;
    }

    std::size_t Held() const {
        std::lock_guard lock(mutex_);
        std::size_t n = held_;
        for (const PixelsPtr& p : overview_) n += p->Bytes();
        return n;
    }
    std::size_t Limit() const {
        std::lock_guard lock(mutex_);
        return limit_;
    }
    void SetLimit(std::size_t bytes) {
        std::lock_guard lock(mutex_);
        limit_ = bytes;
        Trim();
    }

    // The overview, levels kOverviewLevel and up, made on the first call; empty when it
    // could not be made for memory (tried again by a later call).
    std::vector<PixelsPtr> Overview(const SheetRaster& sheet) {
        std::lock_guard build(overviewBuild_);
        {
            std::lock_guard lock(mutex_);
            if (!overview_.empty()) return overview_;
        }
        std::vector<PixelsPtr> made;
        bool whole = false;
        try {
            made = MakeOverview(sheet, whole);
        } catch (const std::bad_alloc&) {
            return {};
        }
        // Short of its coarser levels, it serves this frame and is made again for the next.
        if (!whole) return made;
        std::lock_guard lock(mutex_);
        overview_ = made;
        return overview_;
    }

private:
    // Its first level, and as many of the coarser as memory is had for (`whole` when all).
    static std::vector<PixelsPtr> MakeOverview(const SheetRaster& sheet, bool& whole) {
        const QSize size = sheet.Size();
        auto top = std::make_shared<Pixels>();
        top->level = kOverviewLevel;
        top->width = SheetRaster::LevelSize(size.width(), kOverviewLevel);
        top->rows = SheetRaster::LevelSize(size.height(), kOverviewLevel);
        // A sheet made as it was decoded holds its first level already.
        top->held = sheet.Overview();
        if (!top->held) top->px.resize(static_cast<std::size_t>(top->width) * static_cast<std::size_t>(top->rows));
        std::atomic<bool> short_{false};
        ForEachAtOnce(top->held ? 0 : static_cast<std::size_t>(sheet.Strips()), [&](std::size_t s) {
            const int strip = static_cast<int>(s);
            std::uint32_t* rows = top->px.data() + static_cast<std::size_t>(top->width) *
                                                       static_cast<std::size_t>(sheet.StripFrom(strip) >> kOverviewLevel);
            try {
                sheet.DecodeStrip(strip, kOverviewLevel, rows, static_cast<std::size_t>(top->width));
            } catch (const std::bad_alloc&) {
                short_ = true;
            }
        });
        if (short_) throw std::bad_alloc();
        std::vector<PixelsPtr> levels{top};
        levels.reserve(32);
        try {
            while (std::max(levels.back()->width, levels.back()->rows) > kSmallestOverviewSide) {
                const Pixels& from = *levels.back();
                auto half = std::make_shared<Pixels>();
                half->level = from.level + 1;
                half->width = SheetRaster::LevelSize(from.width, 1);
                half->rows = SheetRaster::LevelSize(from.rows, 1);
                half->px.resize(static_cast<std::size_t>(half->width) * static_cast<std::size_t>(half->rows));
                ReduceByHalf(from, *half, size);
                levels.push_back(std::move(half));
            }
        } catch (const std::bad_alloc&) {
            whole = false;
            return levels;
        }
        whole = true;
        return levels;
    }

    // Each pixel of `to` the mean of the sheet's pixels under it: the pixels of `from` it
    // covers, each weighed by the sheet's pixels it stands for (fewer at the right and lower
    // edges), so that a pixel at an edge is not pulled towards the edge's few.
    static void ReduceByHalf(const Pixels& from, Pixels& to, QSize sheet) {
        const int side = 1 << from.level;
        auto weight = [side](int i, int size) { return std::min(side, size - i * side); };
        for (int y = 0; y < to.rows; ++y) {
            const int y0 = 2 * y, y1 = std::min(from.rows, y0 + 2);
            std::uint32_t* out = to.px.data() + static_cast<std::size_t>(to.width) * static_cast<std::size_t>(y);
            for (int x = 0; x < to.width; ++x) {
                const int x0 = 2 * x, x1 = std::min(from.width, x0 + 2);
                std::uint64_t r = 0, g = 0, b = 0, n = 0;
                for (int yy = y0; yy < y1; ++yy)
                    for (int xx = x0; xx < x1; ++xx) {
                        const std::uint32_t c = from.Data()[static_cast<std::size_t>(from.width) * static_cast<std::size_t>(yy) +
                                                            static_cast<std::size_t>(xx)];
                        const auto w = static_cast<std::uint64_t>(weight(xx, sheet.width())) *
                                       static_cast<std::uint64_t>(weight(yy, sheet.height()));
                        r += w * ((c >> 16) & 0xFF);
                        g += w * ((c >> 8) & 0xFF);
                        b += w * (c & 0xFF);
                        n += w;
                    }
                out[x] = 0xFF000000u | static_cast<std::uint32_t>((r + n / 2) / n) << 16 |
                         static_cast<std::uint32_t>((g + n / 2) / n) << 8 | static_cast<std::uint32_t>((b + n / 2) / n);
            }
        }
    }

    // Called with the mutex held: the least recently used go first.
    void Trim() {
        while (held_ > limit_ && !lru_.empty()) {
            const auto it = map_.find(lru_.back());
            held_ -= it->second.pixels->Bytes();
            map_.erase(it);
            lru_.pop_back();
        }
    }

    struct Entry {
        PixelsPtr pixels;
        std::list<std::uint64_t>::iterator place;
    };
    mutable std::mutex mutex_;
    std::mutex overviewBuild_;  // one overview is made at a time
    std::size_t limit_;
    std::size_t held_ = 0;
    std::list<std::uint64_t> lru_;  // most recently used first
    std::unordered_map<std::uint64_t, Entry> map_;
    std::vector<PixelsPtr> overview_;
};

ScanLayer::ScanLayer(const SheetRaster& sheet, std::size_t cacheBytes)
    : sheet_(sheet), cache_(std::make_unique<Cache>(cacheBytes)) {}

ScanLayer::~ScanLayer() = default;

QSize ScanLayer::Size() const { return sheet_.Size(); }

std::size_t ScanLayer::HeldBytes() const { return cache_->Held(); }
std::size_t ScanLayer::CacheLimit() const { return cache_->Limit(); }
void ScanLayer::SetCacheLimit(std::size_t bytes) { cache_->SetLimit(bytes); }
void ScanLayer::DropCache() const { cache_->Drop(); }

std::size_t ScanLayer::CacheLimitFromSettings() {
    bool ok = false;
    const qlonglong mb = QSettings("TRAVIK", "travik").value("scan/tileCacheMb").toLongLong(&ok);
    constexpr qlonglong kLeast = 16, kMost = qlonglong{1} << 20;
    if (!ok || mb < kLeast) return kDefaultCacheBytes;
    return static_cast<std::size_t>(std::min(mb, kMost)) << 20;
}

int ScanLayer::LevelFor(double zoom) {
    if (!(zoom > 0) || zoom >= 1) return 0;
    // A hair over a power of two still reads the finer level: 1/4 is level 2, not 1.
    const double steps = std::floor(std::log2(1 / zoom) + 1e-9);
    return static_cast<int>(std::min(steps, 30.0));
}

void ScanLayer::Paint(QImage& frame, double originU, double originV, double zoom) const {
    if (frame.format() != QImage::Format_RGB32 || frame.isNull()) return;
    const int fw = frame.width(), fh = frame.height();
    const int sw = sheet_.Size().width(), sh = sheet_.Size().height();
    const auto line = [&](int y) { return reinterpret_cast<std::uint32_t*>(frame.scanLine(y)); };
    if (sheet_.IsNull() || !(zoom > 0) || !std::isfinite(zoom) || !std::isfinite(originU) ||
        !std::isfinite(originV)) {
        frame.fill(kBackground);
        return;
    }

    // The sheet's column and row under each frame pixel's centre, -1 off the sheet.
    std::vector<int> cols, rows;
    try {
        cols.resize(static_cast<std::size_t>(fw));
        rows.resize(static_cast<std::size_t>(fh));
    } catch (const std::bad_alloc&) {
        frame.fill(kGrey);
        return;
    }
    auto under = [zoom](double origin, int i, int size) {
        const double at = origin + (i + 0.5) / zoom;
        return at >= 0 && at < size ? static_cast<int>(at) : -1;
    };
    for (int x = 0; x < fw; ++x) cols[static_cast<std::size_t>(x)] = under(originU, x, sw);
    for (int y = 0; y < fh; ++y) rows[static_cast<std::size_t>(y)] = under(originV, y, sh);

    const int level = LevelFor(zoom);
    // Where each frame row takes its pixels from: a row of a piece or of the overview.
    std::vector<PixelsPtr> source(static_cast<std::size_t>(fh));
    // A sheet that holds its overview draws the overview's level from it too.
    bool wantOverview = level > kOverviewLevel || (level == kOverviewLevel && sheet_.Overview());
    if (!wantOverview) {
        // The pieces the frame shows: those kept, then the rest taken apart at once.
        std::vector<int> strips;
        for (int v : rows)
            if (v >= 0 && (strips.empty() || sheet_.StripOf(v) != strips.back()))
                strips.push_back(sheet_.StripOf(v));
        std::sort(strips.begin(), strips.end());
        strips.erase(std::unique(strips.begin(), strips.end()), strips.end());
        std::vector<PixelsPtr> got(strips.size());
        std::vector<std::size_t> missing;
        auto key = [level](int strip) { return std::uint64_t(level) << 32 | std::uint32_t(strip); };
        for (std::size_t i = 0; i < strips.size(); ++i)
            if (!(got[i] = cache_->Find(key(strips[i])))) missing.push_back(i);
        ForEachAtOnce(missing.size(), [&](std::size_t m) {
            const std::size_t i = missing[m];
            const int strip = strips[i];
            try {
                auto p = std::make_shared<Pixels>();
                p->level = level;
                p->from = sheet_.StripFrom(strip) >> level;
                p->rows = SheetRaster::LevelSize(sheet_.StripFrom(strip) + sheet_.StripRows(strip), level) - p->from;
                p->width = SheetRaster::LevelSize(sw, level);
                p->px.resize(static_cast<std::size_t>(p->width) * static_cast<std::size_t>(p->rows));
                sheet_.DecodeStrip(strip, level, p->px.data(), static_cast<std::size_t>(p->width));
                got[i] = std::move(p);
            } catch (const std::bad_alloc&) {
                // Drawn from the overview below.
            }
        });
        for (std::size_t i : missing)
            if (got[i]) cache_->Put(key(strips[i]), got[i]);
        for (int y = 0; y < fh; ++y) {
            const int v = rows[static_cast<std::size_t>(y)];
            if (v < 0) continue;
            const auto at = std::lower_bound(strips.begin(), strips.end(), sheet_.StripOf(v));
            source[static_cast<std::size_t>(y)] = got[static_cast<std::size_t>(at - strips.begin())];
            if (!source[static_cast<std::size_t>(y)]) wantOverview = true;
        }
    }
    if (wantOverview) {
        const std::vector<PixelsPtr> overview = cache_->Overview(sheet_);
        if (!overview.empty()) {
            const PixelsPtr& use =
                overview[static_cast<std::size_t>(std::clamp(level - kOverviewLevel, 0, static_cast<int>(overview.size()) - 1))];
            for (int y = 0; y < fh; ++y)
                if (rows[static_cast<std::size_t>(y)] >= 0 && !source[static_cast<std::size_t>(y)])
                    source[static_cast<std::size_t>(y)] = use;
        }
    }

    // Each frame row from its source, the columns counted at the source's level.
    std::vector<int> levelCols(static_cast<std::size_t>(fw));
    int colsLevel = -1;
    for (int y = 0; y < fh; ++y) {
        std::uint32_t* out = line(y);
        const int v = rows[static_cast<std::size_t>(y)];
        const Pixels* from = source[static_cast<std::size_t>(y)].get();
        if (v < 0) {
            std::fill_n(out, fw, kBackground);
            continue;
        }
        if (!from) {
            for (int x = 0; x < fw; ++x) out[x] = cols[static_cast<std::size_t>(x)] < 0 ? kBackground : kGrey;
            continue;
        }
        if (from->level != colsLevel) {
            colsLevel = from->level;
            for (int x = 0; x < fw; ++x) {
                const int u = cols[static_cast<std::size_t>(x)];
                levelCols[static_cast<std::size_t>(x)] = u < 0 ? -1 : u >> colsLevel;
            }
        }
        const std::uint32_t* in = from->Row(v >> from->level);
        for (int x = 0; x < fw; ++x) {
            const int u = levelCols[static_cast<std::size_t>(x)];
            out[x] = u < 0 ? kBackground : in[u];
        }
    }
}

}  // namespace travik
