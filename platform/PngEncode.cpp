// Each piece of rows is deflated as a raw stream ending in a sync flush (so on a byte
// boundary and not marked last), except the last piece, which finishes the stream; the
// pieces one after another are one deflate stream, and the zlib checksum of the whole is
// combined from the pieces' own. A piece starts without the previous one's window, which
// costs a few hundred bytes a piece at most.
#include "platform/PngEncode.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "platform/Error.h"
#include "platform/Parallel.h"

namespace travik {

namespace {

// Filtered bytes per piece: large enough that the lost window hardly shows in the size,
// small enough that a screen-sized picture gives every core a share.
constexpr std::size_t kPieceBytes = 256 * 1024;

void PutBe32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

void PutChunk(std::string& out, const char type[4], const char* data, std::size_t size) {
    PutBe32(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.append(type, 4);
    out.append(data, size);
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + start), 4);
    // crc32 takes a 32-bit length: feed a large chunk in parts.
    for (std::size_t done = 0; done < size;) {
        const std::size_t part = std::min<std::size_t>(size - done, 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data + done), static_cast<uInt>(part));
        done += part;
    }
    PutBe32(out, static_cast<std::uint32_t>(crc));
}

// Row y as R, G, B bytes.
void RgbRow(const PngRgbPicture& p, int y, std::uint8_t* rgb) {
    const std::uint8_t* src = p.Bits + static_cast<std::ptrdiff_t>(y) * p.BytesPerLine;
    for (int x = 0; x < p.Width; ++x) {
        std::uint32_t v;
        std::memcpy(&v, src + 4 * static_cast<std::ptrdiff_t>(x), 4);
        rgb[3 * x] = static_cast<std::uint8_t>(v >> 16);
        rgb[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        rgb[3 * x + 2] = static_cast<std::uint8_t>(v);
    }
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Writes the filter type and the filtered row to `out` (1 + n bytes): the filter of the
// five whose bytes, taken as signed, have the least sum of magnitudes, or none at all
// when `choose` is false.
void FilterRow(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, bool choose,
               std::uint8_t* out, std::array<std::vector<std::uint8_t>, 5>& trial) {
    if (!choose) {
        out[0] = 0;
        std::memcpy(out + 1, row, n);
        return;
    }
    constexpr std::size_t bpp = 3;
    for (auto& t : trial) t.resize(n);
    std::array<unsigned long, 5> cost{};
    for (std::size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
        const std::uint8_t v[5] = {row[i], static_cast<std::uint8_t>(row[i] - a),
                                   static_cast<std::uint8_t>(row[i] - b),
                                   static_cast<std::uint8_t>(row[i] - ((a + b) >> 1)),
                                   static_cast<std::uint8_t>(row[i] - Paeth(a, b, c))};
        for (int f = 0; f < 5; ++f) {
            trial[f][i] = v[f];
            cost[f] += v[f] < 128 ? v[f] : 256 - v[f];
        }
    }
    const int best = static_cast<int>(std::min_element(cost.begin(), cost.end()) - cost.begin());
    out[0] = static_cast<std::uint8_t>(best);
    std::memcpy(out + 1, trial[best].data(), n);
}

struct Piece {
    std::string deflated;
    uLong adler = 1;
    std::size_t rawBytes = 0;
    bool failed = false;
};

void DeflatePiece(const PngRgbPicture& p, int level, int first, int last, bool final, Piece& piece) {
    const std::size_t n = 3 * static_cast<std::size_t>(p.Width);
    std::vector<std::uint8_t> raw((n + 1) * static_cast<std::size_t>(last - first));
    std::vector<std::uint8_t> row(n), prev(n, 0);
    std::array<std::vector<std::uint8_t>, 5> trial;
    if (first > 0) RgbRow(p, first - 1, prev.data());
    for (int y = first; y < last; ++y) {
        RgbRow(p, y, row.data());
        FilterRow(row.data(), prev.data(), n, level > 0,
                  raw.data() + (n + 1) * static_cast<std::size_t>(y - first), trial);
        row.swap(prev);
    }
    piece.rawBytes = raw.size();
    piece.adler = adler32(1L, raw.data(), static_cast<uInt>(raw.size()));

    z_stream s{};
    if (deflateInit2(&s, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        piece.failed = true;
        return;
    }
    piece.deflated.resize(deflateBound(&s, static_cast<uLong>(raw.size())) + 64);
    s.next_in = raw.data();
    s.avail_in = static_cast<uInt>(raw.size());
    const int flush = final ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        s.next_out = reinterpret_cast<Bytef*>(piece.deflated.data()) + s.total_out;
        s.avail_out = static_cast<uInt>(piece.deflated.size() - s.total_out);
        const int rc = deflate(&s, flush);
        if (rc == Z_STREAM_END || (!final && rc == Z_OK && s.avail_out > 0)) break;
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            piece.failed = true;
            break;
        }
        piece.deflated.resize(piece.deflated.size() * 2);
    }
    piece.deflated.resize(s.total_out);
    deflateEnd(&s);
}

}  // namespace

