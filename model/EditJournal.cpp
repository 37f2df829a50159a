// The recovery journal: records, the file, reading back and replaying.
//
// The file is an 8-byte signature and then framed records: a 4-byte length, a 4-byte
// checksum of the body and the body. The first record names the map's files; each of the
// others is one step. Within a step every item is stored in its own file's record format,
// a name with its whole font name after it.
#include "model/EditJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <new>
#include <unordered_map>

#include "model/MapDocument.h"
#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/NodeFile.h"
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {

// Version 2 follows each name's record with its whole font name (below). A journal of
// version 1 is not read as one: it would decode into wrong names.
constexpr char kSignature[8] = {'T', 'R', 'V', 'K', 'J', 'R', 'N', '2'};
constexpr size_t kFrameHead = 8;
constexpr std::uint8_t kSpliced = 1, kWhole = 2;
constexpr std::uint8_t kKeptRun = 0, kNewItem = 1;
const std::string kJournalWhat = "журнал восстановления";
constexpr int kNameFontChars = 25;  // as the names file takes it
// Steps are named by the commands, in a few words ("Отмена: " before an undone one); the name
// goes into the menu, which a name of megabytes would stall.
constexpr size_t kMaxStepNameBytes = 4096;
constexpr size_t kMaxPathBytes = PATH_MAX;

// FNV-1a over the body: each byte is XORed in, then multiplied, so the order of the bytes matters
// as well as their values. ReadJournalBytes uses it to tell a complete record from a torn one.
std::uint32_t Checksum(const std::uint8_t* data, size_t size) {
    std::uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 16777619u;
    }
    return h;
}

void Int64(BinaryWriter& w, std::int64_t v) {
    w.int32(static_cast<std::int32_t>(static_cast<std::uint64_t>(v) & 0xffffffffu));
    w.int32(static_cast<std::int32_t>(static_cast<std::uint64_t>(v) >> 32));
}
std::int64_t Int64(BinaryReader& r) {
    const auto lo = static_cast<std::uint32_t>(r.int32());
    const auto hi = static_cast<std::uint32_t>(r.int32());
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(hi) << 32) | lo);
}
// Paths and step names as UTF-8, whatever the code page can hold.
void Raw(BinaryWriter& w, const std::string& s) {
    w.int32(static_cast<std::int32_t>(s.size()));
    w.bytes(s);
}
std::string Raw(BinaryReader& r) {
    const std::int32_t n = r.int32();
    if (n < 0 || static_cast<size_t>(n) > r.remaining()) r.fail("длина строки " + std::to_string(n));
    return r.bytes(static_cast<size_t>(n));
}
void Stamp(BinaryWriter& w, const FileStamp& s) {
    w.uint8(s.Exists ? 1 : 0);
    Int64(w, s.Size);
    Int64(w, s.ModifiedNs);
}
FileStamp Stamp(BinaryReader& r) {
    FileStamp s;
    s.Exists = r.uint8() != 0;
    s.Size = Int64(r);
    s.ModifiedNs = Int64(r);
    return s;
}
// The digests follow the stamps in the header, after a byte that says they are there: a
// header of an earlier journal ends with the stamps, and a reader of those ignores the rest.
constexpr std::uint8_t kDigestsFollow = 1;
void Digest(BinaryWriter& w, const std::optional<std::uint64_t>& d) {
    w.uint8(d ? 1 : 0);
    Int64(w, static_cast<std::int64_t>(d.value_or(0)));
}
std::optional<std::uint64_t> Digest(BinaryReader& r) {
    const bool present = r.uint8() != 0;
    const auto d = static_cast<std::uint64_t>(Int64(r));
    if (!present) return std::nullopt;
    return d;
}

// The file holds what the stamp and digest say it held.
bool FileAsStamped(const std::string& path, const FileStamp& stamp,
                   const std::optional<std::uint64_t>& digest, bool digested) {
    const FileStamp now = StampOf(path);
    if (!digested || (stamp.Exists && !digest)) return now == stamp;
    if (now.Exists != stamp.Exists) return false;
    if (!now.Exists) return true;
    return now.Size == stamp.Size && ContentDigest(path) == digest;
}

