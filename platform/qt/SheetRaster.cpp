#include "platform/qt/SheetRaster.h"

#include <zstd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>

#include "platform/Parallel.h"

namespace travik {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr int kMaxColours = 256;
// Rows per thread at the least: below that a thread costs more than it saves.
constexpr int kMinRowsPerThread = 64;
constexpr int kMaxThreads = 8;

// The colours of a scan, up to kMaxColours, each with the index it gets: an open-addressing
// table of 1024 slots (at most a quarter full), keys 0xFFRRGGBB, 0 for an empty slot.
class ColourTable {
public:
    // False once a colour beyond kMaxColours would be needed.
    bool Add(std::uint32_t c) {
        std::size_t i = Slot(c);
        while (keys_[i] != 0) {
            if (keys_[i] == c) return true;
            i = (i + 1) & (kSlots - 1);
        }
        if (count_ == kMaxColours) return false;
        keys_[i] = c;
        index_[i] = static_cast<std::uint8_t>(count_);
        colours_[static_cast<std::size_t>(count_++)] = c;
        return true;
    }
    // The index of a colour known to be in the table.
    std::uint8_t IndexOf(std::uint32_t c) const {
        std::size_t i = Slot(c);
        while (keys_[i] != c) i = (i + 1) & (kSlots - 1);
        return index_[i];
    }
    int Count() const { return count_; }
    std::uint32_t Colour(int i) const { return colours_[static_cast<std::size_t>(i)]; }

private:
    static constexpr std::size_t kSlots = 1024;
    static std::size_t Slot(std::uint32_t c) { return (c * 2654435761u) >> 22; }  // 10 bits
    std::array<std::uint32_t, kSlots> keys_{};
    std::array<std::uint8_t, kSlots> index_{};
    std::array<std::uint32_t, kMaxColours> colours_{};
    int count_ = 0;
};

int ThreadsFor(int rows) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(rows / kMinRowsPerThread, 1, std::min(cores, kMaxThreads));
}

// work(from, to) over the rows 0 .. rows - 1, split among threads.
void ForRowBands(int rows, const std::function<void(int, int)>& work) {
    const int threads = ThreadsFor(rows);
    const int per = (rows + threads - 1) / threads;
    RunAtOnce(threads, [&](int t) {
        const int from = t * per, to = std::min(rows, from + per);
        if (from < to) work(from, to);
    });
}

const std::uint32_t* Row(const QImage& image, int y) {
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
}

// The fastest level: a scan is compressed once per load and taken apart on every redraw.
constexpr int kZstdLevel = 1;
// A band is kept compressed only when that takes it to half its size or less.
constexpr std::size_t kWorthCompressing = 2;

// The colour form codes each row before compressing it (StoreColourBand): each byte of a
// row less the same byte of the pixel to its left, for the paper and the inks of a scan
// change little from one pixel to the next, and runs of small numbers compress far better
// than the colours themselves; before that, red and blue are taken as their difference from
// green: the three follow one another over most of a scan, and the differences vary less
// than the colours.
// Both steps undone in one pass: `pixel(x, red, green, blue)` for every pixel of the row.
template <class Emit>
void DecodeRow(const std::uint8_t* row, int width, Emit&& pixel) {
    std::uint8_t redLessGreen = 0, green = 0, blueLessGreen = 0;
    for (int x = 0; x < width; ++x, row += 3) {
        redLessGreen = static_cast<std::uint8_t>(redLessGreen + row[0]);
        green = static_cast<std::uint8_t>(green + row[1]);
        blueLessGreen = static_cast<std::uint8_t>(blueLessGreen + row[2]);
        pixel(x, static_cast<std::uint8_t>(redLessGreen + green), green,
             static_cast<std::uint8_t>(blueLessGreen + green));
    }
}

struct CompressContext {
    ZSTD_CCtx* c = ZSTD_createCCtx();
    ~CompressContext() { ZSTD_freeCCtx(c); }
};
struct DecompressContext {
    ZSTD_DCtx* d = ZSTD_createDCtx();
    ~DecompressContext() { ZSTD_freeDCtx(d); }
};

// work(band, context) for every band, the bands dealt out among the threads.
template <class Context>
void ForBands(std::size_t bands, int rows, const std::function<void(std::size_t, Context&)>& work) {
    const int threads = std::max(1, std::min(ThreadsFor(rows), static_cast<int>(bands)));
    RunAtOnce(threads, [&](int t) {
        Context context;
        for (std::size_t b = static_cast<std::size_t>(t); b < bands; b += static_cast<std::size_t>(threads))
            work(b, context);
    });
}

}  // namespace

// The colour form's rows for tracing: the bands last asked for are kept taken apart, so
// that following a line, which reads the rows about it over and over, takes each band apart
// about once.
class SheetRaster::Rows : public ScanRows {
public:
    Rows(const std::vector<Band>& bands, const std::vector<std::uint32_t>& bandOfRow, int width)
        : bands_(bands.data()), bandOfRow_(bandOfRow.data()), width_(width) {
        int tallest = 1;
        for (const Band& b : bands) tallest = std::max(tallest, b.data.rows);
        capacity_ = std::max<std::size_t>(2, kCachedRows / static_cast<std::size_t>(tallest));
        cache_.reserve(capacity_);
    }

