// The node file (".uzl"): 24-byte records (Number, X, Y, LinkCount), one per node.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/Workspace.h"
#include "platform/BinaryIO.h"

namespace travik {

// One node record (the journal stores nodes the same way).
void WriteNodeRecord(BinaryWriter& w, const TUzel& node);
void ReadNodeRecord(BinaryReader& r, TUzel& node);

// Every node of the list. Links are never recorded: LinkCount is written as -1 (or the 0
// a read file held), so that no link values are expected after the record.
Bytes EncodeNodeFile(const NodeListT& nodes);

// Appends the records to `nodes`, skipping any link values after a record. A malformed
// record throws TravikError with `source`; the nodes read before it are kept.
void DecodeNodeFile(const std::uint8_t* data, size_t size, const std::string& source,
                    NodeListT& nodes, const std::function<void(const TUzel&)>& nodeRead = {});

// An empty path throws "Нет имени файла."; otherwise replaces the file and sets NodeCount.
void WriteNodeFile(MapState& map, const std::string& path);

// Empties NodeList (and CurrentNode), reads the file, calling `nodeRead` for each node (the
// window draws it with radius 3), and sets NodeCount, also when a bad record stops it.
void ReadNodeFile(MapState& map, const std::string& path,
                  const std::function<void(const TUzel&)>& nodeRead = {});

}  // namespace travik
