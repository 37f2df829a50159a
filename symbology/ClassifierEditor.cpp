/*
 * Holds the picture grid's conversions and the editor's working state behind the classifier
 * window. A picture travels from the grid through Compose into Buffer, then by AddToList into
 * ZnakList, and by StoreInFile into the pictures file. StoreInFile expects AddToList to have run
 * first, since it looks for Buffer's code in ZnakList to set Current. Load and Save do the work
 * that can throw before they change any member, so a failure leaves the editor's state as it was.
 */
#include "symbology/ClassifierEditor.h"

#include <algorithm>

#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Rtf.h"
#include "symbology/Classifier.h"

namespace travik {

namespace {

// The offset of a pixel in the record from its cell: column and row minus 5.
constexpr int kCellToOffset = 5;

// The shift is taken off before scaling, so the pixel equal to it lands on the origin at any
// scale: with origin 41 and shift 3, pixel 3 plots at 41, and pixel 5 at scale 4 plots at 49.
std::vector<TGn> PreviewPoints(const PictureRecord& record, int origin, int shift, int scale) {
    std::vector<TGn> points;
    points.reserve(record.Count);
    for (int k = 0; k < record.Count; ++k)
        points.push_back({origin + scale * (record.X[k] - shift),
                          origin + scale * (record.Y[k] - shift)});
    return points;
}

// Reads just the leading integer of the record, so a record whose pixels are unsound can still be
// matched by its code. The caller must keep recordNo below the number of whole records, as the
// offset is not checked here.
std::int32_t CodeOfRecord(const Bytes& bytes, std::size_t recordNo, const std::string& source) {
    BinaryReader r(bytes.data() + recordNo * kPictureRecordSize, kPictureRecordSize, source);
    return r.int32();
}

}  // namespace

std::optional<GridCell> GridCellAt(int x, int y) {
    // The outer grid lines belong to no cell. The strict bounds also keep the division in range: x
    // = 169 gives 149 / 10 + 1 = 15, while 170 would give column 16. An inner line counts to the
    // cell after it, so x = 30 is column 2.
    if (x <= kGridLeft || x >= kGridRight || y <= kGridTop || y >= kGridBottom)
        return std::nullopt;
    return GridCell{(x - kGridLeft) / kGridCellSize + 1, (y - kGridTop) / kGridCellSize + 1};
}

TGn CellFillPoint(GridCell cell) {
    return {(cell.Column - 1) * kGridCellSize + kGridLeft + 5,
            (cell.Row - 1) * kGridCellSize + kGridTop + 5};
}

bool PictureGrid::Toggle(GridCell cell) {
    const bool on = !IsSet(cell);
    Set(cell, on);
    return on;
}

int PictureGrid::Count() const {
    return static_cast<int>(std::count(cells_.begin(), cells_.end(), true));
}

PictureRecord PictureGrid::Compose(std::int32_t code, TColor color) const {
    PictureRecord rec;
    rec.Code = code;
    rec.Color = color;
    int k = 0;
    // Cells 1 to 15 become offsets -4 to 10, and the anchor cell (8, 8) becomes (3, 3). At most
    // 225 cells can be set, so the count fits the record's one-byte field.
    for (int i = 1; i <= kGridCells; ++i)
        for (int j = 1; j <= kGridCells; ++j)
            if (IsSet({i, j})) {
                rec.X[k] = i - kCellToOffset;
                rec.Y[k] = j - kCellToOffset;
                ++k;
            }
    rec.Count = static_cast<std::uint8_t>(k);
    return rec;
}

PictureGrid PictureGrid::FromRecord(const PictureRecord& record) {
    PictureGrid grid;
    // Bounded by the array as well as by Count, so a record with too large a count is not read
    // past its pixels.
    for (int k = 0; k < record.Count && k < kPictureMaxPixels; ++k) {
        const GridCell cell{record.X[k] + kCellToOffset, record.Y[k] + kCellToOffset};
        // A record read from a file has its pixels checked; one made elsewhere may not.
        if (cell.Column >= 1 && cell.Column <= kGridCells && cell.Row >= 1 &&
            cell.Row <= kGridCells)
            grid.Set(cell, true);
    }
    return grid;
}

std::vector<TGn> ComposedPreviewPoints(const PictureRecord& record, int scale) {
    return PreviewPoints(record, 25, 0, scale);
}

std::vector<TGn> StoredPreviewPoints(const PictureRecord& record, int scale) {
    return PreviewPoints(record, 41, kPictureAnchor, scale);
}

std::optional<std::int32_t> ParseCodeBox(std::string_view text) {
    // The same parser reads the code field of classifier lines, so a code accepted here also reads
    // back from the file.
    return ParseClassifierInt(text);
}

std::string CheckEntryBoxes(std::string_view name, std::string_view code) {
    if (name.find(';') != std::string_view::npos)
        return "Название не может содержать \";\"";
    if (!fitsCp1251(name)) return "Название содержит знаки, которых нет в кодировке Windows-1251";
    if (!ParseCodeBox(code)) return kCodeNotInteger;
    return {};
}

std::vector<std::string> LinesWithCode(const std::vector<std::string>& lines, std::int32_t code) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        // Codes are compared as numbers, not text, so a field " 71 " matches 71. A line whose code
        // field is no integer never matches.
        const std::optional<std::int32_t> c = ParseClassifierInt(ClassifierField(line, 1));
        if (c && *c == code) found.push_back(line);
    }
    return found;
}

