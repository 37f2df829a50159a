// The rules of the classifier editor: the 15 x 15 picture grid and the record it composes,
// the pictures held while a classifier is edited (ZnakList), storing a picture in a pictures
// file, showing and stepping through pictures, and loading and saving a classifier with its
// pictures. The editor's window only moves values between these and its widgets.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Obj.h"
#include "symbology/Pictures.h"

namespace travik {

// The drawing image (192 x 171): cells of 10 pixels, grid lines at x = 20, 30, ..., 170 and
// y = 10, 20, ..., 160.
inline constexpr int kGridCells = 15;
inline constexpr int kGridCellSize = 10;
inline constexpr int kGridLeft = 20;
inline constexpr int kGridTop = 10;
inline constexpr int kGridRight = kGridLeft + kGridCells * kGridCellSize;   // 170
inline constexpr int kGridBottom = kGridTop + kGridCells * kGridCellSize;  // 160

// A cell of the grid, column and row 1 .. 15.
struct GridCell {
    int Column = 0;
    int Row = 0;
    bool operator==(const GridCell&) const = default;
};
// The cell that falls on the object's point (offset 3, 3 in the record).
inline constexpr GridCell kAnchorCell{8, 8};

// The cell under a press at (x, y) of the drawing image; none outside the grid's inside
// (20 < x < 170, 10 < y < 160).
std::optional<GridCell> GridCellAt(int x, int y);
// The pixel inside a cell that its fill starts from: ((column - 1)·10 + 25, (row - 1)·10 + 15).
TGn CellFillPoint(GridCell cell);

class PictureGrid {
public:
    bool IsSet(GridCell cell) const { return cells_[Slot(cell)]; }
    void Set(GridCell cell, bool on) { cells_[Slot(cell)] = on; }
    // Sets an empty cell, clears a set one; returns whether it is set now.
    bool Toggle(GridCell cell);
    void Clear() { cells_.fill(false); }
    int Count() const;

    // The picture of the set cells in `color` for `code`: the cells scanned column by column,
    // each column from row 1 to 15, every set cell the pixel (column - 5, row - 5).
    PictureRecord Compose(std::int32_t code, TColor color) const;
    // The cells of a record's pixels.
    static PictureGrid FromRecord(const PictureRecord& record);

    bool operator==(const PictureGrid&) const = default;

private:
    static std::size_t Slot(GridCell c) {
        return static_cast<std::size_t>((c.Column - 1) * kGridCells + (c.Row - 1));
    }
    std::array<bool, kGridCells * kGridCells> cells_{};
};

// Where the preview (86 x 86) plots a record's pixels at `scale` ("Масштаб изображения",
// 1 .. 10): a picture just composed at (25 + scale·X, 25 + scale·Y), a stored picture shown
// with its anchor near the middle, at (41 + scale·(X - 3), 41 + scale·(Y - 3)).
std::vector<TGn> ComposedPreviewPoints(const PictureRecord& record, int scale);
std::vector<TGn> StoredPreviewPoints(const PictureRecord& record, int scale);

// The integer a code box holds (blanks around it allowed); none for anything else.
std::optional<std::int32_t> ParseCodeBox(std::string_view text);
inline constexpr const char* kCodeNotInteger = "Код должен быть целым числом";

// What stops the name and code boxes from making a classifier line; empty when nothing. A
// ";" in the name would move every field after it, and the file is written in cp1251.
std::string CheckEntryBoxes(std::string_view name, std::string_view code);

// The lines whose code field, read as an integer, is `code` ("Поиск").
std::vector<std::string> LinesWithCode(const std::vector<std::string>& lines, std::int32_t code);

inline constexpr const char* kReplacedInList = "Заменен в ZnakList";
inline constexpr const char* kAskReplacePicture = "Знак с таким кодом уже есть.Заменить?";
inline constexpr const char* kLastPicture = "Последний рисунок.";
inline constexpr const char* kFirstPicture = "Первый рисунок.";
inline constexpr const char* kCodeNotFound = "Код не найден ";
inline constexpr const char* kApplyNow = "Учесть измениения немедленно?";

// The message for a pictures file that already holds the 900 pictures that are drawn.
std::string PicturesFileFullText(const std::string& path);

// The classifier editor's state while its window is open.
class ClassifierEditor {
public:
    // Opened over the pictures file in use: a picture stored before another classifier is
    // loaded goes there.
    explicit ClassifierEditor(std::string picturesFile) : PicturesFile(std::move(picturesFile)) {}

