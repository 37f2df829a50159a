#include "model/Join.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/OrientationFile.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {
namespace {

namespace fs = std::filesystem;

// Keeps the first maps of the choice: of 1200 the last 200 are dropped without a message.
std::vector<std::string> Capped(const std::vector<std::string>& maps) {
    if (maps.size() <= kMaxJoinedMaps) return maps;
    return {maps.begin(), maps.begin() + kMaxJoinedMaps};
}

// The same file however the two paths spell it (relative, "..", links).
bool SameFile(const std::string& a, const std::string& b) {
    // weakly_canonical also resolves a path whose last parts do not exist, as an output's often do
    // not. When it fails, the two spellings are compared as they stand.
    std::error_code ec;
    const fs::path ca = fs::weakly_canonical(a, ec);
    if (ec) return a == b;
    const fs::path cb = fs::weakly_canonical(b, ec);
    if (ec) return a == b;
    return ca == cb;
}

constexpr const char* kMapExtensions[] = {".orm", ".bim", ".nzm"};
constexpr const char* kJoinOutOfMemory = "Недостаточно памяти для объединения карт; общий файл не записан";

}  // namespace

std::string JoinedMapPath(const std::vector<std::string>& maps, const std::string& name) {
    if (maps.empty()) throw TravikError("Не выбрано ни одного файла");
    if (name.empty()) throw TravikError("Не указано имя общего файла");
    return (fs::path(maps.front()).parent_path() / (name + ".bim")).string();
}

JoinedMap ReadJoinedMap(const std::vector<std::string>& allMaps) {
    const std::vector<std::string> maps = Capped(allMaps);
    if (maps.empty()) throw TravikError("Не выбрано ни одного файла");
    JoinedMap joined;

    // Bounds first: every orientation is read before any object, so a map that cannot
    // be oriented stops the join before the slow part.
    double axialMeridian = 0;
    for (size_t i = 0; i < maps.size(); ++i) {
        const OrientationRecord rec = ReadOrientationFile(ChangeFileExt(maps[i], ".orm"));
        joined.SheetBounds.push_back({rec.XMin, rec.XMax, rec.YMin, rec.YMax});
        if (i == 0) {
            axialMeridian = rec.AxialMeridian;
            joined.Orientation = rec;
        }
        OrientationRecord& out = joined.Orientation;
        const double xMax = std::max(out.XMax, rec.XMax), xMin = std::min(out.XMin, rec.XMin);
        const double yMax = std::max(out.YMax, rec.YMax), yMin = std::min(out.YMin, rec.YMin);
        out = rec;  // the last map's record is the one kept
        out.XMax = xMax;
        out.XMin = xMin;
        out.YMax = yMax;
        out.YMin = yMin;
    }
    joined.Orientation.AxialMeridian = axialMeridian;
    joined.Orientation.OrnState = 1;

    std::int32_t largest = -1;
    for (size_t sheet = 0; sheet < maps.size(); ++sheet) {
        const std::string bim = ChangeFileExt(maps[sheet], ".bim");
        if (!FileExists(bim)) {
            joined.Messages.push_back("Файл " + bim + " не существует");
            continue;
        }
        MapState one;
        ReadMapFile(one, bim);
        for (auto& obj : one.ObjectList) {
            largest = std::max(largest, obj->Number);
            joined.Map.ObjectList.push_back(std::move(obj));
            joined.ObjectSheet.push_back(static_cast<std::int32_t>(sheet));
        }
    }
    joined.Map.ObjectCounter =
        std::max(static_cast<std::int32_t>(joined.Map.ObjectList.size()), largest);

    for (const std::string& m : maps) {
        MapState one;
        ReadNamesFile(one, ChangeFileExt(m, ".nzm"));
        for (auto& name : one.NameList) joined.Map.NameList.push_back(std::move(name));
    }
    return joined;
}

void CheckJoinOutput(const std::string& outMapPath, const std::vector<std::string>& maps) {
    for (const char* outExt : kMapExtensions) {
        const std::string out = ChangeFileExt(outMapPath, outExt);
        for (const std::string& m : maps)
            for (const char* inExt : kMapExtensions)
                if (SameFile(out, ChangeFileExt(m, inExt)))
                    throw TravikError("Общий файл " + out +
                                      " заменил бы файл объединяемой карты");
    }
}

// The three files go in together: a join that fails on the way (a full disk) must not leave
// the new bounds beside an earlier join's objects, nor files of a join that did not happen.
void WriteJoinedMap(JoinedMap& joined, const std::string& outMapPath) {
    const std::string orm = ChangeFileExt(outMapPath, ".orm"), bim = ChangeFileExt(outMapPath, ".bim"),
                      nzm = ChangeFileExt(outMapPath, ".nzm");
    const Bytes orientation = EncodeOrientationRecord(joined.Orientation);
    const Bytes objects = EncodeMapFile(joined.Map, bim);
    const Bytes names = EncodeNamesFile(joined.Map.NameList, nzm);
    ReplaceFiles({{orm, AsText(orientation)}, {bim, AsText(objects)}, {nzm, AsText(names)}});
    joined.Map.MapFileName = bim;
}

JoinedMap JoinMaps(const std::vector<std::string>& allMaps, const std::string& outMapPath,
                    const JoinOptions& options) {
    const std::vector<std::string> maps = Capped(allMaps);
    if (maps.empty()) throw TravikError("Не выбрано ни одного файла");
    CheckJoinOutput(outMapPath, maps);
    // All the maps are in memory at once, and the joined files are built there before any
    // is written: running out on the way is said, and nothing is written.
    try {
        JoinedMap joined = ReadJoinedMap(maps);
        if (options.Snap > 0) SnapSheetEdges(joined, options.Snap);
        WriteJoinedMap(joined, outMapPath);
        return joined;
    } catch (const std::bad_alloc&) {
        throw TravikError(kJoinOutOfMemory);
    } catch (const std::length_error&) {
        throw TravikError(kJoinOutOfMemory);
    }
}

}  // namespace travik