    const std::uint8_t* Row(int v) const override {
        const std::size_t rowBytes = static_cast<std::size_t>(width_) * 3;
        if (last_ && v >= last_->from && v < last_->to)
            return last_->rows.data() + rowBytes * static_cast<std::size_t>(v - last_->from);
        const std::uint32_t b = bandOfRow_[static_cast<std::size_t>(v)];
        Cached* hit = nullptr;
        for (Cached& c : cache_)
            if (c.band == b) hit = &c;
        if (!hit) {
            if (cache_.size() < capacity_) {
                cache_.emplace_back();
                hit = &cache_.back();
            } else {
                hit = &cache_[next_];
                next_ = (next_ + 1) % capacity_;
            }
            const Band& band = bands_[b];
            // Until its rows are in, the entry holds no band: memory short for them leaves it
            // to be taken apart anew by the next call rather than answering with no rows.
            hit->band = kNoBand;
            if (last_ == hit) last_ = nullptr;
            hit->rows.resize(rowBytes * static_cast<std::size_t>(band.data.rows));
            DecodeBand(band, width_, hit->rows.data(), context_.d, scratch_);
            hit->band = b;
            hit->from = band.data.from;
            hit->to = band.data.from + band.data.rows;
        }
        last_ = hit;
        return hit->rows.data() + rowBytes * static_cast<std::size_t>(v - hit->from);
    }

private:
    // Rows kept taken apart at the most (when there are more than two bands' worth).
    static constexpr std::size_t kCachedRows = 512;
    static constexpr std::uint32_t kNoBand = ~std::uint32_t{0};
    struct Cached {
        std::uint32_t band = kNoBand;
        int from = 0, to = 0;
        std::vector<std::uint8_t> rows;
    };
    // The sheet's own, which stay where they are when the sheet moves.
    const Band* bands_;
    const std::uint32_t* bandOfRow_;
    int width_;
    std::size_t capacity_ = 2;
    mutable std::vector<Cached> cache_;
    mutable const Cached* last_ = nullptr;
    mutable std::size_t next_ = 0;
    mutable DecompressContext context_;
    mutable std::vector<std::uint32_t> scratch_;
};

SheetRaster::SheetRaster() = default;
SheetRaster::~SheetRaster() = default;
SheetRaster::SheetRaster(SheetRaster&&) noexcept = default;
SheetRaster& SheetRaster::operator=(SheetRaster&&) noexcept = default;

std::size_t SheetRaster::Bytes() const {
    std::size_t n = data_.size() + overview_.size() * sizeof(std::uint32_t);
    for (const Band& b : bands_) n += b.data.bytes.size();
    return n;
}

int SheetRaster::JpegRows() const {
    int n = 0;
    for (const Band& b : bands_)
        if (b.kind == BandKind::Jpeg) n += b.data.rows;
    return n;
}

void SheetRaster::DecodeBand(const Band& band, int width, std::uint8_t* out, void* context,
                             std::vector<std::uint32_t>& scratch) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    const int rows = band.data.rows;
    const std::size_t size = rowBytes * static_cast<std::size_t>(rows);
    const std::vector<std::uint8_t>& bytes = band.data.bytes;
    switch (band.kind) {
        case BandKind::Raw:
            std::copy(bytes.begin(), bytes.end(), out);
            return;
        case BandKind::Jpeg: {
            // Through the same 32-bit pixels that were compared with the sheet as loaded.
            scratch.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
            if (!DecodeJpegBand(band.data, width, PixelLayout::Rgb32,
                                reinterpret_cast<std::uint8_t*>(scratch.data()),
                                static_cast<std::size_t>(width) * 4)) {
                std::fill(out, out + size, std::uint8_t{0x80});
                return;
            }
            const std::uint32_t* in = scratch.data();
            for (std::size_t i = 0; i < size; i += 3, ++in) {
                out[i] = static_cast<std::uint8_t>(*in >> 16);
                out[i + 1] = static_cast<std::uint8_t>(*in >> 8);
                out[i + 2] = static_cast<std::uint8_t>(*in);
            }
            return;
        }
        case BandKind::Zstd:
            break;
    }
    const std::size_t got = ZSTD_decompressDCtx(static_cast<ZSTD_DCtx*>(context), out, size,
                                                bytes.data(), bytes.size());
    // What this object compressed itself comes back whole; should memory have been
    // damaged, the band shows grey rather than the window stopping.
    if (ZSTD_isError(got) || got != size) {
        std::fill(out, out + size, std::uint8_t{0x80});
        return;
    }
    for (int y = 0; y < rows; ++y) {
        std::uint8_t* row = out + rowBytes * static_cast<std::size_t>(y);
        DecodeRow(row, width, [row](int x, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
            row[3 * x] = r;
            row[3 * x + 1] = g;
            row[3 * x + 2] = b;
        });
    }
}