// Puts the length and the checksum before a finished body. The checksum does not cover the length,
// but a wrong length makes the reader sum other bytes, which shows as a mismatch.
Bytes Frame(const Bytes& body) {
    BinaryWriter w;
    w.data().reserve(body.size() + kFrameHead);
    w.int32(static_cast<std::int32_t>(body.size()));
    w.int32(static_cast<std::int32_t>(Checksum(body.data(), body.size())));
    w.bytes(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    return std::move(w.data());
}

// The records of each kind of item. The names file keeps only 19 characters of a name's
// font while a name may have 25, so a name's record is followed by its whole font name:
// a replay gives the session's map, not what a save would have cut it to.
void Put(BinaryWriter& w, const TObj& o) { WriteObjectRecord(w, o, kJournalWhat); }
void Put(BinaryWriter& w, const TNazv& n) {
    WriteNameRecord(w, n, kJournalWhat);
    Raw(w, n.FontName);
}
void Put(BinaryWriter& w, const TUzel& u) { WriteNodeRecord(w, u); }
void Get(BinaryReader& r, const std::uint8_t* data, TObj& o) { ReadObjectRecord(r, data, o); }
void Get(BinaryReader& r, const std::uint8_t*, TNazv& n) {
    ReadNameRecord(r, n);
    n.FontName = Raw(r);
    // Only what the names file can hold was written; anything else would make the replayed
    // map one that cannot be saved.
    if (!fitsCp1251(n.FontName) || charCount(n.FontName) > kNameFontChars)
        r.fail("имя шрифта, которое файл названий не примет");
}
void Get(BinaryReader& r, const std::uint8_t*, TUzel& u) { ReadNodeRecord(r, u); }

// Writes one list's change in the direction asked for: forward leads from Before to After, and an
// undo swaps the two. If the old run is A B C D and the new one A B X D, the entries are: keep 2
// from place 0, new item X, keep 1 from place 3. C appears in no entry, which is how a reader
// learns that it was removed.
template <class T>
void PutList(BinaryWriter& w, const ListEdit<T>& e, bool forward) {
    const std::vector<T*>& from = forward ? e.Before : e.After;
    const std::vector<T*>& to = forward ? e.After : e.Before;
    w.uint8(e.Spliced() ? kSpliced : 0);
    if (e.Spliced()) {
        w.int32(e.Start);
        w.int32(static_cast<std::int32_t>(from.size()));
        std::unordered_map<const T*, std::int32_t> kept;
        for (size_t i = 0; i < from.size(); ++i) kept.emplace(from[i], static_cast<std::int32_t>(i));
        // Entries: runs of items that stay (by their place in the old run) and new items.
        BinaryWriter entries;
        // The entries are collected in a buffer of their own because their number must stand
        // before them and is known only at the end.
        std::int32_t count = 0;
        for (size_t i = 0; i < to.size();) {
            auto k = kept.find(to[i]);
            if (k == kept.end()) {
                entries.uint8(kNewItem);
                Put(entries, *to[i]);
                ++i;
            } else {
                std::int32_t run = 1;
                while (i + static_cast<size_t>(run) < to.size()) {
                    auto next = kept.find(to[i + static_cast<size_t>(run)]);
                    // A run goes on only while the items also follow each other in the old run.
                    // Two items that changed places therefore become two runs of one.
                    if (next == kept.end() || next->second != k->second + run) break;
                    ++run;
                }
                entries.uint8(kKeptRun);
                entries.int32(k->second);
                entries.int32(run);
                i += static_cast<size_t>(run);
            }
            ++count;
        }
        w.int32(count);
        const Bytes& b = entries.data();
        w.bytes(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    }
    w.int32(static_cast<std::int32_t>(e.Contents.size()));
    for (const auto& c : e.Contents) {
        // The index is the item's place in the list after the splice, since ApplyList changes
        // contents last. The contents come from the live item, not from Other, which holds the
        // opposite state.
        w.int32(forward ? c.IndexAfter : c.IndexBefore);
        Put(w, *c.Item);
    }
}

// Writes a list in full, or as unchanged when it is not asked for. Either way the layout is the
// one GetList expects: flags, entries if the flag calls for them, then a count of changed
// contents, which is zero here.
template <class T>
void PutWhole(BinaryWriter& w, const std::vector<std::unique_ptr<T>>& list, bool whole) {
    if (!whole) {
        w.uint8(0);
        w.int32(0);
        return;
    }
    w.uint8(kWhole);
    w.int32(static_cast<std::int32_t>(list.size()));
    for (const auto& item : list) Put(w, *item);
    w.int32(0);
}

// One list's part of a decoded record.
template <class T>
struct DecodedList {
    std::uint8_t Flags = 0;
    std::int32_t Start = 0, Removed = 0;
    struct Entry {
        // From counts from the start of the removed run, not of the list; a null Item marks the
        // entry as a kept run.
        std::int32_t From = 0, Count = 0;  // a run of kept items
        std::unique_ptr<T> Item;           // or a new item
    };
    std::vector<Entry> Entries;
    // Places in the list as it stands after the entries are applied, each with the item's new
    // contents.
    std::vector<std::pair<std::int32_t, std::unique_ptr<T>>> Contents;
};

struct DecodedStep {
    JournalRecordType Type = RecordApply;
    std::uint64_t Serial = 0;
    std::string Name;
    std::int32_t ObjectCounter = 0, NodeCount = 0;
    DecodedList<TObj> Objects;
    DecodedList<TNazv> Names;
    DecodedList<TUzel> Nodes;
};

// Reads what PutList or PutWhole wrote. It checks only what the record itself can show; whether
// the places exist in the map's list is left to Fits.
template <class T>
void GetList(BinaryReader& r, const std::uint8_t* data, DecodedList<T>& d) {
    d.Flags = r.uint8();
    auto count = [&r](const char* what) {
        const std::int32_t n = r.int32();
        // A count above the number of bytes left cannot be true and is refused before a loop
        // starts allocating items for it.
        if (n < 0 || static_cast<size_t>(n) > r.remaining()) r.fail(std::string(what) + " " + std::to_string(n));
        return n;
    };
    if (d.Flags & kWhole) {
        const std::int32_t n = count("число записей");
        for (std::int32_t i = 0; i < n; ++i) {
            auto item = std::make_unique<T>();
            Get(r, data, *item);
            d.Entries.push_back({0, 0, std::move(item)});
        }
    } else if (d.Flags & kSpliced) {
        d.Start = r.int32();
        d.Removed = r.int32();
        if (d.Start < 0 || d.Removed < 0) r.fail("отрицательное место в списке");
        const std::int32_t n = count("число записей");
        for (std::int32_t i = 0; i < n; ++i) {
            typename DecodedList<T>::Entry e;
            if (r.uint8() == kKeptRun) {
                e.From = r.int32();
                e.Count = r.int32();
                // Written as a subtraction because From + Count could overflow. With Removed = 4,
                // From = 3 and Count = 2 the test is 3 > 2, and the run is refused.
                if (e.From < 0 || e.Count <= 0 || e.From > d.Removed - e.Count)
                    r.fail("ссылка за пределы списка");
            } else {
                e.Item = std::make_unique<T>();
                Get(r, data, *e.Item);
            }
            d.Entries.push_back(std::move(e));
        }
    }
    const std::int32_t n = count("число изменений");
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t at = r.int32();
        if (at < 0) r.fail("отрицательное место в списке");
        auto item = std::make_unique<T>();
        Get(r, data, *item);
        d.Contents.emplace_back(at, std::move(item));
    }
}

DecodedStep DecodeStep(const std::uint8_t* body, size_t size, const std::string& source) {
    BinaryReader r(body, size, source);
    DecodedStep d;
    const std::uint8_t type = r.uint8();
    if (type < RecordApply || type > RecordRedo) r.fail("неизвестная запись " + std::to_string(type));
    d.Type = static_cast<JournalRecordType>(type);
    d.Serial = static_cast<std::uint64_t>(Int64(r));
    d.Name = Raw(r);
    if (d.Name.size() > kMaxStepNameBytes) r.fail("имя шага длиннее " + std::to_string(kMaxStepNameBytes) + " байт");
    d.ObjectCounter = r.int32();
    d.NodeCount = r.int32();
    GetList(r, body, d.Objects);
    GetList(r, body, d.Names);
    GetList(r, body, d.Nodes);
    if (!r.atEnd()) r.fail("лишние байты в конце записи");
    return d;
}

// Whether the decoded list fits the list it is to change; nothing is changed when not.
template <class T>
bool Fits(const std::vector<std::unique_ptr<T>>& list, const DecodedList<T>& d) {
    size_t size = list.size();
    if (d.Flags & kWhole) {
        size = d.Entries.size();
    } else if (d.Flags & kSpliced) {
        if (static_cast<size_t>(d.Start) + static_cast<size_t>(d.Removed) > size) return false;
        // Each old item may be kept once at most. ApplyList moves the owning pointers out of the
        // old run, so a second use would put a null pointer into the list.
        std::vector<bool> used(static_cast<size_t>(d.Removed), false);
        size_t added = 0;
        for (const auto& e : d.Entries) {
            if (e.Item) {
                ++added;
                continue;
            }
            for (std::int32_t k = e.From; k < e.From + e.Count; ++k) {
                if (used[static_cast<size_t>(k)]) return false;
                used[static_cast<size_t>(k)] = true;
            }
            added += static_cast<size_t>(e.Count);
        }
        // The length after the splice, which the content places are checked against. A list of 10
        // that loses a run of 4 and gets back 2 kept items and 1 new one has 9, so places 0 to 8
        // are valid.
        size = size - static_cast<size_t>(d.Removed) + added;
    }
    return std::all_of(d.Contents.begin(), d.Contents.end(),
                       [size](const auto& c) { return static_cast<size_t>(c.first) < size; });
}

void Touch(MapState& map, TObj& o) { TouchObject(map, o); }
void Touch(MapState& map, TNazv& n) { TouchName(map, n); }
void Touch(MapState& map, TUzel& u) { TouchNode(map, u); }

// Changes one list as the record says. It tests no bounds itself, so Fits must have accepted the
// same record against the same list first.
template <class T>
void ApplyList(MapState& map, std::vector<std::unique_ptr<T>>& list, DecodedList<T>& d) {
    if (d.Flags & (kWhole | kSpliced)) {
        const bool whole = (d.Flags & kWhole) != 0;
        const auto start = whole ? 0L : static_cast<long>(d.Start);
        const auto removed = whole ? static_cast<long>(list.size()) : static_cast<long>(d.Removed);
        // Ownership of the old run moves out before the erase, so erasing destroys only empty
        // pointers and the items keep their addresses.
        std::vector<std::unique_ptr<T>> old(std::make_move_iterator(list.begin() + start),
                                            std::make_move_iterator(list.begin() + start + removed));
        list.erase(list.begin() + start, list.begin() + start + removed);
        std::vector<std::unique_ptr<T>> run;
        for (auto& e : d.Entries) {
            if (e.Item) {
                run.push_back(std::move(e.Item));
            } else {
                for (std::int32_t k = e.From; k < e.From + e.Count; ++k)
                    run.push_back(std::move(old[static_cast<size_t>(k)]));
            }
        }
        // Pointers still set here belong to items that no entry kept. They are handed over, not
        // destroyed, because the history identifies items by address.
        for (auto& u : old)
            if (u) ParkRemoved(map, std::move(u));
        list.insert(list.begin() + start, std::make_move_iterator(run.begin()),
                    std::make_move_iterator(run.end()));
    }
    for (auto& [at, item] : d.Contents) {
        T& live = *list[static_cast<size_t>(at)];
        // The item is reported before it changes, because the step being recorded needs its
        // earlier contents. The assignment then fills the same object, so its address stays valid.
        Touch(map, live);
        live = std::move(*item);
    }
}

// Replays a record as an ordinary step of the document, bracketed by BeginStep and CommitStep so
// that the three lists and the counters change as one. The counters are set to the recorded
// values, not adjusted by a difference.
void ApplyDecoded(MapState& map, DecodedStep& d) {
    BeginStep(map, d.Type == RecordUndo ? "Отмена: " + d.Name : d.Name);
    ApplyList(map, map.ObjectList, d.Objects);
    ApplyList(map, map.NameList, d.Names);
    ApplyList(map, map.NodeList, d.Nodes);
    map.ObjectCounter = d.ObjectCounter;
    map.NodeCount = d.NodeCount;
    CommitStep(map);
}

std::string Hex64(std::uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    // Fills the digits from the right and keeps leading zeros, so the result is 16 characters
    // long: 0x2f ends in "2f" after fourteen zeros.
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = digits[v & 15];
    return s;
}

}  // namespace

