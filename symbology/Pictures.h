// Sign pictures of point objects (.ris): headerless 1812-byte records, each the pixels of
// one 15 x 15 picture in one colour, looked up by semantic code through PictureIndex.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/Obj.h"
#include "platform/BinaryIO.h"

namespace travik {

inline constexpr std::size_t kPictureRecordSize = 1812;
inline constexpr int kPictureMaxPixels = 225;          // 15 x 15 cells
inline constexpr std::size_t kPictureIndexSize = 900;  // records past these are never drawn
// Offsets are the editor's grid column and row (1..15) minus 5; (3, 3) is the anchor cell
// that falls on the object's point.
inline constexpr int kPictureMinOffset = -4;
inline constexpr int kPictureMaxOffset = 10;
inline constexpr int kPictureAnchor = 3;

struct PictureRecord {
    std::int32_t Code = 0;
    std::uint8_t Count = 0;                           // pixels used, 0..225
    TColor Color = 0;                                 // every pixel's colour, 0x00BBGGRR
    std::array<std::int32_t, kPictureMaxPixels> X{};  // column offsets, k < Count
    std::array<std::int32_t, kPictureMaxPixels> Y{};  // row offsets, k < Count

    bool operator==(const PictureRecord&) const = default;
};

// Entry i: the code of record i and i itself, for the first min(records, 900) records.
struct PictureIndexEntry {
    std::int32_t Code = 0;
    std::int32_t Record = 0;
};
using PictureIndex = std::vector<PictureIndexEntry>;

// Decodes a whole pictures file. Throws TravikError naming `source` and the record when the
// size is not a whole number of records, a pixel count exceeds 225 or a used pixel lies
// outside the 15 x 15 grid. Padding and entries past the count are ignored.
std::vector<PictureRecord> ReadPictureRecords(const Bytes& bytes, const std::string& source);

// The whole records of a file that are sound, each with its position in the file (0-based),
// and what was left out: damaged records and the bytes past the last whole record.
struct SoundPictureRecords {
    std::vector<PictureRecord> Records;
    std::vector<std::size_t> Positions;
    std::size_t Damaged = 0;
    std::size_t FirstDamaged = 0;  // position of the first damaged record
    std::size_t TrailingBytes = 0;

    // One message naming `source` and the counts; empty when nothing was left out.
    std::string Warning(const std::string& source) const;
};
SoundPictureRecords ReadSoundPictureRecords(const Bytes& bytes, const std::string& source);

// Reads record `recordNo` (0-based) of a pictures file's bytes, with the same checks.
PictureRecord ReadPictureRecord(const Bytes& bytes, std::size_t recordNo,
                                const std::string& source);

// The file bytes of the records (padding and unused entries written as zeros). Throws
// TravikError when a record's count exceeds 225.
Bytes WritePictureRecords(const std::vector<PictureRecord>& records);

// Writes the records through ReplaceFile (the old file is kept as .bak).
void WritePicturesFile(const std::string& path, const std::vector<PictureRecord>& records,
                       bool keepBackup = true);

// The index of a pictures file: reads it whole. Throws TravikError naming the path.
PictureIndex LoadPictureIndex(const std::string& path);

// The index of records already read.
PictureIndex BuildPictureIndex(const std::vector<PictureRecord>& records);

// The record number of a code: the first index entry with that code.
std::optional<std::int32_t> FindPicture(const PictureIndex& index, std::int32_t code);

// A pictures file held in memory: read once and searched for every drawn point, and read
// again only when the file on disk has changed (its size or modification time), since the
// classifier editor rewrites it while the program runs.
class PictureFile {
public:
    PictureFile() = default;
    // Loads `path`; throws TravikError naming it when it cannot be read or is malformed.
    explicit PictureFile(const std::string& path) { Load(path); }

    // Reads `path`: every whole, sound record, each at its place in the file; damaged
    // records and a trailing part of a record are skipped and told by Warning(). When the
    // file cannot be read at all (or not in the memory left), throws naming it and keeps
    // what was loaded before.
    void Load(const std::string& path);

    // What the last Load or Refresh skipped, naming the file; empty when nothing.
    const std::string& Warning() const { return warning_; }

    // Reads the file again when its size or modification time differ from the loaded
    // copy; returns true when it did. Throws (keeping the loaded copy) when the changed
    // file cannot be read or is malformed.
    bool Refresh();

    // Forgets everything: no picture is found.
    void Clear();

    const std::string& Path() const { return path_; }
    const PictureIndex& Index() const { return index_; }
    const std::vector<PictureRecord>& Records() const { return records_; }

    // The picture of a code: the earliest of the first 900 records with it, or null.
    const PictureRecord* Find(std::int32_t code) const;

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::int64_t mtimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> StampOf(const std::string& path);

    std::string path_;
    std::string warning_;
    Stamp stamp_;
    std::vector<PictureRecord> records_;
    PictureIndex index_;
    // code -> record number of its first indexed record: a redraw looks up every point.
    std::unordered_map<std::int32_t, std::int32_t> firstByCode_;
};

}  // namespace travik
