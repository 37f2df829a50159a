// Reading and writing the ".bim" map file.
#include "model/MapFile.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cmath>
#include <cstring>

#include "model/Objects.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {

// String limits of the record: L counts the length byte, so 256 holds 255 characters.
constexpr int kTextL = 256;
constexpr int kFontNameL = 26;
constexpr size_t kHeaderSize = 8;
// The smallest possible characteristic record: kind, two empty strings, placement, four
// doubles, bold, italic, colour, size.
constexpr size_t kMinCharsRecord = 1 + 5 + 1 + 32 + 5 + 1 + 1 + 4 + 1;
constexpr size_t kVertexSize = 16;
// An object record without its texts, characteristics and vertices.
constexpr size_t kFixedObjectPart = 12 + 1 + 4 + 1 + 4 + 5 + 24 + 1 + 16 + 5 + 4;
constexpr bool kLittleEndianHost = std::endian::native == std::endian::little;
static_assert(sizeof(TXY) == kVertexSize);

// Most texts of a map are empty; they skip the code page conversion.
void WriteText(BinaryWriter& w, const std::string& text, int maxL, const char* field) {
    if (text.empty()) {
        w.int32(1);
        w.uint8(0);
    } else {
        w.countedString(text, maxL, field);
    }
}

std::string ReadText(BinaryReader& r, const std::uint8_t* data, int maxL, const char* field) {
    if (r.remaining() >= 5) {
        const std::uint8_t* p = data + r.position();
        if (p[0] == 1 && p[1] == 0 && p[2] == 0 && p[3] == 0) {
            r.skip(5);  // L = 1: the length byte only, whatever it says
            return {};
        }
    }
    return r.countedString(maxL, field);
}

void WriteChars(BinaryWriter& w, const TChars& c) {
    w.uint8(c.CharKind);
    w.countedString(c.CharText, kTextL, "CharText");
    w.uint8(c.Placement);
    w.float64(c.X1);
    w.float64(c.Y1);
    w.float64(c.X2);
    w.float64(c.Y2);
    w.countedString(c.FontName, kFontNameL, "FontName");
    w.uint8(c.FontBold ? 1 : 0);
    w.uint8(c.FontItalic ? 1 : 0);
    w.int32(static_cast<std::int32_t>(c.FontColor));
    w.uint8(c.FontSize);
}

void WriteVertices(BinaryWriter& w, const std::vector<TXY>& v) {
    w.int32(static_cast<std::int32_t>(v.size()));
    if constexpr (kLittleEndianHost) {
        // TXY is two doubles with no padding: the in-memory form is the file form.
        w.bytes(std::string_view(reinterpret_cast<const char*>(v.data()), v.size() * kVertexSize));
    } else {
        for (const TXY& p : v) {
            w.float64(p.X);
            w.float64(p.Y);
        }
    }
}

void WriteObject(BinaryWriter& w, const TObj& o, const std::string& target) {
    w.int32(o.Number);
    w.int32(o.StartNode);
    w.int32(o.EndNode);
    w.uint8(o.Kind);
    w.int32(o.SemCode);
    w.uint8(o.Figure);
    w.int32(o.Layer);
    WriteText(w, o.Text, kTextL, "Text");
    w.int32(static_cast<std::int32_t>(o.PenColor));
    w.int32(o.PenStyle);
    w.int32(o.PenWidth);
    w.int32(o.BrushStyle);
    w.int32(static_cast<std::int32_t>(o.BrushColor));
    w.int32(o.Reserved);
    if (o.CharsCount() > kMaxCharsPerObject)
        throw TravikError(target + ": у объекта " + std::to_string(o.Number) + " больше " +
                          std::to_string(kMaxCharsPerObject) + " характеристик");
    w.uint8(static_cast<std::uint8_t>(o.Chars.size()));
    for (const TChars& c : o.Chars) WriteChars(w, c);
    w.float64(o.Width);
    w.float64(o.Elevation);
    WriteText(w, o.ExtraText, kTextL, "ExtraText");
    WriteVertices(w, o.Vertices);
}

TChars ReadChars(BinaryReader& r) {
    TChars c;
    c.CharKind = r.uint8();
    c.CharText = r.countedString(kTextL, "CharText");
    c.Placement = r.uint8();
    c.X1 = r.finite64("X1");
    c.Y1 = r.finite64("Y1");
    c.X2 = r.finite64("X2");
    c.Y2 = r.finite64("Y2");
    c.FontName = r.countedString(kFontNameL, "FontName");
    c.FontBold = r.uint8() != 0;
    c.FontItalic = r.uint8() != 0;
    c.FontColor = static_cast<TColor>(r.int32());
    c.FontSize = r.uint8();
    return c;
}

