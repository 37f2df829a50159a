// The map file (".bim"): the header (ObjectCounter, NodeCount) and one record per object
// with its characteristics and vertices, read and written as whole files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/Workspace.h"
#include "platform/BinaryIO.h"

namespace travik {

// What the window plugs into a read: the progress bar and the drawing of each object as
// soon as it has been read, so that a large map builds up on the screen while it loads.
struct MapReadHooks {
    std::function<void(int percent)> Progress;  // called when the percentage changes
    std::function<void(TObj&)> ObjectRead;      // the object has just been appended
};

// One object record as the file holds it; the journal stores objects the same way. `data`
// is the start of the buffer the reader reads.
void WriteObjectRecord(BinaryWriter& w, const TObj& obj, const std::string& target);
void ReadObjectRecord(BinaryReader& r, const std::uint8_t* data, TObj& obj);

// Header plus every object that has vertices, in ObjectList order. Throws TravikError
// (naming `target`) when a text cannot be stored: more than 255 characters, characters
// outside cp1251, more than 255 characteristics.
Bytes EncodeMapFile(const MapState& map, const std::string& target = {},
                    const std::function<void(int percent)>& progress = {});

// Reads the header into ObjectCounter and NodeCount and appends the objects to
// ObjectList (which the caller has emptied). A malformed record throws TravikError with
// `source` and what is wrong; the objects read before it stay in the list.
void DecodeMapFile(const std::uint8_t* data, size_t size, const std::string& source, MapState& map,
                   const MapReadHooks& hooks = {});

// Replaces the file at `path` (the old one is kept as "<path>.bak"). ObjectCounter is
// written as it stands even when objects without vertices are left out.
void WriteMapFile(const MapState& map, const std::string& path,
                  const std::function<void(int percent)>& progress = {});

// Empties ObjectList, PointList and the pointers into them, then reads the file. A missing
// file throws "Файл <path> не существует" and leaves the map untouched.
// The file is read a few megabytes at a time, never held whole beside the objects.
void ReadMapFile(MapState& map, const std::string& path, const MapReadHooks& hooks = {});

// ReadMapFile with chunks of the given size (tests read with tiny ones, so that records
// are cut at every possible place).
void ReadMapFileInChunks(MapState& map, const std::string& path, size_t chunkBytes,
                         const MapReadHooks& hooks = {});

}  // namespace travik
