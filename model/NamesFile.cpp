// Reading and writing the ".nzm" names file.
#include "model/NamesFile.h"

#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {

// Turns a map's names into bytes and back, one record after another with no header or count, so
// reading goes on until the bytes run out. The record writer and reader mirror each other field
// for field and must change together; the whole-file functions loop over them. Writing encodes the
// full list in memory before the file is replaced, and reading loads the whole file before the old
// list is emptied.
constexpr int kTextL = 256;
// The font name field: L at most 20 in the file (19 characters after the length byte).
// Reading accepts up to the 25 characters a font name can have.
constexpr int kStoredFontChars = 19;
constexpr int kFontNameMaxChars = 25;
// L counts the length byte as well, so 25 characters need 26.
constexpr int kFontNameReadL = kFontNameMaxChars + 1;
constexpr size_t kPointSize = 16;

void WriteFontName(BinaryWriter& w, const std::string& fontName, const std::string& target) {
    auto win = toCp1251(fontName);
    std::string where = target.empty() ? std::string() : target + ": ";
    if (!win) throw TravikError(where + "имя шрифта содержит символы вне кодировки Windows-1251");
    // Measured after conversion, where one character is one byte; the limit also keeps the size
    // within the length byte.
    if (static_cast<int>(win->size()) > kFontNameMaxChars)
        throw TravikError(where + "имя шрифта длиннее " + std::to_string(kFontNameMaxChars) +
                          " символов");
    // A 22-character name gives stored = 19: L goes out as 20 and the length byte as 22, then 19
    // characters follow. A 5-character name gives 6, 5 and all 5 characters.
    size_t stored = std::min<size_t>(win->size(), kStoredFontChars);
    w.int32(static_cast<std::int32_t>(stored + 1));
    w.uint8(static_cast<std::uint8_t>(win->size()));
    w.bytes(std::string_view(*win).substr(0, stored));
}

}  // namespace

void WriteNameRecord(BinaryWriter& w, const TNazv& n, const std::string& target) {
    w.countedString(n.OldName, kTextL, "OldName");
    w.countedString(n.NewName, kTextL, "NewName");
    w.int32(static_cast<std::int32_t>(n.Points.size()));
    for (const TXY& p : n.Points) {
        w.float64(p.X);
        w.float64(p.Y);
    }
    WriteFontName(w, n.FontName, target);
    w.uint8(n.FontBold);
    w.uint8(n.FontItalic);
    w.int32(static_cast<std::int32_t>(n.FontColor));
    w.uint8(n.FontSize);
    w.int32(n.NameLayer);
    w.int32(n.Reserved);
    w.uint8(n.ReservedFlag);
}

void ReadNameRecord(BinaryReader& r, TNazv& n) {
    n.OldName = r.countedString(kTextL, "OldName");
    n.NewName = r.countedString(kTextL, "NewName");
    std::int32_t count = r.int32();
    if (count < 0) r.fail("отрицательное число точек " + std::to_string(count));
    // Rejects a damaged count before resize allocates for it, and dividing avoids an overflowing
    // product: with 40 bytes left, 2 points pass and 3 fail.
    if (static_cast<size_t>(count) > r.remaining() / kPointSize)
        r.fail("число точек " + std::to_string(count) + " не помещается в остаток файла");
    n.Points.resize(static_cast<size_t>(count));
    for (TXY& p : n.Points) {
        p.X = r.finite64("X");
        p.Y = r.finite64("Y");
    }
    n.FontName = r.countedString(kFontNameReadL, "FontName");
    n.FontBold = r.uint8();
    n.FontItalic = r.uint8();
    n.FontColor = static_cast<TColor>(r.int32());
    n.FontSize = r.uint8();
    n.NameLayer = r.int32();
    n.Reserved = r.int32();
    n.ReservedFlag = r.uint8();
}

Bytes EncodeNamesFile(const NameListT& names, const std::string& target) {
    BinaryWriter w(target);
    for (const auto& np : names) WriteNameRecord(w, *np, target);
    return std::move(w.data());
}

void DecodeNamesFile(const std::uint8_t* data, size_t size, const std::string& source,
                     NameListT& names) {
    BinaryReader r(data, size, source);
    while (!r.atEnd()) {
        auto n = std::make_unique<TNazv>();
        ReadNameRecord(r, *n);
        // Appended only once complete, so a record that throws midway is freed by its unique_ptr
        // and never reaches the list.
        names.push_back(std::move(n));
    }
}

void WriteNamesFile(const MapState& map, const std::string& path) {
    Bytes bytes = EncodeNamesFile(map.NameList, path);
    ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void ReadNamesFile(MapState& map, const std::string& path) {
    if (!FileExists(path)) return;
    GuardMemory(path, [&] {
        Bytes bytes = ReadWholeFile(path);
        map.NameList.clear();
        map.CurrentName = nullptr;
        DecodeNamesFile(bytes.data(), bytes.size(), path, map.NameList);
    });
}

}  // namespace travik