SheetRaster::SheetRaster(const QImage& given) : SheetRaster(given, JpegBands{}) {}

SheetRaster::SheetRaster(const QImage& given, JpegBands jpeg) {
    if (given.isNull()) return;
    const QImage loaded =
        given.format() == QImage::Format_RGB32 ? given : given.convertToFormat(QImage::Format_RGB32);
    if (loaded.isNull()) throw std::bad_alloc();
    width_ = loaded.width();
    height_ = loaded.height();

    // Which form holds the scan: every band looks at its own rows.
    const int threads = ThreadsFor(height_);
    const int per = (height_ + threads - 1) / threads;
    std::vector<char> grey(static_cast<std::size_t>(threads), 1);
    std::vector<ColourTable> tables(static_cast<std::size_t>(threads));
    std::vector<char> few(static_cast<std::size_t>(threads), 1);
    RunAtOnce(threads, [&](int t) {
        const auto i = static_cast<std::size_t>(t);
        bool isGrey = true, isFew = true;
        std::uint32_t last = 0;
        for (int y = t * per; y < std::min(height_, (t + 1) * per) && (isGrey || isFew); ++y) {
            const std::uint32_t* row = Row(loaded, y);
            for (int x = 0; x < width_; ++x) {
                const std::uint32_t c = row[x] | kOpaque;
                if (c == last) continue;
                last = c;
                if (isGrey && (((c >> 16) & 0xFF) != (c & 0xFF) || ((c >> 8) & 0xFF) != (c & 0xFF)))
                    isGrey = false;
                if (isFew && !tables[i].Add(c)) isFew = false;
                if (!isGrey && !isFew) break;
            }
        }
        grey[i] = isGrey;
        few[i] = isFew;
    });
    ColourTable all;
    bool isGrey = std::all_of(grey.begin(), grey.end(), [](char g) { return g != 0; });
    bool isFew = std::all_of(few.begin(), few.end(), [](char f) { return f != 0; });
    for (std::size_t t = 0; isFew && t < tables.size(); ++t)
        for (int k = 0; isFew && k < tables[t].Count(); ++k) isFew = all.Add(tables[t].Colour(k));

    if (isGrey || isFew) {
        form_ = isGrey ? Form::Grey : Form::Indexed;
        stride_ = static_cast<std::size_t>(width_);
        palette_.assign(256, kOpaque);
        if (isGrey)
            for (std::uint32_t g = 0; g < 256; ++g) palette_[g] = kOpaque | g * 0x010101u;
        else
            for (int k = 0; k < all.Count(); ++k) palette_[static_cast<std::size_t>(k)] = all.Colour(k);
    } else {
        form_ = Form::Colour;
        stride_ = static_cast<std::size_t>(width_) * 3;
        StoreColourBands(loaded, std::move(jpeg));
        return;
    }
    data_.resize(stride_ * static_cast<std::size_t>(height_));

    ForRowBands(height_, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const std::uint32_t* row = Row(loaded, y);
            std::uint8_t* out = data_.data() + stride_ * static_cast<std::size_t>(y);
            if (form_ == Form::Grey) {
                for (int x = 0; x < width_; ++x) out[x] = static_cast<std::uint8_t>(row[x]);
            } else {
                std::uint32_t last = row[0] | kOpaque;
                std::uint8_t index = all.IndexOf(last);
                for (int x = 0; x < width_; ++x) {
                    const std::uint32_t c = row[x] | kOpaque;
                    if (c != last) {
                        last = c;
                        index = all.IndexOf(c);
                    }
                    out[x] = index;
                }
            }
        }
    });
}

void SheetRaster::StoreColourBand(const QImage& loaded, Band& band, void* context) const {
    StoreColourBand([&](int y) { return Row(loaded, y); }, band, context);
}

