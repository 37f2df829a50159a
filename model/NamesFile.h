// The names file (".nzm"): one record per map name, in NameList order.
#pragma once

#include <cstdint>
#include <string>

#include "model/Workspace.h"
#include "platform/BinaryIO.h"

namespace travik {

// One name record as the file holds it (the journal stores names the same way).
void WriteNameRecord(BinaryWriter& w, const TNazv& name, const std::string& target);
void ReadNameRecord(BinaryReader& r, TNazv& name);

// Every name of the list. A font name longer than 19 characters keeps its full length in
// the length byte but only its first 19 characters are stored (L is at most 20), which
// is how other programs reading the format expect it. Throws TravikError (naming
// `target`) for texts the format cannot hold.
Bytes EncodeNamesFile(const NameListT& names, const std::string& target = {});

// Appends the records to `names`; a malformed record throws TravikError with `source` and
// what is wrong, keeping the names read before it.
void DecodeNamesFile(const std::uint8_t* data, size_t size, const std::string& source,
                     NameListT& names);

// Creates or replaces the file with every name of NameList.
void WriteNamesFile(const MapState& map, const std::string& path);

// When the file does not exist does nothing; otherwise empties NameList (and
// CurrentName) and reads the file. Names are not drawn while reading.
void ReadNamesFile(MapState& map, const std::string& path);

}  // namespace travik