void ReadVertices(BinaryReader& r, const std::uint8_t* data, std::vector<TXY>& out) {
    std::int32_t n = r.int32();
    if (n < 0) r.fail("отрицательное число вершин " + std::to_string(n));
    if (static_cast<size_t>(n) > r.remaining() / kVertexSize)
        r.fail("число вершин " + std::to_string(n) + " не помещается в остаток файла");
    out.resize(static_cast<size_t>(n));
    if (out.empty()) return;
    if constexpr (kLittleEndianHost) {
        std::memcpy(out.data(), data + r.position(), out.size() * kVertexSize);
        // A vertex that is not a finite number would send every sign along it off to no end.
        for (size_t i = 0; i < out.size(); ++i)
            if (!std::isfinite(out[i].X) || !std::isfinite(out[i].Y)) {
                r.skip(i * kVertexSize);
                r.finite64("X");
                r.finite64("Y");
            }
        r.skip(out.size() * kVertexSize);
    } else {
        for (TXY& p : out) {
            p.X = r.finite64("X");
            p.Y = r.finite64("Y");
        }
    }
}

void ReadObject(BinaryReader& r, const std::uint8_t* data, TObj& o) {
    o.Number = r.int32();
    o.StartNode = r.int32();
    o.EndNode = r.int32();
    o.Kind = r.uint8();
    o.SemCode = r.int32();
    o.Figure = r.uint8();
    o.Layer = r.int32();
    o.Text = ReadText(r, data, kTextL, "Text");
    o.PenColor = static_cast<TColor>(r.int32());
    o.PenStyle = static_cast<std::uint8_t>(r.int32());
    o.PenWidth = r.int32();
    o.BrushStyle = static_cast<std::uint8_t>(r.int32());
    o.BrushColor = static_cast<TColor>(r.int32());
    o.Reserved = r.int32();
    std::uint8_t c = r.uint8();
    if (c * kMinCharsRecord > r.remaining())
        r.fail("число характеристик " + std::to_string(c) + " не помещается в остаток файла");
    o.Chars.reserve(c);
    for (int i = 0; i < c; ++i) o.Chars.push_back(ReadChars(r));
    o.Width = r.float64();
    o.Elevation = r.float64();
    o.ExtraText = ReadText(r, data, kTextL, "ExtraText");
    ReadVertices(r, data, o.Vertices);
}

}  // namespace

void WriteObjectRecord(BinaryWriter& w, const TObj& obj, const std::string& target) {
    WriteObject(w, obj, target);
}

void ReadObjectRecord(BinaryReader& r, const std::uint8_t* data, TObj& obj) {
    ReadObject(r, data, obj);
}

Bytes EncodeMapFile(const MapState& map, const std::string& target,
                    const std::function<void(int)>& progress) {
    BinaryWriter w(target);
    size_t estimate = kHeaderSize;
    // An upper bound of the size (UTF-8 is never shorter than cp1251), so that the buffer
    // is allocated once.
    for (const auto& o : map.ObjectList) {
        estimate += kFixedObjectPart + o->Text.size() + o->ExtraText.size() +
                    o->Vertices.size() * kVertexSize;
        for (const TChars& c : o->Chars)
            estimate += kMinCharsRecord + c.CharText.size() + c.FontName.size();
    }
    w.data().reserve(estimate);
    w.int32(map.ObjectCounter);
    w.int32(map.NodeCount);
    const size_t total = map.ObjectList.size();
    int last = -1;
    for (size_t i = 0; i < total; ++i) {
        if (progress) {
            int percent = static_cast<int>((i + 1) * 100 / total);
            if (percent != last) progress(last = percent);
        }
        const TObj& o = *map.ObjectList[i];
        if (o.Vertices.empty()) continue;
        WriteObject(w, o, target);
    }
    return std::move(w.data());
}