std::optional<std::uint64_t> ContentDigest(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::uint64_t h = 1469598103934665603ull;
    std::vector<std::uint8_t> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            h ^= buffer[static_cast<size_t>(i)];
            h *= 1099511628211ull;
        }
    }
    ::close(fd);
    return h;
}

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    // Any failure of stat, not only a missing file, gives the default stamp.
    if (::stat(path.c_str(), &st) != 0) return {};
    FileStamp s;
    s.Exists = true;
    s.Size = static_cast<std::int64_t>(st.st_size);
    s.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return s;
}

// Encodes the step as it has just been done, undone or redone. Call it while the map is in the
// state the step led to: PutList copies the live items, and the counters come from the map, not
// from the step.
Bytes EncodeStepRecord(const EditStep& step, JournalRecordType type, const MapState& map) {
    const bool forward = type != RecordUndo;
    BinaryWriter w(kJournalWhat);
    w.uint8(type);
    Int64(w, static_cast<std::int64_t>(step.Serial));
    Raw(w, step.Name);
    w.int32(map.ObjectCounter);
    w.int32(map.NodeCount);
    PutList(w, step.Objects, forward);
    PutList(w, step.Names, forward);
    PutList(w, step.Nodes, forward);
    return Frame(w.data());
}

Bytes EncodeWholeParts(const MapState& map, unsigned parts) {
    BinaryWriter w(kJournalWhat);
    w.uint8(RecordApply);
    // Serial 0 marks a record that belongs to no step. ReplayJournal never links it to a later
    // undo or redo.
    Int64(w, 0);
    Raw(w, "Несохранённые изменения");
    w.int32(map.ObjectCounter);
    w.int32(map.NodeCount);
    PutWhole(w, map.ObjectList, (parts & PartObjects) != 0);
    PutWhole(w, map.NameList, (parts & PartNames) != 0);
    PutWhole(w, map.NodeList, (parts & PartNodes) != 0);
    return Frame(w.data());
}

