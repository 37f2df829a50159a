// Reading and writing the ".uzl" node file.
#include "model/NodeFile.h"

#include "model/MapDocument.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {
// Stores map nodes as bare records and reads them back until the bytes run out, since the file
// holds no count. Link values may follow a record on input but are dropped, so a file that had
// them comes out shorter when written again. Both whole-file functions bring NodeCount into line
// with NodeList, and the reader parks the old nodes before filling the list anew.
constexpr size_t kRecordSize = 24;
}

void WriteNodeRecord(BinaryWriter& w, const TUzel& u) {
    w.int32(u.Number);
    w.float64(u.X);
    w.float64(u.Y);
    // A positive count would promise link values that are not written.
    w.int32(u.LinkCount > 0 ? -1 : u.LinkCount);
}

void ReadNodeRecord(BinaryReader& r, TUzel& u) {
    u.Number = r.int32();
    u.X = r.finite64("X");
    u.Y = r.finite64("Y");
    std::int32_t links = r.int32();
    if (links > 0) {
        // A link takes 4 bytes, so 3 links need 12 left; dividing keeps a huge count from
        // overflowing.
        if (static_cast<size_t>(links) > r.remaining() / 4)
            r.fail("число связей узла " + std::to_string(links) + " не помещается в остаток файла");
        r.skip(static_cast<size_t>(links) * 4);
        links = -1;  // the links themselves are not kept
    }
    u.LinkCount = links;
}

Bytes EncodeNodeFile(const NodeListT& nodes) {
    BinaryWriter w;
    // A record is 4 + 8 + 8 + 4 bytes, so the reservation is exact.
    w.data().reserve(nodes.size() * kRecordSize);
    for (const auto& u : nodes) WriteNodeRecord(w, *u);
    return std::move(w.data());
}

void DecodeNodeFile(const std::uint8_t* data, size_t size, const std::string& source,
                    NodeListT& nodes, const std::function<void(const TUzel&)>& nodeRead) {
    BinaryReader r(data, size, source);
    while (!r.atEnd()) {
        auto u = std::make_unique<TUzel>();
        ReadNodeRecord(r, *u);
        nodes.push_back(std::move(u));
        if (nodeRead) nodeRead(*nodes.back());
    }
}

void WriteNodeFile(MapState& map, const std::string& path) {
    if (path.empty()) throw TravikError("Нет имени файла.");
    Bytes bytes = EncodeNodeFile(map.NodeList);
    ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Set last, so a write that throws leaves the count as it was.
    map.NodeCount = static_cast<std::int32_t>(map.NodeList.size());
}

void ReadNodeFile(MapState& map, const std::string& path,
                  const std::function<void(const TUzel&)>& nodeRead) {
    GuardMemory(path, [&] {
        // Loaded before anything is parked, so a failed read leaves the old nodes in place.
        Bytes bytes = ReadWholeFile(path);
        for (auto& u : map.NodeList) ParkRemoved(map, std::move(u));
        map.NodeList.clear();
        map.CurrentNode = nullptr;
        // The destructor also runs while an exception unwinds, so the count covers the nodes read
        // before a bad record.
        struct CountOnExit {
            MapState& m;
            ~CountOnExit() { m.NodeCount = static_cast<std::int32_t>(m.NodeList.size()); }
        } count{map};
        DecodeNodeFile(bytes.data(), bytes.size(), path, map.NodeList, nodeRead);
    });
}

}  // namespace travik