std::string PicturesFileFullText(const std::string& path) {
    return path + ": в файле уже " + std::to_string(kPictureIndexSize) +
           " рисунков, а рисунки после них не показываются. Рисунок в файл не записан.";
}

ClassifierEditor::Loaded ClassifierEditor::Load(const std::string& path) {
    Loaded loaded;
    loaded.Lines = LoadClassifier(path).Lines;
    const std::string pictures = ChangeFileExt(path, ".ris");
    std::vector<PictureRecord> list;
    if (FileExists(pictures)) {
        // Read into a local list while the members still hold the old classifier, because reading
        // may throw.
        SoundPictureRecords sound = GuardMemory(pictures, [&] {
            return ReadSoundPictureRecords(ReadWholeFile(pictures), pictures);
        });
        loaded.Warning = sound.Warning(pictures);
        list = std::move(sound.Records);
    }
    // The pictures file is the classifier's even when it is not there yet: saving or
    // storing a picture makes it.
    ZnakList = std::move(list);
    // The list now mirrors the new classifier's file, or is empty, so no picture is left waiting.
    PicturesWaiting = false;
    PicturesFile = pictures;
    ClassifierFile = path;
    Current = 0;
    return loaded;
}

void ClassifierEditor::New() {
    PicturesFile.clear();
    ClassifierFile.clear();
    ZnakList.clear();
    PicturesWaiting = false;
    Current = 0;
}

void ClassifierEditor::Compose(std::int32_t code, TColor color) {
    Buffer = Grid.Compose(code, color);
    Composed = true;
}

bool ClassifierEditor::AddToList() {
    const auto same = std::find_if(ZnakList.begin(), ZnakList.end(),
                                   [&](const PictureRecord& r) { return r.Code == Buffer.Code; });
    // Settled before the erase, which invalidates the iterator. Only the first picture of the code
    // is removed, and Buffer always ends up last.
    const bool replaced = same != ZnakList.end();
    if (replaced) ZnakList.erase(same);
    ZnakList.push_back(Buffer);
    return replaced;
}

