// Reading and writing the ".orm" orientation record and the ".dor" residuals.
#include "model/OrientationFile.h"

#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

// The layout is fixed by the order of these writes alone, since the file carries no field names:
// twelve doubles fill bytes 0 to 95, four single bytes 96 to 99, two doubles 100 to 115, and the
// reserved bytes the rest up to 132. DecodeOrientationRecord must read in the same order.
Bytes EncodeOrientationRecord(const OrientationRecord& rec) {
    BinaryWriter w;
    for (double d : {rec.XMax, rec.XMin, rec.YMax, rec.YMin, rec.MeanV, rec.MeanU,
                     rec.AxialMeridian, rec.MeanX, rec.MeanY, rec.CorrA, rec.CorrB, rec.PixelSize})
        w.float64(d);
    w.uint8(rec.CoordKind);
    w.uint8(rec.OrnState);
    w.uint8(rec.Padding[0]);
    w.uint8(rec.Padding[1]);
    w.float64(rec.StretchX);
    w.float64(rec.StretchY);
    for (std::uint8_t b : rec.ReservedBytes) w.uint8(b);
    return std::move(w.data());
}

OrientationRecord DecodeOrientationRecord(const std::uint8_t* data, size_t size,
                                          const std::string& source) {
    // 132 bytes pass and 131 are refused here, before any field is read, so the message can give
    // both sizes.
    if (size < kOrientationRecordSize)
        throw TravikError(source + ": файл ориентирования короче одной записи (" +
                          std::to_string(size) + " из " + std::to_string(kOrientationRecordSize) +
                          " байт)");
    // The reader is given 132 bytes, not `size`, so whatever follows the first record is out of
    // its reach.
    BinaryReader r(data, kOrientationRecordSize, source);
    OrientationRecord rec;
    // The sheet's bounds place every object on the screen and on paper, and the raster
    // transformation gives every point digitized on the scan its coordinates: a field that is
    // no number would put objects nowhere, and a map saved with such vertices would no longer
    // open. An unoriented record holds zeros, which are numbers.
    rec.XMax = r.finite64("XMax");
    rec.XMin = r.finite64("XMin");
    rec.YMax = r.finite64("YMax");
    rec.YMin = r.finite64("YMin");
    rec.MeanV = r.finite64("MeanV");
    rec.MeanU = r.finite64("MeanU");
    rec.AxialMeridian = r.finite64("AxialMeridian");
    rec.MeanX = r.finite64("MeanX");
    rec.MeanY = r.finite64("MeanY");
    rec.CorrA = r.finite64("CorrA");
    rec.CorrB = r.finite64("CorrB");
    rec.PixelSize = r.finite64("PixelSize");
    rec.CoordKind = r.uint8();
    rec.OrnState = r.uint8();
    rec.Padding[0] = r.uint8();
    rec.Padding[1] = r.uint8();
    rec.StretchX = r.finite64("StretchX");
    rec.StretchY = r.finite64("StretchY");
    // Kept rather than skipped, so that loading and then saving writes them back unchanged.
    for (std::uint8_t& b : rec.ReservedBytes) b = r.uint8();
    return rec;
}

OrientationRecord ReadOrientationFile(const std::string& ormPath) {
    Bytes bytes = ReadWholeFile(ormPath);
    return DecodeOrientationRecord(bytes.data(), bytes.size(), ormPath);
}

void WriteOrientationFile(const std::string& ormPath, const OrientationRecord& rec) {
    ReplaceFile(ormPath, AsText(EncodeOrientationRecord(rec)));
}

void LoadOrientation(ViewState& view, const std::string& mapPath) {
    OrientationRecord rec = ReadOrientationFile(ChangeFileExt(mapPath, ".orm"));
    // The bounds now exist twice. MapBoundsOf reads those in view.Orientation, so a change to the
    // view's own copies reaches it only after SaveOrientation.
    view.Orientation = rec;
    view.XMax = rec.XMax;
    view.XMin = rec.XMin;
    view.YMax = rec.YMax;
    view.YMin = rec.YMin;
    view.CoordKind = rec.CoordKind;
    view.AxialMeridian = rec.AxialMeridian;
}

void SaveOrientation(ViewState& view, const std::string& mapPath) {
    // A reference, not a copy: the record in memory holds the new values even when the write below
    // throws.
    OrientationRecord& rec = view.Orientation;
    rec.XMax = view.XMax;
    rec.XMin = view.XMin;
    rec.YMax = view.YMax;
    rec.YMin = view.YMin;
    rec.AxialMeridian = view.AxialMeridian;
    rec.CoordKind = view.CoordKind;
    WriteOrientationFile(ChangeFileExt(mapPath, ".orm"), rec);
}

Bytes EncodeResiduals(const std::vector<Residual>& residuals, const std::string& target) {
    // A hundred residuals pass and 101 throw; the limit also keeps the cast to int32 below in
    // range. An empty list passes and gives a count of 0 alone.
    if (residuals.size() > static_cast<size_t>(kMaxControlPoints))
        throw TravikError(target + ": больше " + std::to_string(kMaxControlPoints) +
                          " опорных точек");
    BinaryWriter w(target);
    w.int32(static_cast<std::int32_t>(residuals.size()));
    for (const Residual& p : residuals) {
        w.float64(p.dx);
        w.float64(p.dy);
    }
    return std::move(w.data());
}

std::vector<Residual> DecodeResiduals(const std::uint8_t* data, size_t size,
                                      const std::string& source) {
    BinaryReader r(data, size, source);
    std::int32_t n = r.int32();
    // The sign is tested before the casts to size_t below, where -1 would turn into a huge count.
    if (n < 0 || n > kMaxControlPoints)
        r.fail("недопустимое число опорных точек " + std::to_string(n));
    // Each pair takes 16 bytes after the 4 of the count: n = 3 needs 48 more, so a file of 52
    // bytes passes and one of 51 is refused.
    if (static_cast<size_t>(n) * 16 > r.remaining())
        r.fail("файл короче, чем требуют " + std::to_string(n) + " опорных точек");
    // Sized only once the count has passed both tests, so a damaged count cannot ask for more than
    // a hundred entries.
    std::vector<Residual> out(static_cast<size_t>(n));
    for (Residual& p : out) {
        p.dx = r.float64();
        p.dy = r.float64();
    }
    return out;
}

void WriteResidualsFile(const std::string& mapPath, const std::vector<Residual>& residuals) {
    std::string path = ChangeFileExt(mapPath, ".dor");
    // The encoding is finished before ReplaceFile is entered, so too many residuals throw while
    // the old file is still untouched.
    ReplaceFile(path, AsText(EncodeResiduals(residuals, path)));
}

std::vector<Residual> ReadResidualsFile(const std::string& dorPath) {
    Bytes bytes = ReadWholeFile(dorPath);
    return DecodeResiduals(bytes.data(), bytes.size(), dorPath);
}

}  // namespace travik
