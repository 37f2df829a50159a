#include "symbology/LayerLists.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Rtf.h"
#include "model/Workspace.h"
#include "symbology/Classifier.h"

namespace travik {

namespace {

bool IsListFileName(const std::string& fileName) {
    return fileName == kDisplayLayerList || fileName == kDxfLayerList;
}

// The error_code overload turns a missing or unreachable path into false instead of an exception.
// A directory of that name gives false too.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// A DXF layer of a set written before the DXF layers had their folder has its file where a
// display layer of its name writes and deletes its own: it moves to its folder first.
// The file to write in its folder (path and text), if any.
struct MovedFile {
    std::string Path, Text;
};
std::optional<MovedFile> DxfLayerMovedAside(const LayerFolders& folders, const std::string& name) {
    const std::optional<std::string> shared = LayerFilePath(folders.Own, name);
    const std::optional<std::string> own = DxfLayerFilePath(folders.Own, name);
    if (!shared || !own || IsFile(*own) || !IsFile(*shared) || !IsDxfLayerFile(*shared))
        return std::nullopt;
    return MovedFile{*own, TextListDocument(*own, ReadTextListFile(*shared))};
}

void MakeFolderOf(const std::string& file) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
}

LayerEditResult AddLayer(const LayerFolders& folders, const char* listName,
                         const std::string& name, std::vector<std::string> fileLines) {
    // A name that cannot be a file adds nothing to the list, which would otherwise name a
    // layer without codes. The layer's file and the list are written together: either that
    // cannot be written leaves both as they were (the user's codes of a layer added anew too).
    const bool dxf = std::string(listName) == kDxfLayerList;
    const std::optional<std::string> file =
        dxf ? DxfLayerFilePath(folders.Own, name) : LayerFilePath(folders.Own, name);
    if (!file) return LayerEditResult::NoFileForName;
    std::vector<std::string> list = ReadLayerList(LayerListToRead(folders, listName));
    // A DXF layer saved again is the same layer: listed twice it would be in the drawing's
    // layer table twice.
    if (!dxf || std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
    const std::string listPath = folders.Own + "/" + listName;
    const std::optional<MovedFile> moved =
        dxf ? std::nullopt : DxfLayerMovedAside(folders, name);
    const std::string layerText = TextListDocument(*file, fileLines);
    const std::string listText = TextListDocument(listPath, list);
    std::vector<FileContents> files;
    if (moved) files.push_back({moved->Path, moved->Text});
    files.push_back({*file, layerText});
    files.push_back({listPath, listText});
    for (const FileContents& f : files) MakeFolderOf(f.Path);
    ReplaceFiles(files);
    return LayerEditResult::Done;
}

}  // namespace

std::optional<std::string> LayerFilePath(const std::string& programDir, const std::string& name) {
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    // The bytes are taken as unsigned: as signed chars, the UTF-8 bytes from 0x80 up would be
    // negative, fall below 0x20 and refuse every Cyrillic name.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return std::nullopt;
    const std::string fileName = name + ".rtf";
    if (IsListFileName(fileName)) return std::nullopt;
    // File names are counted in bytes: 119 Cyrillic letters with ".rtf" are already too long.
    if (fileName.size() > kMaxLayerFileNameBytes) return std::nullopt;
    return programDir + "/" + fileName;
}

std::optional<std::string> DxfLayerFilePath(const std::string& programDir, const std::string& name) {
    return LayerFilePath(programDir + "/" + kDxfLayerFolder, name);
}

bool IsDxfLayerFile(const std::string& path) {
    try {
        const std::vector<std::string> lines = ReadTextListFile(path);
        return !lines.empty() && !ParseClassifierInt(lines.front());
    } catch (const TravikError&) {
        return false;
    }
}

std::optional<std::string> DxfLayerFileToRead(const LayerFolders& folders, const std::string& name) {
    const std::optional<std::string> own = DxfLayerFilePath(folders.Own, name);
    if (!own) return own;
    for (const std::string& dir : {folders.Own, folders.Bundled})
        if (const auto path = DxfLayerFilePath(dir, name); path && IsFile(*path)) return path;
    for (const std::string& dir : {folders.Own, folders.Bundled})
        if (const auto path = LayerFilePath(dir, name); path && IsFile(*path) && IsDxfLayerFile(*path))
            return path;
    return own;
}

LayerFolders LayerFoldersOf(const Workspace& ws) { return {ws.LayerFolder(), ws.ProgramDir}; }

std::string LayerListToRead(const LayerFolders& folders, const char* listName) {
    const std::string own = folders.Own + "/" + listName;
    const std::string bundled = folders.Bundled + "/" + listName;
    // With neither file present the own path is returned, which ReadLayerList takes as an empty
    // list, so a first layer can be added where no list exists yet.
    return !IsFile(own) && IsFile(bundled) ? bundled : own;
}

std::optional<std::string> LayerFileToRead(const LayerFolders& folders, const std::string& name) {
    const std::optional<std::string> own = LayerFilePath(folders.Own, name);
    if (!own || IsFile(*own)) return own;
    // Whether a name is accepted depends on the name alone and not on the folder, so this has a
    // value whenever the own path had one.
    const std::optional<std::string> bundled = LayerFilePath(folders.Bundled, name);
    return IsFile(*bundled) ? bundled : own;
}

std::vector<std::string> ReadLayerList(const std::string& path) {
    if (!FileExists(path)) return {};
    return ReadTextListFile(path);
}

void WriteLayerList(const std::string& path, const std::vector<std::string>& names) {
    WriteTextListFile(path, names);
}

std::vector<std::int32_t> ReadLayerCodes(const std::string& path, std::size_t firstLine) {
    std::vector<std::string> lines = ReadTextListFile(path);
    // Trailing blank lines are dropped only down to firstLine, so the colour line of a DXF file is
    // never popped. With firstLine 1, the lines "clRed", "101", "" give the single code 101.
    while (lines.size() > firstLine && lines.back().find_first_not_of(" \t") == std::string::npos)
        lines.pop_back();
    std::vector<std::int32_t> codes;
    for (std::size_t i = firstLine; i < lines.size(); ++i) {
        const std::optional<std::int32_t> code = ParseClassifierInt(lines[i]);
        if (!code)
            throw TravikError(path + ": line " + std::to_string(i + 1) + " \"" + lines[i] +
                              "\" is not an integer");
        codes.push_back(*code);
    }
    return codes;
}

DxfLayerFile ReadDxfLayerFile(const std::string& path) {
    DxfLayerFile f;
    const std::vector<std::string> lines = ReadTextListFile(path);
    if (!lines.empty()) f.ColorName = lines.front();
    // The path is read a second time here, starting after the colour. An empty file gives an empty
    // colour name and no codes.
    f.Codes = ReadLayerCodes(path, 1);
    return f;
}

std::vector<std::string> SelectedCodeFields(const Classifier& classifier,
                                            const std::vector<int>& selected) {
    std::vector<std::string> fields;
    // Indexes outside the classifier are skipped, so the result can be shorter than the selection,
    // or empty, which the Add functions answer with NoCodes.
    for (int i : selected)
        if (i >= 0 && static_cast<std::size_t>(i) < classifier.size())
            fields.push_back(ClassifierField(classifier.Lines[i], 1));
    return fields;
}

LayerEditResult AddDisplayLayer(const LayerFolders& folders, const std::string& name,
                                const std::vector<std::string>& codeFields) {
    if (name.empty()) return LayerEditResult::NoName;
    if (codeFields.empty()) return LayerEditResult::NoCodes;
    return AddLayer(folders, kDisplayLayerList, name, codeFields);
}

LayerEditResult AddDxfLayer(const LayerFolders& folders, const std::string& name,
                            const std::string& colorName,
                            const std::vector<std::string>& codeFields) {
    // Only the first missing item is reported, in the order name, colour, codes, and nothing has
    // been written by then.
    if (name.empty()) return LayerEditResult::NoName;
    if (colorName.empty()) return LayerEditResult::NoColor;
    if (codeFields.empty()) return LayerEditResult::NoCodes;
    std::vector<std::string> lines;
    lines.reserve(codeFields.size() + 1);
    // The colour has to be the first line, because ReadDxfLayerFile and ChangeDxfLayerColor take
    // it from there.
    lines.push_back(colorName);
    lines.insert(lines.end(), codeFields.begin(), codeFields.end());
    return AddLayer(folders, kDxfLayerList, name, std::move(lines));
}

void RemoveLayer(const LayerFolders& folders, const std::string& listName,
                 const std::string& name) {
    std::vector<std::string> list = ReadLayerList(LayerListToRead(folders, listName.c_str()));
    // The list first: one that cannot be written must not cost the layer its codes. A name
    // that is not a whole layer name leaves the list as it is.
    if (const auto it = std::find(list.begin(), list.end(), name); it != list.end()) {
        list.erase(it);
        WriteLayerList(folders.Own + "/" + listName, list);
    }
    auto remove = [](const std::string& file) {
        if (std::remove(file.c_str()) != 0) throw TravikError(file + ": cannot be deleted");
    };
    const std::optional<std::string> shared = LayerFilePath(folders.Own, name);
    if (listName == kDxfLayerList) {
        if (const auto file = DxfLayerFilePath(folders.Own, name); file && FileExists(*file))
            remove(*file);
        // One of a set from before the folder, while it is not a display layer's codes.
        if (shared && IsFile(*shared) && IsDxfLayerFile(*shared)) remove(*shared);
        return;
    }
    if (shared && FileExists(*shared)) {
        // The DXF layer of that name that shared the file keeps it in its own folder.
        if (const std::optional<MovedFile> moved = DxfLayerMovedAside(folders, name)) {
            MakeFolderOf(moved->Path);
            ReplaceFiles({{moved->Path, moved->Text}}, /*keepBackup=*/false);
        }
        remove(*shared);
    }
}

bool ChangeDxfLayerColor(const LayerFolders& folders, const std::string& name,
                         const std::string& colorName) {
    const std::optional<std::string> read = DxfLayerFileToRead(folders, name);
    if (!read || !FileExists(*read)) return false;
    std::vector<std::string> lines = ReadTextListFile(*read);
    if (lines.empty())
        lines.push_back(colorName);
    else
        lines.front() = colorName;
    const std::string own = *DxfLayerFilePath(folders.Own, name);
    MakeFolderOf(own);
    WriteTextListFile(own, lines);
    return true;
}

}  // namespace travik

namespace travik {

CodeFilterChoice CollectCodeFilter(const LayerFolders& folders,
                                   const std::vector<std::string>& tickedLayers) {
    CodeFilterChoice choice;
    for (const std::string& name : tickedLayers) {
        // A name that cannot be a file name has no codes file, like a deleted one.
        const std::string path =
            LayerFileToRead(folders, name).value_or(folders.Own + "/" + name + ".rtf");
        if (!IsFile(path)) {
            // Codes gathered from earlier layers are dropped on a failure, so a caller never gets
            // a partial filter along with a message.
            choice.Codes.clear();
            choice.Message = "Файл " + path + " не существует.";
            return choice;
        }
        try {
            const std::vector<std::int32_t> codes = ReadLayerCodes(path);
            choice.Codes.insert(choice.Codes.end(), codes.begin(), codes.end());
        } catch (const TravikError& e) {
            choice.Codes.clear();
            choice.Message = e.what();
            return choice;
        }
    }
    // Reached only when each ticked layer was read: no ticks at all and layers whose files hold no
    // codes end in the same message.
    if (choice.Codes.empty()) choice.Message = kNoLayersChosen;
    return choice;
}

}  // namespace travik
