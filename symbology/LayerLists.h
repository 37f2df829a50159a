// The layer list files beside the classifier: "Sloys.rtf" with the display layers and one
// codes file per layer beside it, "AcadSloys.rtf" with the DXF layers and one file per layer
// (its colour name, then its codes) in the folder "AcadSloys" beside it, so that a display
// layer and a DXF layer of the same name keep files of their own. All are RTF, one line per
// paragraph, read as RTF or plain text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace travik {

struct Classifier;
struct Workspace;

inline constexpr const char* kDisplayLayerList = "Sloys.rtf";
inline constexpr const char* kDxfLayerList = "AcadSloys.rtf";
inline constexpr const char* kDxfLayerFolder = "AcadSloys";

// Where the layer lists live: the user's own folder, read first and the only one written,
// and the program's folder with the lists that ship with it, read for what the user's folder
// does not hold (an installed program's data folder cannot be written, and its default
// layers would otherwise never be found). A list is read whole from the first folder that
// has it; each layer's file likewise, so a list the user changed still finds the layers
// that came with the program. A single folder is both.
struct LayerFolders {
    std::string Own;
    std::string Bundled;
    LayerFolders(std::string dir) : Own(dir), Bundled(std::move(dir)) {}  // NOLINT: one folder
    LayerFolders(const char* dir) : LayerFolders(std::string(dir)) {}     // NOLINT
    LayerFolders(std::string own, std::string bundled)
        : Own(std::move(own)), Bundled(std::move(bundled)) {}
};

// The window's: its layer folder and its program folder.
LayerFolders LayerFoldersOf(const Workspace& ws);

// The list file to read: the own one when it exists, else the bundled one when that exists,
// else the own one (which does not exist).
std::string LayerListToRead(const LayerFolders& folders, const char* listName);
// The layer's file to read, in the same order; nullopt when the name cannot be a file.
std::optional<std::string> LayerFileToRead(const LayerFolders& folders, const std::string& name);

// The file of a layer: programDir + "/" + name + ".rtf". Empty when the name cannot be a
// file name there: empty, ".", "..", holding a path separator or a control character,
// longer than kMaxLayerFileNameBytes bytes of UTF-8 with ".rtf", or naming one of the two
// list files themselves (saving its codes would overwrite the list).
// A file name has at most 255 bytes, and saving the file also makes "<name>.bak.tmp-XXXXXX".
inline constexpr std::size_t kMaxLayerFileNameBytes = 255 - 15;
std::optional<std::string> LayerFilePath(const std::string& programDir, const std::string& name);

// The file of a DXF layer: programDir + "/AcadSloys/" + name + ".rtf", by the same rules.
std::optional<std::string> DxfLayerFilePath(const std::string& programDir, const std::string& name);
// The DXF layer's file to read: its own folder's, the bundled one's, and then, for a layer
// set written before DXF layers had a folder of their own, the file of that name beside
// the list while it holds a DXF layer (a colour name on line 1, not a code). nullopt when
// the name cannot be a file; the own path when there is no file at all.
std::optional<std::string> DxfLayerFileToRead(const LayerFolders& folders, const std::string& name);
// Whether the file holds a DXF layer: its first line is not a code.
bool IsDxfLayerFile(const std::string& path);

// The lines of a layer list; empty when the file does not exist. Throws TravikError naming
// the path when it exists but cannot be read.
std::vector<std::string> ReadLayerList(const std::string& path);

// Writes the list (the old one is kept as .bak).
void WriteLayerList(const std::string& path, const std::vector<std::string>& names);

// The codes of lines [firstLine, end) of a layer file, each a decimal integer (blanks
// around it allowed). Throws TravikError naming the path and the line when a line is not
// an integer; empty lines at the end of the file are not lines of codes.
std::vector<std::int32_t> ReadLayerCodes(const std::string& path, std::size_t firstLine = 0);

// A DXF layer file: line 1 the colour name as the colour grid names it (clRed, clNavy...),
// every further line one code.
struct DxfLayerFile {
    std::string ColorName;
    std::vector<std::int32_t> Codes;
};
DxfLayerFile ReadDxfLayerFile(const std::string& path);

// The code fields (text between the first and second ";") of the chosen classifier lines,
// in the order given; the lines a layer's file holds.
std::vector<std::string> SelectedCodeFields(const Classifier& classifier,
                                            const std::vector<int>& selected);

// Outcome of adding or removing a layer; the message to show is named where it is not
// plain success.
enum class LayerEditResult {
    Done,
    NoName,         // "Не указано название слоя!"
    NoColor,        // "Не указан цвет"
    NoCodes,        // "Не отобраны элементы слоя!"
    NoFileForName,  // the name cannot be a file name: nothing is listed or written
};

inline constexpr const char* kNoLayerName = "Не указано название слоя!";
inline constexpr const char* kNoLayerColor = "Не указан цвет";
inline constexpr const char* kNoLayerCodes = "Не отобраны элементы слоя!";

// "Добавить" of the display layer forming: writes the code fields as the layer's codes file
// and appends `name` to Sloys.rtf (a name already there is appended again), both in the own
// folder and together; the list starts from the one read. When either cannot be written
// (TravikError) both are left as they were.
LayerEditResult AddDisplayLayer(const LayerFolders& folders, const std::string& name,
                                const std::vector<std::string>& codeFields);

// "Сохранить" of the DXF layer set-up: the same for AcadSloys.rtf, the file (in the DXF
// layers' folder) starting with the colour name; a name already listed keeps its place.
LayerEditResult AddDxfLayer(const LayerFolders& folders, const std::string& name,
                            const std::string& colorName,
                            const std::vector<std::string>& codeFields);

// "Удалить": removes the first line equal to the name from the list read and saves the list
// in the own folder, then deletes the layer's own file when it exists (a list that cannot be
// saved leaves it). A file that came with the program is left; the list no longer names it.
// The layer of the other kind of that name keeps its file.
void RemoveLayer(const LayerFolders& folders, const std::string& listName,
                 const std::string& name);

// "Изменить цвет": replaces line 1 of the DXF layer's file read, writing it in the own
// folder. Returns false (and writes nothing) when the layer has no file.
bool ChangeDxfLayerColor(const LayerFolders& folders, const std::string& name,
                         const std::string& colorName);

}  // namespace travik

namespace travik {

inline constexpr const char* kNoLayersChosen = "Не указаны слои.";

// "Показать" of the display by layers: the codes of the ticked layers, in list order, each
// layer's codes after the previous one's (a code of two layers is there twice). Message is
// empty on success, else the text to show with the dialog left open: a layer without a
// codes file ("Файл " + path + " не существует."), a line that is not an integer (the file
// and line), or nothing collected (kNoLayersChosen).
struct CodeFilterChoice {
    std::vector<std::int32_t> Codes;
    std::string Message;
};
CodeFilterChoice CollectCodeFilter(const LayerFolders& folders,
                                   const std::vector<std::string>& tickedLayers);

}  // namespace travik