JournalHeader HeaderFor(const std::string& mapFileName, const std::string& namesPath) {
    JournalHeader h;
    h.MapFileName = mapFileName;
    h.MapPath = ChangeFileExt(mapFileName, ".bim");
    h.NamesPath = namesPath;
    h.Map = StampOf(h.MapPath);
    h.Names = StampOf(h.NamesPath);
    h.Digested = true;
    if (h.Map.Exists) h.MapDigest = ContentDigest(h.MapPath);
    if (h.Names.Exists) h.NamesDigest = ContentDigest(h.NamesPath);
    return h;
}

JournalHeader HeaderFor(const MapState& map) {
    return HeaderFor(map.MapFileName, map.NamesFileName.empty()
                                          ? ChangeFileExt(map.MapFileName, ".nzm")
                                          : map.NamesFileName);
}

bool JournalMatchesFiles(const JournalHeader& h) {
    return FileAsStamped(h.MapPath, h.Map, h.MapDigest, h.Digested) &&
           FileAsStamped(h.NamesPath, h.Names, h.NamesDigest, h.Digested);
}

std::string JournalPathFor(const std::string& stateDir, const std::string& mapFileName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A map opened by any of its files is the same map.
    fs::path abs = fs::absolute(fs::path(ChangeFileExt(mapFileName, ".bim")), ec).lexically_normal();
    const std::string key = abs.string();
    // The hash of the full path keeps maps of the same name in different folders apart, while the
    // stem keeps the file name readable. The result must be the same in every run, or an existing
    // journal would not be found again.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : key) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return (fs::path(stateDir) / (abs.stem().string() + "-" + Hex64(h) + ".journal")).string();
}