    std::vector<PictureRecord> ZnakList;  // in load order; replaced pictures move to the end
    PictureRecord Buffer;                 // the picture composed or shown last
    bool Composed = false;                // a composed picture waits for "Добавить "
    int Current = 0;                      // the current picture of ZnakList
    PictureGrid Grid;
    std::string ClassifierFile;  // the classifier loaded or saved; empty: a new one
    std::string PicturesFile;    // where stored pictures go; empty: nowhere yet
    // A picture of ZnakList that no file holds: added while there was no pictures file, it
    // is written only by "Сохранить" of a classifier whose pictures file is new. Leaving
    // (or "Новый", "Загрузить") would drop it, so the window asks first.
    bool PicturesWaiting = false;

    // "Загрузить": the lines of the classifier at `path` and, when the ".ris" of the same
    // name exists, all its pictures (not only the 900 that are drawn). Throws TravikError
    // naming the file, changing nothing, when either cannot be read. Returns the lines and
    // what reading the pictures skipped (empty when nothing).
    struct Loaded {
        std::vector<std::string> Lines;
        std::string Warning;
    };
    Loaded Load(const std::string& path);

    // "Новый": no pictures and no files.
    void New();

    // The right press on the grid: the grid's picture for `code` in `color` goes to Buffer.
    void Compose(std::int32_t code, TColor color);

    // "Добавить ", first step: Buffer into ZnakList, replacing (and moving to the end) the
    // picture of the same code. Returns true when it replaced one.
    bool AddToList();

    // "Добавить ", second step: Buffer into PicturesFile, over the first of its drawn
    // records (the first 900) with the same code when `confirmReplace` agrees, else after
    // the file's last whole record. A file that already holds 900 records without the code
    // is left alone (a record past them would never be drawn). The file is replaced whole
    // (ReplaceFile), so a failed write leaves it as it was; throws TravikError then, or
    // when it cannot be read. A stored picture that replaces a record becomes the current
    // one, at its place in ZnakList. Without a pictures file (NoFile) the picture waits in ZnakList
    // (PicturesWaiting).
    enum class Stored { NoFile, Appended, Replaced, Declined, Full };
    struct StoreResult {
        Stored What = Stored::NoFile;
        std::size_t Record = 0;  // the record written
    };
    StoreResult StoreInFile(const std::function<bool()>& confirmReplace);

    // "Показать рисунок": the positions in ZnakList of the pictures of `code`, in order; the
    // grid holds the last of them (cleared when there is none).
    std::vector<std::size_t> ShowCode(std::int32_t code);

    // "Следующий рисунок" (+1) and "Предыдущий рисунок" (-1): the current picture moves and
    // goes to Buffer. Past either end the index stops one beyond it, so the next step the
    // other way returns to the last or the first picture.
    enum class StepResult { Shown, PastLast, BeforeFirst };
    StepResult Step(int delta);

    // "С первого".
    void ToFirst();

    // "Сохранить" under `name`: the lines as the RTF document "<name>.smn" and, when
    // "<name>.ris" does not exist yet, ZnakList into it (an existing pictures file receives
    // pictures through "Добавить " only). Both are replaced together (ReplaceFiles): a save
    // that fails leaves both as they were. Throws TravikError then, and for a line longer
    // than a classifier read back may have (TextListDocument), before writing anything.
    struct Saved {
        std::string Classifier;
        std::string Pictures;
        bool PicturesWritten = false;
    };
    Saved Save(const std::string& name, const std::vector<std::string>& lines);
};

}  // namespace travik
