// The recovery journal: a file in the user's state folder that takes every edit step as it
// is made, in the map files' own record formats, so that the work since the last save can
// be replayed onto the saved files after a crash. Appends reach the system at once (a
// killed process loses nothing written) and are flushed to the disk within a second.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/EditHistory.h"
#include "model/MapNotices.h"
#include "platform/BinaryIO.h"

namespace travik {

struct MapState;
class MapDocument;

// A file as the journal saw it: replaying onto a file that changed since would give
// garbage, so a journal is only offered while its files are as it names them.
struct FileStamp {
    bool Exists = false;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;  // last modification, nanoseconds since 1970
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);

// A digest of a file's bytes (64-bit FNV-1a); none when the file is not there or cannot be
// read.
std::optional<std::uint64_t> ContentDigest(const std::string& path);

struct JournalHeader {
    std::string MapFileName;  // the map as the window opened it
    std::string MapPath;      // its ".bim"
    std::string NamesPath;
    FileStamp Map, Names;
    // The files' contents as the journal was begun: a file whose time alone changed (a copy
    // that kept its bytes, a `touch`) still takes the journal's steps. Journals written before
    // the digests were kept have none and are matched by the stamps alone.
    bool Digested = false;
    std::optional<std::uint64_t> MapDigest, NamesDigest;
};

// What one record does, decoded whole before anything is applied.
enum JournalRecordType : std::uint8_t { RecordApply = 1, RecordUndo = 2, RecordRedo = 3 };

// Encodes `step` as it has just been applied forward (RecordApply, RecordRedo) or backward
// (RecordUndo), reading the items' contents from the map. Throws TravikError for texts the
// records cannot hold.
Bytes EncodeStepRecord(const EditStep& step, JournalRecordType type, const MapState& map);
// A record that replaces the whole of the given parts with what the map holds now.
Bytes EncodeWholeParts(const MapState& map, unsigned parts);

// The journal file being written. While it runs it follows the map: each step made,
// undone and redone is appended as its notice comes. A record that cannot be made or
// written is kept as Failure, after which the document stops the journal.
class EditJournal : public MapListener {
public:
    // Replaces the file with one of the header and `first` (framed records, such as
    // EncodeWholeParts gives), made whole before it takes the old one's place. Throws
    // TravikError, leaving the old file.
    EditJournal(const std::string& path, const JournalHeader& header, const Bytes& first = {});
    ~EditJournal() override;
    EditJournal(const EditJournal&) = delete;
    EditJournal& operator=(const EditJournal&) = delete;

    // Appends one framed record. Throws TravikError when the write fails.
    void Append(const Bytes& record);
    // Closes the file; with `remove` deletes it too.
    void Close(bool remove);
    const std::string& Path() const { return path_; }

    void MapChanged(MapState& map, const MapChange& change) override;
    // Why the last notice could not be written; empty while every record went in.
    const std::string& Failure() const { return failure_; }

private:
    void WriteAll(const std::uint8_t* data, size_t size);
    void SyncLoop();

    std::string path_;
    std::string failure_;
    int fd_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool dirty_ = false;
    bool stop_ = false;
    std::thread syncer_;
};

// A journal as read back: its header and each whole record, as a place in the bytes read
// (a journal may be a good part of the memory left: its records are not copied); Damaged
// when the file ends in the middle of a record or a record does not check.
struct JournalRecord {
    size_t Offset = 0, Size = 0;  // the record's body within Data
};
struct JournalContents {
    JournalHeader Header;
    Bytes Data;
    std::vector<JournalRecord> Records;
    bool Damaged = false;
};
// Throws TravikError when the file cannot be read or is not a journal at all.
JournalContents ReadJournal(const std::string& path);
// The same of a journal's bytes, `source` naming it in the messages.
JournalContents DecodeJournal(Bytes bytes, const std::string& source);
JournalHeader ReadJournalHeader(const std::string& path);

// Replays the records, each as a step of `doc`, onto the map just opened from the header's
// files; the node list is emptied first, since the journal holds the nodes.
// A record that cannot be decoded ends the replay like a damaged tail.
// OutOfMemory: the memory left ran out on the way; the replay stopped there, the map perhaps
// in the middle of a step (MapDocument::Recover opens it again).
struct ReplayResult {
    int Steps = 0;
    bool Damaged = false;
    bool OutOfMemory = false;
};
ReplayResult ReplayJournal(MapDocument& doc, const JournalContents& journal);
// (MapDocument::Recover replays and then starts the journal afresh.)

// The journal of the map at `mapFileName` (any of its files) in `stateDir`: one file per
// map, named after it.
std::string JournalPathFor(const std::string& stateDir, const std::string& mapFileName);
// The header written for the map as it stands.
JournalHeader HeaderFor(const MapState& map);
// The header naming the map `mapFileName` (any of its files) with its names at `namesPath`.
JournalHeader HeaderFor(const std::string& mapFileName, const std::string& namesPath);
// The journal's files hold what they held when it was begun: the same bytes where the
// header keeps their digests, the same size and time where it does not.
bool JournalMatchesFiles(const JournalHeader& header);

}  // namespace travik