EditJournal::EditJournal(const std::string& path, const JournalHeader& header, const Bytes& first)
    : path_(path) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(folder, ec);
    // The new journal is made whole beside the old one and only then put in its place: a
    // process killed on the way leaves the old journal, whose work may not be anywhere else.
    RemoveStaleTemporaries(path);
    std::string temp = path + ".tmp-XXXXXX";
    fd_ = ::mkstemp(temp.data());
    if (fd_ < 0) throw TravikError("Не удалось создать " + path + ": " + std::strerror(errno));
    ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    BinaryWriter w;
    Raw(w, header.MapFileName);
    Raw(w, header.MapPath);
    Raw(w, header.NamesPath);
    Stamp(w, header.Map);
    Stamp(w, header.Names);
    if (header.Digested) {
        w.uint8(kDigestsFollow);
        Digest(w, header.MapDigest);
        Digest(w, header.NamesDigest);
    }
    Bytes start(kSignature, kSignature + sizeof kSignature);
    const Bytes framed = Frame(w.data());
    start.insert(start.end(), framed.begin(), framed.end());
    try {
        WriteAll(start.data(), start.size());
        WriteAll(first.data(), first.size());  // not copied: it may be the whole map
        if (::fdatasync(fd_) != 0 || ::rename(temp.c_str(), path.c_str()) != 0)
            throw TravikError("Не удалось создать " + path + ": " + std::strerror(errno));
    } catch (...) {
        ::close(fd_);
        ::unlink(temp.c_str());
        throw;
    }
    // The new file must outlive a power cut too: its folder entry is flushed with it.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    syncer_ = std::thread([this] { SyncLoop(); });
}