void SheetRaster::StoreColourBand(const std::function<const std::uint32_t*(int)>& rowOf, Band& band,
                                  void* context) const {
    const int from = band.data.from, to = from + band.data.rows;
    const std::size_t size = stride_ * static_cast<std::size_t>(to - from);
    // Room of the thread's own, kept from band to band: a sheet has thousands of them.
    thread_local std::vector<std::uint8_t> coded, packed;
    coded.resize(size);
    // Both steps of the coding in one pass straight from the 32-bit rows.
    for (int y = from; y < to; ++y) {
        const std::uint32_t* row = rowOf(y);
        std::uint8_t* out = coded.data() + stride_ * static_cast<std::size_t>(y - from);
        std::uint8_t lastR = 0, lastG = 0, lastB = 0;
        for (int x = 0; x < width_; ++x) {
            const auto g = static_cast<std::uint8_t>(row[x] >> 8);
            const auto r = static_cast<std::uint8_t>((row[x] >> 16) - g);
            const auto b = static_cast<std::uint8_t>(row[x] - g);
            out[3 * x] = static_cast<std::uint8_t>(r - lastR);
            out[3 * x + 1] = static_cast<std::uint8_t>(g - lastG);
            out[3 * x + 2] = static_cast<std::uint8_t>(b - lastB);
            lastR = r, lastG = g, lastB = b;
        }
    }
    packed.resize(ZSTD_compressBound(size));
    const std::size_t n = ZSTD_compressCCtx(static_cast<ZSTD_CCtx*>(context), packed.data(), packed.size(),
                                            coded.data(), size, kZstdLevel);
    std::vector<std::uint8_t>& bytes = band.data.bytes;
    if (!ZSTD_isError(n) && n <= size / kWorthCompressing) {
        bytes.assign(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(n));
        band.kind = BandKind::Zstd;
        return;
    }
    // A noisy band gains too little to be worth taking apart on every redraw: its colours
    // are kept as they are.
    bytes.resize(size);
    for (int y = from; y < to; ++y) {
        const std::uint32_t* row = rowOf(y);
        std::uint8_t* out = bytes.data() + stride_ * static_cast<std::size_t>(y - from);
        for (int x = 0; x < width_; ++x) {
            out[3 * x] = static_cast<std::uint8_t>(row[x] >> 16);
            out[3 * x + 1] = static_cast<std::uint8_t>(row[x] >> 8);
            out[3 * x + 2] = static_cast<std::uint8_t>(row[x]);
        }
    }
    band.kind = BandKind::Raw;
}

namespace {

// Whether the bands cover the rows of a width x height picture, each once.
bool BandsFit(const JpegBands& jpeg, int width, int height) {
    bool fits = !jpeg.empty() && jpeg.width == width && jpeg.height == height;
    for (std::size_t b = 0, next = 0; fits && b < jpeg.bands.size(); ++b) {
        const JpegBand& band = jpeg.bands[b];
        fits = band.from == static_cast<int>(next) && band.rows > 0;
        next += static_cast<std::size_t>(band.rows);
        if (b + 1 == jpeg.bands.size()) fits = fits && next == static_cast<std::size_t>(height);
    }
    return fits;
}

}  // namespace

SheetRaster::SheetRaster(JpegBands jpeg, std::vector<std::uint32_t> overview) {
    if (jpeg.width <= 0 || !BandsFit(jpeg, jpeg.width, jpeg.height)) return;
    width_ = jpeg.width;
    height_ = jpeg.height;
    if (overview.size() == static_cast<std::size_t>(LevelSize(width_, kMaxStripLevel)) *
                               static_cast<std::size_t>(LevelSize(height_, kMaxStripLevel)))
        overview_ = std::move(overview);
    stride_ = static_cast<std::size_t>(width_) * 3;
    bands_.resize(jpeg.bands.size());
    for (std::size_t b = 0; b < jpeg.bands.size(); ++b) {
        bands_[b].kind = BandKind::Jpeg;
        bands_[b].data = std::move(jpeg.bands[b]);
    }
    bandOfRow_.resize(static_cast<std::size_t>(height_));
    for (std::size_t b = 0; b < bands_.size(); ++b)
        std::fill_n(bandOfRow_.begin() + bands_[b].data.from, bands_[b].data.rows, static_cast<std::uint32_t>(b));
    rows_ = std::make_unique<Rows>(bands_, bandOfRow_, width_);
    form_ = Form::Colour;
}

void SheetRaster::StoreColourBands(const QImage& loaded, JpegBands jpeg) {
    // The JPEG's bands are of use only when they cover the sheet's rows, each once.
    if (!BandsFit(jpeg, width_, height_)) jpeg = {};

    // Every band of the JPEG is decoded once and compared with the rows loaded: a band
    // that differs in a single pixel (a damaged file, a file changed between the two
    // reads, any difference of decoding) takes its rows from the loaded picture instead.
    std::vector<char> exact(jpeg.bands.size(), 0);
    const auto bytesPerLine = static_cast<std::size_t>(loaded.bytesPerLine());
    ForBands<char>(jpeg.bands.size(), height_, [&](std::size_t b, char&) {
        const JpegBand& band = jpeg.bands[b];
        exact[b] = JpegBandMatches(band, width_, PixelLayout::Rgb32,
                                   loaded.constBits() + bytesPerLine * static_cast<std::size_t>(band.from),
                                   bytesPerLine);
    });

    // The bands in order: each exact JPEG band as it is, the rows of the others in bands of
    // the colour form.
    auto addColour = [&](int from, int to) {
        for (int y = from; y < to; y += kBandRows) {
            Band band;
            band.data.from = y;
            band.data.rows = std::min(kBandRows, to - y);
            bands_.push_back(std::move(band));
        }
    };
    if (jpeg.empty()) addColour(0, height_);
    for (std::size_t b = 0; b < jpeg.bands.size(); ++b) {
        if (exact[b]) {
            Band band;
            band.kind = BandKind::Jpeg;
            band.data = std::move(jpeg.bands[b]);
            bands_.push_back(std::move(band));
        } else {
            addColour(jpeg.bands[b].from, jpeg.bands[b].from + jpeg.bands[b].rows);
            jpeg.bands[b].bytes = {};
        }
    }
    jpeg = {};

    std::vector<std::size_t> colour;
    for (std::size_t b = 0; b < bands_.size(); ++b)
        if (bands_[b].kind != BandKind::Jpeg) colour.push_back(b);
    ForBands<CompressContext>(colour.size(), height_, [&](std::size_t i, CompressContext& context) {
        if (!context.c) throw std::bad_alloc();
        StoreColourBand(loaded, bands_[colour[i]], context.c);
    });
    bandOfRow_.resize(static_cast<std::size_t>(height_));
    for (std::size_t b = 0; b < bands_.size(); ++b) {
        const JpegBand& band = bands_[b].data;
        std::fill_n(bandOfRow_.begin() + band.from, band.rows, static_cast<std::uint32_t>(b));
    }
    rows_ = std::make_unique<Rows>(bands_, bandOfRow_, width_);
}