ClassifierEditor::StoreResult ClassifierEditor::StoreInFile(
    const std::function<bool()>& confirmReplace) {
    if (PicturesFile.empty() || !FileExists(PicturesFile)) {
        PicturesWaiting = true;
        return {Stored::NoFile, 0};
    }
    Bytes bytes = GuardMemory(PicturesFile, [&] { return ReadWholeFile(PicturesFile); });
    // Whole-number division leaves a partial record at the end out of the count.
    const std::size_t records = bytes.size() / kPictureRecordSize;
    const std::size_t drawn = std::min(records, kPictureIndexSize);
    std::optional<std::size_t> same;
    // Stops at the first match and looks only at the drawn records, so a same code further on in a
    // longer file is not replaced.
    for (std::size_t i = 0; i < drawn && !same; ++i)
        if (CodeOfRecord(bytes, i, PicturesFile) == Buffer.Code) same = i;

    StoreResult result;
    if (same) {
        // Asked before anything is written; declining leaves the file and Current untouched.
        if (!confirmReplace()) return {Stored::Declined, *same};
        result = {Stored::Replaced, *same};
    } else {
        // Reached only when no drawn record has the code, so a full file can still have a picture
        // replaced.
        if (records >= kPictureIndexSize) return {Stored::Full, records};
        // Bytes past the last whole record are no record: the new one takes their place.
        bytes.resize(records * kPictureRecordSize);
        // Adds one zeroed record at index `records`, which the copy below then overwrites.
        bytes.resize(bytes.size() + kPictureRecordSize);
        result = {Stored::Appended, records};
    }
    // Every other record keeps its bytes, sound or not.
    const Bytes record = WritePictureRecords({Buffer});
    std::copy(record.begin(), record.end(), bytes.begin() + result.Record * kPictureRecordSize);
    ReplaceFile(PicturesFile,
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // The current picture is a place in ZnakList, where "Добавить " put the picture last;
    // the record's place in the file is another order.
    if (result.What == Stored::Replaced) {
        // Searches from the end, so it finds the picture AddToList appended even if the list holds
        // others of that code. The decrement inside the condition keeps the unsigned index from
        // wrapping, also for an empty list.
        for (std::size_t i = ZnakList.size(); i-- > 0;)
            if (ZnakList[i].Code == Buffer.Code) {
                Current = static_cast<int>(i);
                break;
            }
    }
    return result;
}

std::vector<std::size_t> ClassifierEditor::ShowCode(std::int32_t code) {
    std::vector<std::size_t> shown;
    Grid.Clear();
    for (std::size_t i = 0; i < ZnakList.size(); ++i)
        if (ZnakList[i].Code == code) {
            shown.push_back(i);
            // Each match replaces the whole grid rather than adding to it, so the last one
            // remains.
            Grid = PictureGrid::FromRecord(ZnakList[i]);
        }
    return shown;
}

ClassifierEditor::StepResult ClassifierEditor::Step(int delta) {
    // With three pictures and Current 2, a step of +1 gives 3 and PastLast; a step of -1 then
    // returns to 2. A Current of 7 counts as 3 first, so -1 also shows picture 2. At either end
    // Buffer keeps its former picture.
    const int size = static_cast<int>(ZnakList.size());
    // A current picture beyond the list (a record number of the file) is taken as one beyond.
    Current = std::clamp(std::clamp(Current, -1, size) + delta, -1, size);
    if (Current >= size) return StepResult::PastLast;
    if (Current < 0) return StepResult::BeforeFirst;
    Buffer = ZnakList[static_cast<std::size_t>(Current)];
    return StepResult::Shown;
}

void ClassifierEditor::ToFirst() {
    Current = 0;
    Grid.Clear();
}

ClassifierEditor::Saved ClassifierEditor::Save(const std::string& name,
                                               const std::vector<std::string>& lines) {
    Saved saved;
    saved.Classifier = ChangeFileExt(name, ".smn");
    saved.Pictures = ChangeFileExt(name, ".ris");
    // Both files or neither: a classifier whose new pictures could not be written is not
    // left behind without them.
    const std::string classifier = TextListDocument(saved.Classifier, lines);
    std::vector<FileContents> files{{saved.Classifier, classifier}};
    Bytes pictures;
    if (!FileExists(saved.Pictures)) {
        pictures = WritePictureRecords(ZnakList);
        files.push_back({saved.Pictures, AsText(pictures)});
        saved.PicturesWritten = true;
    }
    ReplaceFiles(files);
    // Cleared only if ZnakList was written; an existing pictures file was left alone, so a waiting
    // picture is still in no file.
    if (saved.PicturesWritten) PicturesWaiting = false;
    ClassifierFile = saved.Classifier;
    PicturesFile = saved.Pictures;
    return saved;
}

}  // namespace travik