// Destruction closes the journal but leaves the file in place; only Close(true) deletes it.
EditJournal::~EditJournal() { Close(false); }

void EditJournal::WriteAll(const std::uint8_t* data, size_t size) {
    while (size > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped. An
        // error midway can leave a partial record, which the reader finds by its length or
        // checksum.
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw TravikError("Не удалось записать " + path_ + ": " + std::strerror(errno));
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void EditJournal::Append(const Bytes& record) {
    if (fd_ < 0) throw TravikError("Журнал " + path_ + " закрыт");
    WriteAll(record.data(), record.size());
    // The flag is set after the write, so a sync that clears it also covers these bytes. A sync
    // that falls between the two costs only one more sync later.
    std::lock_guard lock(mutex_);
    dirty_ = true;
}

void EditJournal::MapChanged(MapState& map, const MapChange& change) {
    if (!change.Step || !failure_.empty()) return;
    const JournalRecordType type = change.Cause == MapChangeCause::Undo   ? RecordUndo
                                   : change.Cause == MapChangeCause::Redo ? RecordRedo
                                                                          : RecordApply;
    try {
        Append(EncodeStepRecord(*change.Step, type, map));
    } catch (const TravikError& e) {
        // The journal keeps what it took so far; the session goes on without it.
        failure_ = e.what();
    } catch (const std::bad_alloc&) {
        // The record is built whole before it is written: a step over most of a large map
        // may not leave the memory for it. The step itself is made.
        failure_ = OutOfMemoryText(path_);
    }
}

// Written records are in the system's hands at once, which a killed process cannot undo; a
// power cut takes what is not on the disk yet, so the disk is brought up to date every
// second while there is something new.
void EditJournal::SyncLoop() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; });
        if (dirty_) {
            // Cleared before the lock is released: an Append during the flush sets it again and is
            // taken up in the next round. The flush runs unlocked so that Append need not wait for
            // the disk.
            dirty_ = false;
            lock.unlock();
            ::fdatasync(fd_);
            lock.lock();
        }
    }
}

void EditJournal::Close(bool remove) {
    // The thread is joined before the descriptor is closed, since it may be flushing it. A second
    // call finds no thread and fd_ at -1, so the destructor may follow an explicit Close.
    if (syncer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        syncer_.join();
    }
    if (fd_ >= 0) {
        ::fdatasync(fd_);
        ::close(fd_);
        fd_ = -1;
    }
    if (remove) ::unlink(path_.c_str());
}

