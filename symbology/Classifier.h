// The semantics classifier (.smn): one entry per line, "name;code;pen colour;pen width;
// pen style digit;brush style digit;brush colour;", the names shown in the semantics box,
// the choice of an entry and the display name of a code with its group prefix.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Obj.h"

namespace travik {

struct Workspace;

// The loaded classifier. Index i means the same entry in Lines and Names: nothing else
// ties an item of the semantics box to its line.
struct Classifier {
    std::vector<std::string> Lines;  // raw text of every line, file order (UTF-8)
    std::vector<std::string> Names;  // item i of the semantics box: field 1 of line i

    std::size_t size() const { return Lines.size(); }
    bool empty() const { return Lines.empty(); }
};

// Builds the classifier from the lines of a classifier file.
Classifier ClassifierFromLines(std::vector<std::string> lines);

// Reads a classifier file, an RTF document (one entry per paragraph) or plain cp1251 text
// (one entry per line). Throws TravikError naming the path when it cannot be read.
Classifier LoadClassifier(const std::string& path);

// Field n (0-based) of a classifier line: the text before the (n+1)-th ";", after the n-th.
// Empty when the line has fewer separators. Field 0 is the name, field 1 the code.
std::string ClassifierField(std::string_view line, int n);

// A decimal integer field: leading and trailing blanks allowed, an optional sign. Empty
// for anything else, or for a value outside 32 bits.
std::optional<std::int32_t> ParseClassifierInt(std::string_view field);

// Pen and brush styles of the text files, one character each. The brush digits follow the
// classifier editor's buttons, so "8" is the empty brush. A character outside the tables
// gives a solid pen and an empty brush.
std::uint8_t PenStyleFromDigit(std::string_view field);
std::uint8_t BrushStyleFromDigit(std::string_view field);
char PenStyleDigit(std::uint8_t penStyle);      // inverse; '1' for an unknown style
char BrushStyleDigit(std::uint8_t brushStyle);  // inverse; '8' for an unknown style

// One entry as written in a line.
struct ClassifierEntry {
    std::string Name;
    std::int32_t Code = -1;
    TColor PenColor = 0;
    std::int32_t PenWidth = 0;
    std::uint8_t PenStyle = 0;
    std::uint8_t BrushStyle = 0;
    TColor BrushColor = 0;

    ObjectStyle Style() const { return {PenColor, PenStyle, PenWidth, BrushStyle, BrushColor}; }
};

// The fields of a line. An ill-formed code reads as -1 (no code, so nothing can be created
// with it); any other ill-formed number reads as 0.
ClassifierEntry ParseClassifierLine(std::string_view line);

// The line the classifier editor and the data generator write for an entry.
std::string FormatClassifierLine(const ClassifierEntry& entry);

// What choosing an item of the semantics box did.
enum class SelectResult {
    NotSelected,  // no item: the caller shows "Семантика не выбрана"
    SameCode,     // the code was already current
    CodeChanged,  // another code became current
};

// The semantics box's choice of item `index` (-1: none): the code, pen and brush of its
// line become current in ws.sel; the chosen object layer stays whatever the code.
SelectResult SelectSemantics(Workspace& ws, const Classifier& classifier, int index);

// The message for SelectResult::NotSelected.
inline constexpr const char* kNoSemanticsChosen = "Семантика не выбрана";

// The display name of a code: the name of its first line, with the group prefix of the
// group it belongs to ("Гидрография" + "...реки"). The code field is compared by its first
// four characters. Empty when no line has the code.
std::optional<std::string> SemanticName(const Classifier& classifier, std::int32_t code);

// The group prefix of a line that heads a group (its first "." stands after the third
// character and begins "..."): the name before that ".". Empty for any other line.
std::optional<std::string> GroupHeaderPrefix(std::string_view line);

}  // namespace travik