void SheetRaster::PutBack(QImage& picture) const {
    if (form_ == Form::None || picture.size() != Size() ||
        picture.format() != QImage::Format_RGB32)
        return;
    uchar* bits = picture.bits();
    const auto bytesPerLine = static_cast<std::size_t>(picture.bytesPerLine());
    auto line = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(bits + bytesPerLine * static_cast<std::size_t>(y));
    };
    if (form_ == Form::Colour) {
        ForBands<DecompressContext>(bands_.size(), height_, [&](std::size_t b, DecompressContext& context) {
            const Band& band = bands_[b];
            const int from = band.data.from, to = from + band.data.rows;
            const std::vector<std::uint8_t>& bytes = band.data.bytes;
            switch (band.kind) {
                case BandKind::Raw:
                    for (int y = from; y < to; ++y) {
                        const std::uint8_t* in = bytes.data() + stride_ * static_cast<std::size_t>(y - from);
                        std::uint32_t* out = line(y);
                        for (int x = 0; x < width_; ++x, in += 3)
                            out[x] = kOpaque | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
                    }
                    return;
                case BandKind::Jpeg:
                    // Straight into the picture's rows; should the band not decode (memory
                    // short for the decoder), its rows show grey rather than the window stop.
                    if (!DecodeJpegBand(band.data, width_, PixelLayout::Rgb32,
                                        reinterpret_cast<std::uint8_t*>(line(from)), bytesPerLine))
                        for (int y = from; y < to; ++y) std::fill_n(line(y), width_, kOpaque | 0x808080u);
                    return;
                case BandKind::Zstd:
                    break;
            }
            thread_local std::vector<std::uint8_t> coded;
            const std::size_t size = stride_ * static_cast<std::size_t>(to - from);
            coded.resize(size);
            const std::size_t got = ZSTD_decompressDCtx(context.d, coded.data(), size,
                                                        bytes.data(), bytes.size());
            if (ZSTD_isError(got) || got != size) std::fill(coded.begin(), coded.end(), std::uint8_t{0});
            for (int y = from; y < to; ++y) {
                std::uint32_t* out = line(y);
                DecodeRow(coded.data() + stride_ * static_cast<std::size_t>(y - from), width_,
                          [out](int x, std::uint8_t r, std::uint8_t g, std::uint8_t bl) {
                              out[x] = kOpaque | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | bl;
                          });
            }
        });
        return;
    }
    ForRowBands(height_, [&](int from, int to) {
        const std::uint32_t* colours = palette_.data();
        for (int y = from; y < to; ++y) {
            const std::uint8_t* in = data_.data() + stride_ * static_cast<std::size_t>(y);
            std::uint32_t* out = line(y);
            for (int x = 0; x < width_; ++x) out[x] = colours[in[x]];
        }
    });
}

int SheetRaster::Strips() const {
    if (form_ == Form::Colour) return static_cast<int>(bands_.size());
    return (height_ + kStripRows - 1) / kStripRows;
}

int SheetRaster::StripFrom(int strip) const {
    if (form_ == Form::Colour) return bands_[static_cast<std::size_t>(strip)].data.from;
    return strip * kStripRows;
}

int SheetRaster::StripRows(int strip) const {
    if (form_ == Form::Colour) return bands_[static_cast<std::size_t>(strip)].data.rows;
    return std::min(kStripRows, height_ - strip * kStripRows);
}

int SheetRaster::StripOf(int v) const {
    if (form_ == Form::Colour) return static_cast<int>(bandOfRow_[static_cast<std::size_t>(v)]);
    return v / kStripRows;
}

