#include "symbology/LayerLists.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Rtf.h"
#include "symbology/Classifier.h"

namespace travik {

namespace {

bool IsListFileName(const std::string& fileName) {
    return fileName == kDisplayLayerList || fileName == kDxfLayerList;
}

LayerEditResult AddLayer(const std::string& programDir, const char* listName,
                         const std::string& name, std::vector<std::string> fileLines) {
    // The layer's file is made first: a name that cannot be a file, or a file that cannot
    // be written, adds nothing to the list, which would otherwise name a layer without codes.
    const std::optional<std::string> file = LayerFilePath(programDir, name);
    if (!file) return LayerEditResult::NoFileForName;
    const std::string listPath = programDir + "/" + listName;
    std::vector<std::string> list = ReadLayerList(listPath);
    WriteTextListFile(*file, fileLines);
    list.push_back(name);
    WriteLayerList(listPath, list);
    return LayerEditResult::Done;
}

}  // namespace

std::optional<std::string> LayerFilePath(const std::string& programDir, const std::string& name) {
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return std::nullopt;
    const std::string fileName = name + ".rtf";
    if (IsListFileName(fileName)) return std::nullopt;
    // File names are counted in bytes: 119 Cyrillic letters with ".rtf" are already too long.
    if (fileName.size() > kMaxLayerFileNameBytes) return std::nullopt;
    return programDir + "/" + fileName;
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
    f.Codes = ReadLayerCodes(path, 1);
    return f;
}

std::vector<std::string> SelectedCodeFields(const Classifier& classifier,
                                            const std::vector<int>& selected) {
    std::vector<std::string> fields;
    for (int i : selected)
        if (i >= 0 && static_cast<std::size_t>(i) < classifier.size())
            fields.push_back(ClassifierField(classifier.Lines[i], 1));
    return fields;
}

LayerEditResult AddDisplayLayer(const std::string& programDir, const std::string& name,
                                const std::vector<std::string>& codeFields) {
    if (name.empty()) return LayerEditResult::NoName;
    if (codeFields.empty()) return LayerEditResult::NoCodes;
    return AddLayer(programDir, kDisplayLayerList, name, codeFields);
}

LayerEditResult AddDxfLayer(const std::string& programDir, const std::string& name,
                            const std::string& colorName,
                            const std::vector<std::string>& codeFields) {
    if (name.empty()) return LayerEditResult::NoName;
    if (colorName.empty()) return LayerEditResult::NoColor;
    if (codeFields.empty()) return LayerEditResult::NoCodes;
    std::vector<std::string> lines;
    lines.reserve(codeFields.size() + 1);
    lines.push_back(colorName);
    lines.insert(lines.end(), codeFields.begin(), codeFields.end());
    return AddLayer(programDir, kDxfLayerList, name, std::move(lines));
}

void RemoveLayer(const std::string& programDir, const std::string& listName,
                 const std::string& name) {
    if (const std::optional<std::string> file = LayerFilePath(programDir, name);
        file && FileExists(*file)) {
        if (std::remove(file->c_str()) != 0) throw TravikError(*file + ": cannot be deleted");
    }
    const std::string listPath = programDir + "/" + listName;
    std::vector<std::string> list = ReadLayerList(listPath);
    const auto it = std::find(list.begin(), list.end(), name);
    if (it == list.end()) return;  // not a whole layer name: the list stays as it is
    list.erase(it);
    WriteLayerList(listPath, list);
}

bool ChangeDxfLayerColor(const std::string& programDir, const std::string& name,
                         const std::string& colorName) {
    const std::optional<std::string> file = LayerFilePath(programDir, name);
    if (!file || !FileExists(*file)) return false;
    std::vector<std::string> lines = ReadTextListFile(*file);
    if (lines.empty())
        lines.push_back(colorName);
    else
        lines.front() = colorName;
    WriteTextListFile(*file, lines);
    return true;
}

}  // namespace travik

namespace travik {

CodeFilterChoice CollectCodeFilter(const std::string& programDir,
                                   const std::vector<std::string>& tickedLayers) {
    CodeFilterChoice choice;
    for (const std::string& name : tickedLayers) {
        // A name that cannot be a file name has no codes file, like a deleted one.
        const std::string path =
            LayerFilePath(programDir, name).value_or(programDir + "/" + name + ".rtf");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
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
    if (choice.Codes.empty()) choice.Message = kNoLayersChosen;
    return choice;
}

}  // namespace travik
