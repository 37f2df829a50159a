// Fuzzes the sign pictures reader. Beyond "no crash", checks that an accepted file writes
// back to bytes that read the same, that each record read alone equals the whole-file read,
// and that the index covers at most the first 900 records with the earliest of each code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/Error.h"
#include "symbology/Pictures.h"

using namespace travik;

namespace {

// The forgiving read keeps exactly the records the strict one accepts one by one, each at
// its place, and accounts for every byte it leaves out.
void CheckSoundRecords(const Bytes& bytes) {
    const SoundPictureRecords sound = ReadSoundPictureRecords(bytes, "fuzz.ris");
    const std::size_t whole = bytes.size() / kPictureRecordSize;
    if (sound.Records.size() != sound.Positions.size()) std::abort();
    if (sound.Records.size() + sound.Damaged != whole) std::abort();
    if (sound.TrailingBytes != bytes.size() % kPictureRecordSize) std::abort();
    Bytes wholeBytes(bytes.begin(), bytes.begin() + whole * kPictureRecordSize);
    for (std::size_t k = 0; k < sound.Records.size(); ++k) {
        if (k > 0 && sound.Positions[k] <= sound.Positions[k - 1]) std::abort();
        if (!(ReadPictureRecord(wholeBytes, sound.Positions[k], "fuzz.ris") == sound.Records[k]))
            std::abort();
    }
    const bool told = !sound.Warning("fuzz.ris").empty();
    if (told != (sound.Damaged > 0 || sound.TrailingBytes > 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes bytes(data, data + size);
    CheckSoundRecords(bytes);
    std::vector<PictureRecord> records;
    try {
        records = ReadPictureRecords(bytes, "fuzz.ris");
    } catch (const TravikError&) {
        return 0;
    }
    if (records.size() != size / kPictureRecordSize) std::abort();
    const Bytes written = WritePictureRecords(records);
    if (written.size() != size) std::abort();
    if (ReadPictureRecords(written, "again.ris") != records) std::abort();
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!(ReadPictureRecord(bytes, i, "fuzz.ris") == records[i])) std::abort();
    const PictureIndex index = BuildPictureIndex(records);
    if (index.size() > kPictureIndexSize || index.size() > records.size()) std::abort();
    for (const PictureIndexEntry& e : index) {
        const std::optional<std::int32_t> found = FindPicture(index, e.Code);
        if (!found || *found > e.Record || records[*found].Code != e.Code) std::abort();
    }
    return 0;
}