namespace {

// The mean of each square of `factor` x `factor` pixels of a w x h block (the squares at the
// right and lower edges hold what is there), rounded to the nearest.
void Reduce(const std::uint32_t* in, std::size_t inStride, int w, int h, int factor,
            std::uint32_t* out, std::size_t outStride) {
    const int shift = std::countr_zero(static_cast<unsigned>(factor));  // a power of two
    const int ow = (w + factor - 1) / factor, oh = (h + factor - 1) / factor;
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(ow) * 3);
    for (int oy = 0; oy < oh; ++oy) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int y0 = oy * factor, y1 = std::min(h, y0 + factor);
        for (int y = y0; y < y1; ++y) {
            const std::uint32_t* row = in + inStride * static_cast<std::size_t>(y);
            for (int ox = 0; ox < ow; ++ox) {
                const int x0 = ox << shift, x1 = std::min(w, x0 + factor);
                // Red and blue side by side in one word, green in another: the sum of a
                // row of a square (2^kMaxStripLevel pixels at most) fits 16 bits.
                std::uint32_t redBlue = 0, green = 0;
                for (int x = x0; x < x1; ++x) {
                    redBlue += row[x] & 0x00FF00FFu;
                    green += (row[x] >> 8) & 0xFFu;
                }
                std::uint32_t* s = &sums[static_cast<std::size_t>(ox) * 3];
                s[0] += redBlue >> 16;
                s[1] += green;
                s[2] += redBlue & 0xFFFFu;
            }
        }
        std::uint32_t* o = out + outStride * static_cast<std::size_t>(oy);
        for (int ox = 0; ox < ow; ++ox) {
            const auto n = static_cast<std::uint32_t>((std::min(w, ox * factor + factor) - ox * factor) * (y1 - y0));
            const std::uint32_t* s = &sums[static_cast<std::size_t>(ox) * 3];
            o[ox] = kOpaque | ((s[0] + n / 2) / n) << 16 | ((s[1] + n / 2) / n) << 8 | (s[2] + n / 2) / n;
        }
    }
}

}  // namespace

bool SheetRaster::DecodeStrip(int strip, int level, std::uint32_t* out, std::size_t stride) const {
    if (form_ == Form::None || strip < 0 || strip >= Strips() || level < 0 || level > kMaxStripLevel)
        return false;
    const int from = StripFrom(strip), rows = StripRows(strip);
    const std::size_t width = static_cast<std::size_t>(width_);
    if (form_ == Form::Colour && bands_[static_cast<std::size_t>(strip)].kind == BandKind::Jpeg) {
        const Band& band = bands_[static_cast<std::size_t>(strip)];
        if (DecodeJpegBand(band.data, width_, PixelLayout::Rgb32, reinterpret_cast<std::uint8_t*>(out),
                           stride * 4, level))
            return true;
        const int levelRows = LevelSize(from + rows, level) - (from >> level);
        for (int y = 0; y < levelRows; ++y)
            std::fill_n(out + stride * static_cast<std::size_t>(y), LevelSize(width_, level), kOpaque | 0x808080u);
        return false;
    }
    // The piece's own pixels first: straight into `out` at level 0, else into room of the
    // thread's own to be reduced from.
    thread_local std::vector<std::uint32_t> whole;
    std::uint32_t* to = out;
    std::size_t toStride = stride;
    if (level > 0) {
        whole.resize(width * static_cast<std::size_t>(rows));
        to = whole.data();
        toStride = width;
    }
    if (form_ == Form::Colour) {
        thread_local DecompressContext context;
        thread_local std::vector<std::uint8_t> rgb;
        thread_local std::vector<std::uint32_t> scratch;
        if (!context.d) throw std::bad_alloc();
        const Band& band = bands_[static_cast<std::size_t>(strip)];
        rgb.resize(width * 3 * static_cast<std::size_t>(rows));
        DecodeBand(band, width_, rgb.data(), context.d, scratch);
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* in = rgb.data() + width * 3 * static_cast<std::size_t>(y);
            std::uint32_t* o = to + toStride * static_cast<std::size_t>(y);
            for (std::size_t x = 0; x < width; ++x, in += 3)
                o[x] = kOpaque | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
        }
    } else {
        const std::uint32_t* colours = palette_.data();
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* in = data_.data() + stride_ * static_cast<std::size_t>(from + y);
            std::uint32_t* o = to + toStride * static_cast<std::size_t>(y);
            for (std::size_t x = 0; x < width; ++x) o[x] = colours[in[x]];
        }
    }
    if (level > 0) Reduce(to, toStride, width_, rows, 1 << level, out, stride);
    return true;
}

ScanPixels SheetRaster::Scan() const {
    if (form_ == Form::None) return {};
    ScanPixels scan;
    scan.width = width_;
    scan.height = height_;
    if (form_ == Form::Colour) {
        scan.rows = rows_.get();
    } else {
        scan.bytes = data_.data();
        scan.stride = stride_;
        scan.palette = palette_.data();
    }
    return scan;
}

// ---- A sheet built from rows as they are decoded ----