std::string EncodePng(const PngRgbPicture& p, int level, int threads) {
    if (p.Width < 1 || p.Height < 1 || !p.Bits)
        throw TravikError("PNG: пустое изображение");
    if (level < 0 || level > 9) throw TravikError("PNG: степень сжатия вне 0-9");
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(p.Width) + 1;
    // A piece's filtered bytes go through zlib's 32-bit lengths.
    if (rowBytes > kPieceBytes * 64) throw TravikError("PNG: изображение слишком широкое");
    const int rowsPerPiece = static_cast<int>(std::max<std::size_t>(1, kPieceBytes / rowBytes));
    const int pieces = (p.Height + rowsPerPiece - 1) / rowsPerPiece;
    std::vector<Piece> parts(static_cast<std::size_t>(pieces));

    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, pieces);
    std::atomic<int> next{0};
    RunAtOnce(threads, [&](int) {
        for (int i; (i = next.fetch_add(1)) < pieces;) {
            const int first = i * rowsPerPiece, last = std::min(p.Height, first + rowsPerPiece);
            DeflatePiece(p, level, first, last, i == pieces - 1, parts[static_cast<std::size_t>(i)]);
        }
    });

    // The zlib stream: header (its level hint as zlib's own), the pieces, the checksum.
    static constexpr std::uint8_t kFlags[4] = {0x01, 0x5E, 0x9C, 0xDA};
    const int hint = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    std::string z = {static_cast<char>(0x78), static_cast<char>(kFlags[hint])};
    uLong adler = 1;
    std::size_t total = 2 + 4;
    for (const Piece& piece : parts) total += piece.deflated.size();
    z.reserve(total);
    for (const Piece& piece : parts) {
        if (piece.failed) throw TravikError("PNG: ошибка сжатия zlib");
        z += piece.deflated;
        adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.rawBytes));
    }
    PutBe32(z, static_cast<std::uint32_t>(adler));

    std::string out("\x89PNG\r\n\x1a\n", 8);
    out.reserve(total + total / 100000 * 12 + 64);
    std::string ihdr;
    PutBe32(ihdr, static_cast<std::uint32_t>(p.Width));
    PutBe32(ihdr, static_cast<std::uint32_t>(p.Height));
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filters, no interlace
    PutChunk(out, "IHDR", ihdr.data(), ihdr.size());
    // IDAT chunks of 1 MiB, as PNG readers with small buffers prefer moderate chunks.
    constexpr std::size_t kIdat = 1u << 20;
    for (std::size_t at = 0; at < z.size(); at += kIdat)
        PutChunk(out, "IDAT", z.data() + at, std::min(kIdat, z.size() - at));
    PutChunk(out, "IEND", "", 0);
    return out;
}

}  // namespace travik