namespace {
JournalContents DecodeJournalBytes(Bytes bytes, const std::string& path, bool headerOnly) {
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        throw TravikError(path + ": не журнал восстановления");
    JournalContents j;
    size_t pos = sizeof kSignature;
    bool first = true;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < kFrameHead) {
            j.Damaged = true;
            break;
        }
        BinaryReader head(bytes.data() + pos, kFrameHead, path);
        const auto length = static_cast<std::uint32_t>(head.int32());
        const auto check = static_cast<std::uint32_t>(head.int32());
        const size_t body = pos + kFrameHead;
        if (length > bytes.size() - body || Checksum(bytes.data() + body, length) != check) {
            j.Damaged = true;
            break;
        }
        pos = body + length;
        if (first) {
            BinaryReader r(bytes.data() + body, length, path);
            j.Header.MapFileName = Raw(r);
            j.Header.MapPath = Raw(r);
            j.Header.NamesPath = Raw(r);
            j.Header.Map = Stamp(r);
            j.Header.Names = Stamp(r);
            if (!r.atEnd() && r.uint8() == kDigestsFollow) {
                j.Header.Digested = true;
                j.Header.MapDigest = Digest(r);
                j.Header.NamesDigest = Digest(r);
            }
            // The paths are shown when the journal is offered: none may be longer than a
            // path of the system can be (no session wrote such a journal).
            for (const std::string* p : {&j.Header.MapFileName, &j.Header.MapPath, &j.Header.NamesPath})
                if (p->size() > kMaxPathBytes) r.fail("путь длиннее " + std::to_string(kMaxPathBytes) + " байт");
            first = false;
            if (headerOnly) return j;
        } else {
            j.Records.push_back({body, length});
        }
    }
    if (first) throw TravikError(path + ": журнал восстановления без заголовка");
    if (!headerOnly) j.Data = std::move(bytes);
    return j;
}
}  // namespace

JournalContents DecodeJournal(Bytes bytes, const std::string& source) {
    return DecodeJournalBytes(std::move(bytes), source, false);
}
JournalContents ReadJournal(const std::string& path) {
    return DecodeJournalBytes(ReadWholeFile(path), path, false);
}
JournalHeader ReadJournalHeader(const std::string& path) {
    return DecodeJournalBytes(ReadWholeFile(path), path, true).Header;
}

ReplayResult ReplayJournal(MapDocument& doc, const JournalContents& journal) {
    ReplayResult result;
    result.Damaged = journal.Damaged;
    MapState& map = doc.Map();
    EditHistory& h = map.History;
    // Opening reads no node file: the journal brings the nodes the session had.
    map.NodeList.clear();
    map.CurrentNode = nullptr;
    // The journal's serials against the steps the replay made of them, so that an undo or a
    // redo in the journal is the document's own when it concerns the step at hand.
    std::unordered_map<std::uint64_t, std::uint64_t> serials;
    // Running out of memory stops the replay wherever it is, a step perhaps half applied:
    // MapDocument::Recover opens the map again then.
    try {
    for (const JournalRecord& record : journal.Records) {
        DecodedStep d;
        try {
            if (record.Offset > journal.Data.size() || record.Size > journal.Data.size() - record.Offset)
                throw TravikError(journal.Header.MapPath + ": запись за пределами журнала");
            d = DecodeStep(journal.Data.data() + record.Offset, record.Size, journal.Header.MapPath);
        } catch (const TravikError&) {
            result.Damaged = true;
            break;
        }
        auto mapped = serials.find(d.Serial);
        const bool known = d.Serial != 0 && mapped != serials.end();
        if (d.Type == RecordUndo && known && !h.Done.empty() && h.Done.back().Serial == mapped->second) {
            doc.Undo();
        } else if (d.Type == RecordRedo && known && !h.Undone.empty() &&
                   h.Undone.back().Serial == mapped->second) {
            doc.Redo();
        } else {
            if (!Fits(map.ObjectList, d.Objects) || !Fits(map.NameList, d.Names) ||
                !Fits(map.NodeList, d.Nodes)) {
                result.Damaged = true;
                break;
            }
            const size_t before = h.Done.size();
            const std::uint64_t top = before ? h.Done.back().Serial : 0;
            ApplyDecoded(map, d);
            const bool made = !h.Done.empty() && h.Done.back().Serial != top;
            if (made && d.Type != RecordUndo && d.Serial != 0) serials[d.Serial] = h.Done.back().Serial;
        }
        ++result.Steps;
    }
    } catch (const std::bad_alloc&) {
        result.OutOfMemory = true;
    }
    return result;
}

}  // namespace travik