// The rows come in order into a batch of kStripRows rows; each full batch is handed to a
// worker thread, which keeps it in the colour form and reduces it for the overview, while
// the decoder goes on. Until a row shows the sheet to need the colour form (more than 256
// colours), the rows are kept as one byte a pixel, an index into the colours met so far;
// the rows kept so far then go to the colour form batch by batch.
class SheetRaster::Builder::Impl {
public:
    Impl(int width, int height) {
        if (width <= 0 || height <= 0) throw std::invalid_argument("a sheet of no pixels");
        sheet_.width_ = width;
        sheet_.height_ = height;
        w_ = static_cast<std::size_t>(width);
        batch_.resize(w_ * kStripRows);
        overviewWidth_ = static_cast<std::size_t>(LevelSize(width, kMaxStripLevel));
        sheet_.overview_.resize(overviewWidth_ * static_cast<std::size_t>(LevelSize(height, kMaxStripLevel)));
        // Kept in address space only: the pages are touched as rows come, and a colour
        // sheet lets them go after its first rows.
        sheet_.data_.reserve(w_ * static_cast<std::size_t>(height));
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        const int workers = std::clamp(std::min(cores, kMaxThreads) - 1, 1, kMaxThreads);
        try {
            for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // Fewer threads, or none: the work is then done where it is handed on.
        }
    }

    ~Impl() { Stop(); }

    void Add(int y, int n, const std::uint32_t* rows, std::size_t stride) {
        if (y != next_ || n < 0 || y + n > sheet_.height_) throw std::invalid_argument("rows out of order");
        for (int i = 0; i < n; ++i) {
            std::copy_n(rows + stride * static_cast<std::size_t>(i), w_,
                        batch_.data() + w_ * static_cast<std::size_t>(next_ - batchFrom_));
            ++next_;
            if (next_ - batchFrom_ == kStripRows || next_ == sheet_.height_) HandOn();
        }
    }

