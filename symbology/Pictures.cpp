/*
 * Converts picture files to and from records in memory and finds pictures by code. There are two
 * ways of reading: the ReadPictureRecord functions throw on the first bad record or odd file size,
 * while PictureFile goes through ReadSoundPictureRecords, which skips what is damaged and counts
 * it for a warning. PictureFile keeps the decoded records, so Find needs no file access; Load
 * fills them and Refresh loads again when the file's size or time has changed.
 */
#include "symbology/Pictures.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {

// Reads one record in file order: code, count, three padding bytes, colour, then all X values
// followed by all Y values. That is 12 + 2 x 225 x 4 = 1812 bytes, and a successful call consumes
// exactly that many.
PictureRecord DecodeRecord(BinaryReader& r, std::size_t recordNo) {
    PictureRecord rec;
    rec.Code = r.int32();
    rec.Count = r.uint8();
    r.skip(3);
    rec.Color = static_cast<TColor>(r.int32());
    for (auto& x : rec.X) x = r.int32();
    for (auto& y : rec.Y) y = r.int32();
    const std::string where =
        "record " + std::to_string(recordNo) + " (code " + std::to_string(rec.Code) + "): ";
    // The count byte can be as high as 255, so it is checked before the loop and the fills below
    // use it to index arrays of 225 entries.
    if (rec.Count > kPictureMaxPixels)
        r.fail(where + "pixel count " + std::to_string(rec.Count) + " exceeds 225");
    for (int k = 0; k < rec.Count; ++k) {
        auto inGrid = [](std::int32_t v) {
            return v >= kPictureMinOffset && v <= kPictureMaxOffset;
        };
        if (!inGrid(rec.X[k]) || !inGrid(rec.Y[k]))
            r.fail(where + "pixel " + std::to_string(k) + " lies outside the 15 x 15 grid");
    }
    // Entries past the count carry no meaning; dropping them makes equal pictures compare
    // equal whatever the file held there.
    std::fill(rec.X.begin() + rec.Count, rec.X.end(), 0);
    std::fill(rec.Y.begin() + rec.Count, rec.Y.end(), 0);
    return rec;
}

void CheckWholeRecords(const Bytes& bytes, const std::string& source) {
    // An empty file passes as zero records; 1813 bytes leave a remainder of 1 and are refused
    // before anything is decoded.
    if (bytes.size() % kPictureRecordSize != 0)
        throw TravikError(source + ": the size " + std::to_string(bytes.size()) +
                          " is not a whole number of 1812-byte picture records");
}

}  // namespace

std::vector<PictureRecord> ReadPictureRecords(const Bytes& bytes, const std::string& source) {
    CheckWholeRecords(bytes, source);
    const std::size_t n = bytes.size() / kPictureRecordSize;
    std::vector<PictureRecord> records;
    records.reserve(n);
    BinaryReader r(bytes, source);
    for (std::size_t i = 0; i < n; ++i) records.push_back(DecodeRecord(r, i));
    return records;
}

PictureRecord ReadPictureRecord(const Bytes& bytes, std::size_t recordNo,
                                const std::string& source) {
    CheckWholeRecords(bytes, source);
    if (recordNo >= bytes.size() / kPictureRecordSize)
        throw TravikError(source + ": record " + std::to_string(recordNo) +
                          " lies past the end of the file");
    // The reader is given just this record's bytes. Records count from 0, so record 2 starts at
    // byte 3624.
    BinaryReader r(bytes.data() + recordNo * kPictureRecordSize, kPictureRecordSize, source);
    return DecodeRecord(r, recordNo);
}

Bytes WritePictureRecords(const std::vector<PictureRecord>& records) {
    BinaryWriter w;
    w.data().reserve(records.size() * kPictureRecordSize);
    for (const PictureRecord& rec : records) {
        if (rec.Count > kPictureMaxPixels)
            throw TravikError("picture of code " + std::to_string(rec.Code) + ": " +
                              std::to_string(rec.Count) + " pixels exceed 225");
        w.int32(rec.Code);
        w.uint8(rec.Count);
        w.zeros(3);
        w.int32(static_cast<std::int32_t>(rec.Color));
        // Entries past the count are written as zeros, matching what DecodeRecord leaves there, so
        // stale values in memory never reach the file.
        for (int k = 0; k < kPictureMaxPixels; ++k) w.int32(k < rec.Count ? rec.X[k] : 0);
        for (int k = 0; k < kPictureMaxPixels; ++k) w.int32(k < rec.Count ? rec.Y[k] : 0);
    }
    return w.data();
}

void WritePicturesFile(const std::string& path, const std::vector<PictureRecord>& records,
                       bool keepBackup) {
    // All records are encoded before the file is touched, so a picture with too many pixels throws
    // and leaves the old file in place.
    const Bytes bytes = WritePictureRecords(records);
    ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                keepBackup);
}

