// The orientation file (".orm", one 132-byte OrientationRecord) and the residuals file
// (".dor", the misfits at the control points of the last orientation).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geodesy/OrientationRecord.h"
#include "model/Workspace.h"
#include "platform/BinaryIO.h"

namespace travik {

constexpr size_t kOrientationRecordSize = 132;
// Ten typed control points at most; grid crosses may bring the table to a hundred.
constexpr int kMaxControlPoints = 100;

// The record's 132 bytes; padding and reserved bytes are written as the record holds them.
Bytes EncodeOrientationRecord(const OrientationRecord& rec);
// The first record of an ".orm" file; a longer file is accepted and the rest ignored, a
// shorter one throws TravikError naming `source`.
OrientationRecord DecodeOrientationRecord(const std::uint8_t* data, size_t size,
                                          const std::string& source);

OrientationRecord ReadOrientationFile(const std::string& ormPath);
void WriteOrientationFile(const std::string& ormPath, const OrientationRecord& rec);

// Opening a map: reads "<map>.orm" into the record in memory and only then copies the
// bounds into the view bounds and CoordKind and AxialMeridian into their copies, so a
// failed read leaves all of them as they were.
void LoadOrientation(ViewState& view, const std::string& mapPath);

// "Сохранить ориентировку": the view bounds, AxialMeridian and CoordKind go into the
// record in memory (every other byte stays), which is written to "<map>.orm".
void SaveOrientation(ViewState& view, const std::string& mapPath);

// One control point's residual: given minus computed, metres.
struct Residual {
    double dx = 0;
    double dy = 0;
    bool operator==(const Residual&) const = default;
};

// The ".dor" file: int32 n (1 to 100), then n pairs of doubles. Reading refuses a count
// outside 0..100 and a file shorter than its count says; extra bytes are ignored.
Bytes EncodeResiduals(const std::vector<Residual>& residuals, const std::string& target = {});
std::vector<Residual> DecodeResiduals(const std::uint8_t* data, size_t size,
                                      const std::string& source);
void WriteResidualsFile(const std::string& mapPath, const std::vector<Residual>& residuals);
std::vector<Residual> ReadResidualsFile(const std::string& dorPath);

}  // namespace travik