    SheetRaster Finish() {
        // Rows never given (a decoder that stopped early) are grey.
        if (next_ < sheet_.height_) {
            std::vector<std::uint32_t> grey(w_, kOpaque | 0x808080u);
            while (next_ < sheet_.height_) Add(next_, 1, grey.data(), 0);
        }
        Stop();
        if (failed_) std::rethrow_exception(failed_);
        if (!colour_) {
            sheet_.stride_ = w_;
            sheet_.palette_.assign(256, kOpaque);
            if (grey_) {
                sheet_.form_ = Form::Grey;
                std::array<std::uint8_t, 256> level{};
                for (int k = 0; k < table_.Count(); ++k)
                    level[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(table_.Colour(k));
                for (std::uint32_t g = 0; g < 256; ++g) sheet_.palette_[g] = kOpaque | g * 0x010101u;
                std::uint8_t* data = sheet_.data_.data();
                ForRowBands(sheet_.height_, [&](int from, int to) {
                    for (std::size_t i = w_ * static_cast<std::size_t>(from); i < w_ * static_cast<std::size_t>(to); ++i)
                        data[i] = level[data[i]];
                });
            } else {
                sheet_.form_ = Form::Indexed;
                for (int k = 0; k < table_.Count(); ++k) sheet_.palette_[static_cast<std::size_t>(k)] = table_.Colour(k);
            }
        } else {
            sheet_.form_ = Form::Colour;
            sheet_.bandOfRow_.resize(static_cast<std::size_t>(sheet_.height_));
            for (std::size_t b = 0; b < sheet_.bands_.size(); ++b) {
                const JpegBand& band = sheet_.bands_[b].data;
                std::fill_n(sheet_.bandOfRow_.begin() + band.from, band.rows, static_cast<std::uint32_t>(b));
            }
            sheet_.rows_ = std::make_unique<Rows>(sheet_.bands_, sheet_.bandOfRow_, sheet_.width_);
        }
        return std::move(sheet_);
    }

private:
    struct Job {
        int from = 0;
        int rows = 0;
        std::vector<std::uint32_t> pixels;
        bool colour = false;    // to be kept in the colour form
        bool overview = false;  // to be reduced for the overview
    };

    // The batch is done with here: kept as indices while it can be, then handed to a worker.
    void HandOn() {
        const int rows = next_ - batchFrom_;
        if (!colour_ && !Index(rows)) ToColour();
        Job job;
        job.from = batchFrom_;
        job.rows = rows;
        job.colour = colour_;
        job.overview = true;
        job.pixels = std::move(batch_);
        Submit(std::move(job));
        batch_ = Spare();
        batchFrom_ = next_;
    }

    // The batch's rows as indices of their colours; false, with the rows kept so far
    // unchanged, once more than 256 colours are needed.
    bool Index(int rows) {
        const std::size_t at = w_ * static_cast<std::size_t>(batchFrom_);
        sheet_.data_.resize(at + w_ * static_cast<std::size_t>(rows));
        std::uint8_t* out = sheet_.data_.data() + at;
        const std::uint32_t* in = batch_.data();
        for (std::size_t i = 0, n = w_ * static_cast<std::size_t>(rows); i < n; ++i) {
            const std::uint32_t c = in[i] | kOpaque;
            if (c != last_ || !haveLast_) {
                if (!table_.Add(c)) {
                    sheet_.data_.resize(at);
                    return false;
                }
                if (grey_ && (((c >> 16) & 0xFF) != (c & 0xFF) || ((c >> 8) & 0xFF) != (c & 0xFF))) grey_ = false;
                last_ = c;
                lastIndex_ = table_.IndexOf(c);
                haveLast_ = true;
            }
            out[i] = lastIndex_;
        }
        return true;
    }

    // The rows kept as indices go to the colour form, a batch at a time.
    void ToColour() {
        colour_ = true;
        sheet_.stride_ = w_ * 3;
        sheet_.bands_.resize(static_cast<std::size_t>((sheet_.height_ + kBandRows - 1) / kBandRows));
        for (int from = 0; from < batchFrom_; from += kStripRows) {
            Job job;
            job.from = from;
            job.rows = std::min(kStripRows, batchFrom_ - from);
            job.colour = true;
            job.pixels.resize(w_ * static_cast<std::size_t>(job.rows));
            const std::uint8_t* in = sheet_.data_.data() + w_ * static_cast<std::size_t>(from);
            for (std::size_t i = 0; i < job.pixels.size(); ++i) job.pixels[i] = table_.Colour(in[i]);
            Submit(std::move(job));
        }
        std::vector<std::uint8_t>().swap(sheet_.data_);
    }

    // A batch's room: one a worker has done with, or new.
    std::vector<std::uint32_t> Spare() {
        {
            std::lock_guard lock(mutex_);
            if (!spare_.empty()) {
                std::vector<std::uint32_t> room = std::move(spare_.back());
                spare_.pop_back();
                return room;
            }
        }
        return std::vector<std::uint32_t>(w_ * kStripRows);
    }

    void Do(Job& job) {
        if (job.overview) {
            const std::size_t first = static_cast<std::size_t>(job.from >> kMaxStripLevel);
            Reduce(job.pixels.data(), w_, sheet_.width_, job.rows, 1 << kMaxStripLevel,
                   sheet_.overview_.data() + overviewWidth_ * first, overviewWidth_);
        }
        if (job.colour) {
            thread_local CompressContext context;
            if (!context.c) throw std::bad_alloc();
            for (int y = job.from; y < job.from + job.rows; y += kBandRows) {
                Band& band = sheet_.bands_[static_cast<std::size_t>(y / kBandRows)];
                band.data.from = y;
                band.data.rows = std::min(kBandRows, job.from + job.rows - y);
                sheet_.StoreColourBand(
                    [&](int row) { return job.pixels.data() + w_ * static_cast<std::size_t>(row - job.from); },
                    band, context.c);
            }
        }
    }

    void Submit(Job job) {
        if (workers_.empty()) {
            Do(job);
            return;
        }
        std::unique_lock lock(mutex_);
        // A few batches wait at the most: the decoder waits for the workers rather than the
        // rows pile up in 32 bits.
        roomy_.wait(lock, [&] { return queue_.size() < 2 * workers_.size() || failed_; });
        if (failed_) std::rethrow_exception(failed_);
        queue_.push_back(std::move(job));
        ready_.notify_one();
    }

    void Work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return !queue_.empty() || stopping_; });
                if (queue_.empty()) return;
                job = std::move(queue_.front());
                queue_.pop_front();
                roomy_.notify_one();
            }
            try {
                Do(job);
                if (job.pixels.size() == w_ * kStripRows) {
                    std::lock_guard lock(mutex_);
                    spare_.push_back(std::move(job.pixels));
                }
            } catch (...) {
                std::lock_guard lock(mutex_);
                if (!failed_) failed_ = std::current_exception();
                roomy_.notify_all();
            }
        }
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        workers_.clear();  // joins, after the queue is worked off
    }

    SheetRaster sheet_;
    std::size_t w_ = 0;
    std::size_t overviewWidth_ = 0;
    int next_ = 0;       // the next row to come
    int batchFrom_ = 0;  // the first row of the batch
    std::vector<std::uint32_t> batch_;
    bool colour_ = false;
    bool grey_ = true;
    ColourTable table_;
    std::uint32_t last_ = 0;
    std::uint8_t lastIndex_ = 0;
    bool haveLast_ = false;

    std::mutex mutex_;
    std::condition_variable ready_, roomy_;
    std::deque<Job> queue_;
    std::vector<std::vector<std::uint32_t>> spare_;  // batches' room to be used again
    bool stopping_ = false;
    std::exception_ptr failed_;
    std::vector<std::jthread> workers_;
};

SheetRaster::Builder::Builder(int width, int height) : impl_(std::make_unique<Impl>(width, height)) {}
SheetRaster::Builder::~Builder() = default;
void SheetRaster::Builder::Add(int y, int n, const std::uint32_t* rows, std::size_t stride) {
    impl_->Add(y, n, rows, stride);
}
SheetRaster SheetRaster::Builder::Finish() { return impl_->Finish(); }

const std::uint32_t* SheetRaster::Overview() const { return overview_.empty() ? nullptr : overview_.data(); }

}  // namespace travik
