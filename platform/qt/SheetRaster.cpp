#include "platform/qt/SheetRaster.h"

#include <algorithm>
#include <array>
#include <functional>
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

}  // namespace

SheetRaster::SheetRaster(const QImage& given) {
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
    }
    data_.resize(stride_ * static_cast<std::size_t>(height_));

    ForRowBands(height_, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const std::uint32_t* row = Row(loaded, y);
            std::uint8_t* out = data_.data() + stride_ * static_cast<std::size_t>(y);
            if (form_ == Form::Grey) {
                for (int x = 0; x < width_; ++x) out[x] = static_cast<std::uint8_t>(row[x]);
            } else if (form_ == Form::Indexed) {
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
            } else {
                for (int x = 0; x < width_; ++x, out += 3) {
                    out[0] = static_cast<std::uint8_t>(row[x] >> 16);
                    out[1] = static_cast<std::uint8_t>(row[x] >> 8);
                    out[2] = static_cast<std::uint8_t>(row[x]);
                }
            }
        }
    });
}

void SheetRaster::PutBack(QImage& picture) const {
    if (form_ == Form::None || picture.size() != Size() ||
        picture.format() != QImage::Format_RGB32)
        return;
    uchar* bits = picture.bits();
    const auto bytesPerLine = static_cast<std::size_t>(picture.bytesPerLine());
    ForRowBands(height_, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            auto* out = reinterpret_cast<std::uint32_t*>(bits + bytesPerLine * static_cast<std::size_t>(y));
            const std::uint8_t* in = data_.data() + stride_ * static_cast<std::size_t>(y);
            if (form_ == Form::Colour) {
                for (int x = 0; x < width_; ++x, in += 3)
                    out[x] = kOpaque | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
            } else {
                const std::uint32_t* colours = palette_.data();
                for (int x = 0; x < width_; ++x) out[x] = colours[in[x]];
            }
        }
    });
}

ScanPixels SheetRaster::Scan() const {
    if (form_ == Form::None) return {};
    ScanPixels scan;
    scan.bytes = data_.data();
    scan.stride = stride_;
    scan.width = width_;
    scan.height = height_;
    scan.palette = form_ == Form::Colour ? nullptr : palette_.data();
    return scan;
}

}  // namespace travik