namespace {

// The bytes of a map file a window at a time: the whole file already in memory, or a file
// read in chunks, so that opening a large map never holds all of its bytes besides the
// objects made of them. Records run on from one chunk into the next; a record that does
// not fit what the window holds is read again once the window holds more.
class RecordWindow {
public:
    virtual ~RecordWindow() = default;
    const std::uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    size_t base() const { return base_; }  // the file offset of data()[0]
    // Whether the window reaches the end of the file: a record it cuts short is damaged.
    bool complete() const { return complete_; }
    // Drops the bytes before `keepFrom` and takes in more, at least doubling what is kept.
    virtual void More(size_t keepFrom) = 0;

protected:
    const std::uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t base_ = 0;
    bool complete_ = true;
};

class WholeBuffer : public RecordWindow {
public:
    WholeBuffer(const std::uint8_t* data, size_t size) { data_ = data, size_ = size; }
    void More(size_t) override {}
};

// 4 MiB at a time: large enough that the few records cut at a chunk's end cost nothing
// to read again, small beside any map worth reading in chunks.
constexpr size_t kChunk = size_t{4} << 20;

class FileChunks : public RecordWindow {
public:
    FileChunks(std::FILE* file, std::string path, size_t chunk)
        : file_(file), path_(std::move(path)), chunk_(chunk) {
        complete_ = false;
        Fill(0, chunk_);
    }
    ~FileChunks() override { std::fclose(file_); }
    FileChunks(const FileChunks&) = delete;
    FileChunks& operator=(const FileChunks&) = delete;

    void More(size_t keepFrom) override {
        if (complete_) return;
        const size_t kept = size_ - keepFrom;
        std::memmove(buffer_.data(), buffer_.data() + keepFrom, kept);
        base_ += keepFrom;
        Fill(kept, std::max(chunk_, 2 * kept));
    }

private:
    // Keeps the first `kept` bytes and reads until the window holds `want` or the file ends.
    void Fill(size_t kept, size_t want) {
        if (buffer_.size() < want) buffer_.resize(want);
        size_t have = kept;
        while (have < want) {
            const size_t got = std::fread(buffer_.data() + have, 1, want - have, file_);
            have += got;
            if (got == 0) {
                if (std::ferror(file_)) throw TravikError("Ошибка чтения файла " + path_);
                complete_ = true;
                break;
            }
        }
        data_ = buffer_.data();
        size_ = have;
    }

    std::FILE* file_;
    std::string path_;
    size_t chunk_;
    Bytes buffer_;
};

void DecodeRecords(RecordWindow& in, const std::string& source, MapState& map,
                   const MapReadHooks& hooks) {
    while (in.size() < kHeaderSize && !in.complete()) in.More(0);
    BinaryReader header(in.data(), in.size(), source);
    std::int32_t counter = header.int32();
    std::int32_t nodes = header.int32();
    map.ObjectCounter = counter;
    map.NodeCount = nodes;
    // The header's counter tells how many objects to expect; it is only a guess (objects
    // without vertices are not stored), so the percentage is capped.
    const long long expected = static_cast<long long>(counter) + 1;
    int last = -1;
    long long read = 0;
    size_t pos = kHeaderSize;
    for (;;) {
        if (pos == in.size()) {
            if (in.complete()) break;
            in.More(pos);
            pos = 0;
            continue;
        }
        auto obj = std::make_unique<TObj>();
        const std::uint8_t* at = in.data() + pos;
        BinaryReader r(at, in.size() - pos, source, in.base() + pos);
        try {
            ReadObject(r, at, *obj);
        } catch (const TravikError&) {
            if (in.complete()) throw;
            in.More(pos);  // the record may run on past the window
            pos = 0;
            continue;
        }
        pos += r.position();
        map.ObjectList.push_back(std::move(obj));
        ++read;
        if (hooks.ObjectRead) hooks.ObjectRead(*map.ObjectList.back());
        if (hooks.Progress) {
            int percent =
                expected > 0 ? static_cast<int>(std::min(100LL, read * 100 / expected)) : 100;
            if (percent != last) hooks.Progress(last = percent);
        }
    }
}

}  // namespace

void DecodeMapFile(const std::uint8_t* data, size_t size, const std::string& source, MapState& map,
                   const MapReadHooks& hooks) {
    WholeBuffer whole(data, size);
    DecodeRecords(whole, source, map, hooks);
}

void WriteMapFile(const MapState& map, const std::string& path,
                  const std::function<void(int)>& progress) {
    Bytes bytes = EncodeMapFile(map, path, progress);
    ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void ReadMapFile(MapState& map, const std::string& path, const MapReadHooks& hooks) {
    ReadMapFileInChunks(map, path, kChunk, hooks);
}

void ReadMapFileInChunks(MapState& map, const std::string& path, size_t chunkBytes,
                         const MapReadHooks& hooks) {
    if (!FileExists(path)) throw TravikError("Файл " + path + " не существует");
    GuardMemory(path, [&] {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) throw TravikError("Не удается открыть файл " + path);
        FileChunks chunks(file, path, std::max<size_t>(chunkBytes, 1));  // reads the first chunk
        ClearObjectList(map);
        DecodeRecords(chunks, path, map, hooks);
    });
}

}  // namespace travik