PictureIndex BuildPictureIndex(const std::vector<PictureRecord>& records) {
    PictureIndex index;
    const std::size_t n = std::min(records.size(), kPictureIndexSize);
    index.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        index.push_back({records[i].Code, static_cast<std::int32_t>(i)});
    return index;
}

PictureIndex LoadPictureIndex(const std::string& path) {
    return BuildPictureIndex(ReadPictureRecords(ReadWholeFile(path), path));
}

// Scans in file order, so the first record wins when a code occurs twice.
std::optional<std::int32_t> FindPicture(const PictureIndex& index, std::int32_t code) {
    for (const PictureIndexEntry& e : index)
        if (e.Code == code) return e.Record;
    return std::nullopt;
}

std::optional<PictureFile::Stamp> PictureFile::StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    Stamp s;
    s.size = static_cast<std::uintmax_t>(st.st_size);
    // Seconds and nanoseconds are joined into one number: 5 s and 20 ns become 5000000020. Two
    // writes within the same second can thus still differ.
    s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

SoundPictureRecords ReadSoundPictureRecords(const Bytes& bytes, const std::string& source) {
    SoundPictureRecords out;
    const std::size_t n = bytes.size() / kPictureRecordSize;
    out.TrailingBytes = bytes.size() % kPictureRecordSize;
    for (std::size_t i = 0; i < n; ++i) {
        // Each record gets its own reader at a computed offset, so one that fails halfway does not
        // shift the reading of those after it.
        BinaryReader r(bytes.data() + i * kPictureRecordSize, kPictureRecordSize, source);
        try {
            out.Records.push_back(DecodeRecord(r, i));
            // Positions keeps the place in the file: with record 1 of three damaged, Records holds
            // two entries and Positions holds 0 and 2.
            out.Positions.push_back(i);
        } catch (const TravikError&) {
            if (out.Damaged == 0) out.FirstDamaged = i;
            ++out.Damaged;
        }
    }
    return out;
}

std::string SoundPictureRecords::Warning(const std::string& source) const {
    std::string text;
    if (Damaged > 0)
        text = "повреждённых записей рисунков: " + std::to_string(Damaged) + " из " +
               std::to_string(Damaged + Records.size()) + " (первая — запись " +
               std::to_string(FirstDamaged + 1) + ")";
    if (TrailingBytes > 0) {
        if (!text.empty()) text += ", ";
        text += "байтов в конце файла, не составляющих записи: " + std::to_string(TrailingBytes);
    }
    return text.empty() ? text : source + ": пропущено " + text;
}

void PictureFile::Load(const std::string& path) {
    GuardMemory(path, [&] {
        // The stamp is taken before reading, so a write during the read is seen next time.
        const std::optional<Stamp> stamp = StampOf(path);
        SoundPictureRecords sound = ReadSoundPictureRecords(ReadWholeFile(path), path);
        // Skipped records keep their places: a record is found by its position in the
        // file, and only the first 900 positions are searched.
        PictureIndex index;
        std::unordered_map<std::int32_t, std::int32_t> firstByCode;
        for (std::size_t k = 0; k < sound.Records.size(); ++k) {
            // Positions rise steadily, so the first one past the limit ends the search for more.
            if (sound.Positions[k] >= kPictureIndexSize) break;
            index.push_back({sound.Records[k].Code, static_cast<std::int32_t>(sound.Positions[k])});
            // emplace keeps the earlier entry when a code repeats. The value is the place in
            // records_, not in the file, and the two differ once a record was skipped.
            firstByCode.emplace(sound.Records[k].Code, static_cast<std::int32_t>(k));
        }
        // The members change only after reading and decoding are done, so a read that throws
        // leaves the previous pictures usable.
        warning_ = sound.Warning(path);
        index_ = std::move(index);
        firstByCode_ = std::move(firstByCode);
        records_ = std::move(sound.Records);
        path_ = path;
        stamp_ = stamp.value_or(Stamp{});
    });
}

bool PictureFile::Refresh() {
    if (path_.empty()) return false;
    const std::optional<Stamp> stamp = StampOf(path_);
    // A file whose stamp cannot be taken counts as changed, so Load runs and meets the problem
    // itself.
    if (stamp && *stamp == stamp_) return false;
    Load(path_);
    return true;
}

void PictureFile::Clear() {
    // With the path empty, Refresh does nothing until the next Load.
    path_.clear();
    warning_.clear();
    stamp_ = {};
    records_.clear();
    index_.clear();
    firstByCode_.clear();
}

// The pointer leads into records_, so it must not be kept across a Load, a Refresh that reloads,
// or a Clear.
const PictureRecord* PictureFile::Find(std::int32_t code) const {
    const auto it = firstByCode_.find(code);
    return it == firstByCode_.end() ? nullptr : &records_[static_cast<std::size_t>(it->second)];
}

}  // namespace travik
