// Joining adjacent map sheets digitized separately into one map: the orientation records'
// bounds are merged, the objects and the names of every map are appended in the order the
// maps are given, and the joined ".orm", ".bim" and ".nzm" are written together.
#pragma once

#include <string>
#include <vector>

#include "geodesy/OrientationRecord.h"
#include "model/ObjectIndex.h"
#include "model/Workspace.h"

namespace travik {

// The most maps one join takes; the rest of a longer choice is left out.
constexpr size_t kMaxJoinedMaps = 1000;

struct JoinedMap {
    // The last map's record with the bounds of all the maps, the first map's axial
    // meridian and OrnState 1.
    OrientationRecord Orientation;
    // ObjectList: the objects of every map in order, numbers as they were. NameList: the
    // names of every map that has a names file, in order. ObjectCounter: at least the
    // number of objects and the largest object number, so that a new object never takes
    // a number the joined list already holds. Nodes are not joined.
    MapState Map;
    // One "Файл ... не существует" per map without a map file; those maps add no objects.
    std::vector<std::string> Messages;
    // For each object of Map.ObjectList, the map it came from (its index in the choice),
    // and the bounds of each map's orientation record.
    std::vector<std::int32_t> ObjectSheet;
    std::vector<GroundBox> SheetBounds;
    // What SnapSheetEdges did: the line ends moved and the lines joined into others.
    int SnappedEnds = 0;
    int JoinedLines = 0;
};

struct JoinOptions {
    // Metres; 0: the sheets' lines are left as they were read.
    double Snap = 0;
};

// Line ends of different maps within `snap` metres of each other, each within `snap` of
// its own map's frame, go to one point (their mean); then two lines of the same code (and
// the same elevation) whose ends were brought together there, and no other line of that
// code ends there, become one object: the one earlier in the list takes the other's
// vertices and characteristics and its end node, the other goes. Counts go to SnappedEnds
// and JoinedLines.
void SnapSheetEdges(JoinedMap& joined, double snap);

// The join's report of the snap: "Сведено концов линий у рамок: N, соединено линий: K".
std::string SnapReport(const JoinedMap& joined);

// The joined map's files: the folder of the first map, `name` and ".bim" (".orm" and
// ".nzm" beside it). Throws TravikError when no map is given or the name is empty.
std::string JoinedMapPath(const std::vector<std::string>& maps, const std::string& name);

// Reads every map (any of its files' paths: the extension is replaced). Nothing is
// written. A map whose orientation file is missing or unreadable, or whose map or names
// file is malformed, throws TravikError with that file's path.
JoinedMap ReadJoinedMap(const std::vector<std::string>& maps);

// Refuses (TravikError) an output whose ".orm", ".bim" or ".nzm" is a file of one of `maps`.
void CheckJoinOutput(const std::string& outMapPath, const std::vector<std::string>& maps);

// Writes `joined` as `outMapPath` (".bim") with its ".orm" and ".nzm"; the map's
// MapFileName becomes that path.
void WriteJoinedMap(JoinedMap& joined, const std::string& outMapPath);

// The whole join of the program and the scripts: refuses an empty choice, an output that
// would replace one of the inputs, any input that cannot be read and a join beyond the
// memory left, before writing anything; returns what was joined.
JoinedMap JoinMaps(const std::vector<std::string>& maps, const std::string& outMapPath,
                    const JoinOptions& options = {});

}  // namespace travik
