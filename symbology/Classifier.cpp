/*
 * Turns the semicolon-separated lines of a classifier list into names, codes and drawing styles,
 * and back into text. Loading keeps each line as read next to its name; the other fields are
 * parsed again from the line when an entry is selected or looked up by code. The field parsers
 * report no errors: a missing or unreadable field gets a fallback value. Selecting an entry writes
 * its code and style into the workspace's selection, while the lookup by code walks the lines from
 * the top, because a group header supplies the beginning of names below it.
 */
#include "symbology/Classifier.h"

#include <charconv>

#include "model/Workspace.h"
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/Rtf.h"

namespace travik {

namespace {

constexpr std::string_view kGroupMarker = "...";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool StartsWithMarker(std::string_view name) { return name.substr(0, 3) == kGroupMarker; }

// The name's part before its first "." (the whole name when it has none).
std::string_view BeforeFirstDot(std::string_view s) { return s.substr(0, s.find('.')); }

}  // namespace

// Fields count from 0, and one exists only if its own ";" closes it: in "Road;12;5" field 1 is
// "12", but field 2 comes back empty, just like a missing one.
std::string ClassifierField(std::string_view line, int n) {
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t sep = line.find(';', start);
        if (sep == std::string_view::npos) return {};
        start = sep + 1;
    }
    const std::size_t end = line.find(';', start);
    if (end == std::string_view::npos) return {};
    return std::string(line.substr(start, end - start));
}

// The whole trimmed field must be a number that fits 32 bits: "12a", a blank field and 3000000000
// all give nullopt. The plus sign is stripped by hand because from_chars does not accept it.
std::optional<std::int32_t> ParseClassifierInt(std::string_view field) {
    std::string_view s = TrimBlanks(field);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

std::uint8_t PenStyleFromDigit(std::string_view field) {
    const std::string_view s = TrimBlanks(field);
    // "1".."6": solid, dash, dot, dash-dot, dash-dot-dot, clear = pen styles 0..5.
    if (s.size() == 1 && s[0] >= '1' && s[0] <= '6') return static_cast<std::uint8_t>(s[0] - '1');
    return 0;
}

// Digits 2 to 7 equal their style value, but "1" means 0 and "8" means 1, so the digit cannot
// simply be shifted as for pens. Anything unreadable becomes clear.
std::uint8_t BrushStyleFromDigit(std::string_view field) {
    const std::string_view s = TrimBlanks(field);
    if (s.size() != 1) return 1;
    switch (s[0]) {
        case '1':
            return 0;  // solid
        case '2':
            return 2;  // horizontal
        case '3':
            return 3;  // vertical
        case '4':
            return 4;  // forward diagonal
        case '5':
            return 5;  // backward diagonal
        case '6':
            return 6;  // cross
        case '7':
            return 7;  // diagonal cross
        case '8':
            return 1;  // clear
        default:
            return 1;
    }
}

// Inverse of PenStyleFromDigit; a style above 5 is written as "1", the value that function also
// falls back to.
char PenStyleDigit(std::uint8_t penStyle) {
    return penStyle <= 5 ? static_cast<char>('1' + penStyle) : '1';
}

char BrushStyleDigit(std::uint8_t brushStyle) {
    switch (brushStyle) {
        case 0:
            return '1';
        case 1:
            return '8';
        case 2:
            return '2';
        case 3:
            return '3';
        case 4:
            return '4';
        case 5:
            return '5';
        case 6:
            return '6';
        case 7:
            return '7';
        default:
            return '8';
    }
}

// An unreadable code becomes -1, while unreadable colours and widths become 0. Colours are parsed
// as signed numbers, so a negative one is accepted.
ClassifierEntry ParseClassifierLine(std::string_view line) {
    ClassifierEntry e;
    e.Name = ClassifierField(line, 0);
    e.Code = ParseClassifierInt(ClassifierField(line, 1)).value_or(-1);
    e.PenColor = static_cast<TColor>(ParseClassifierInt(ClassifierField(line, 2)).value_or(0));
    e.PenWidth = ParseClassifierInt(ClassifierField(line, 3)).value_or(0);
    e.PenStyle = PenStyleFromDigit(ClassifierField(line, 4));
    e.BrushStyle = BrushStyleFromDigit(ClassifierField(line, 5));
    e.BrushColor = static_cast<TColor>(ParseClassifierInt(ClassifierField(line, 6)).value_or(0));
    return e;
}

// The last field needs its closing ";" too, or ClassifierField would read it back as empty.
std::string FormatClassifierLine(const ClassifierEntry& e) {
    std::string s = e.Name;
    s += ';';
    s += std::to_string(e.Code) + ';';
    // Colours are written as the signed 32-bit values they are stored in, so that any
    // colour read from a line is written back in a form that reads the same.
    s += std::to_string(static_cast<std::int32_t>(e.PenColor)) + ';';
    s += std::to_string(e.PenWidth) + ';';
    s += PenStyleDigit(e.PenStyle);
    s += ';';
    s += BrushStyleDigit(e.BrushStyle);
    s += ';';
    s += std::to_string(static_cast<std::int32_t>(e.BrushColor)) + ';';
    return s;
}

Classifier ClassifierFromLines(std::vector<std::string> lines) {
    Classifier c;
    c.Names.reserve(lines.size());
    // A line without a name still adds an empty one, so that Names[i] belongs to Lines[i]. This
    // must run before the lines are moved away.
    for (const std::string& line : lines) c.Names.push_back(ClassifierField(line, 0));
    c.Lines = std::move(lines);
    return c;
}

Classifier LoadClassifier(const std::string& path) {
    return GuardMemory(path, [&] { return ClassifierFromLines(ReadTextListFile(path)); });
}

SelectResult SelectSemantics(Workspace& ws, const Classifier& classifier, int index) {
    // The sign is tested first, since a negative index cast to size_t would turn into a huge one.
    if (index < 0 || static_cast<std::size_t>(index) >= classifier.size())
        return SelectResult::NotSelected;
    const ClassifierEntry e = ParseClassifierLine(classifier.Lines[index]);
    Selection& sel = ws.sel;
    SelectResult result = SelectResult::SameCode;
    if (e.Code != sel.CurrentSemCode) {
        // The chosen layer stays: objects of several codes are digitized into one layer,
        // and the layer is chosen again only when the operator wants another.
        sel.CurrentSemCode = e.Code;
        result = SelectResult::CodeChanged;
    }
    // Set even when the code is unchanged, as two lines may share a code and differ in style.
    sel.SetCurrentStyle(e.Style());
    return result;
}

// The first dot must begin the "..." and have at least three characters before it: "Roads...;0;"
// gives "Roads", while "...paved;12;" and "A.B...;0;" give nullopt.
std::optional<std::string> GroupHeaderPrefix(std::string_view line) {
    const std::size_t dot = line.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    if (charCount(line.substr(0, dot)) < 3) return std::nullopt;
    if (line.substr(dot, 3) != kGroupMarker) return std::nullopt;
    return std::string(line.substr(0, dot));
}

// After "Roads...;0;" the line "...paved;12;" makes code 12 "Roads...paved". The first line with
// the code wins.
std::optional<std::string> SemanticName(const Classifier& classifier, std::int32_t code) {
    std::string prefix;
    for (std::size_t i = 0; i < classifier.size(); ++i) {
        const std::string& line = classifier.Lines[i];
        const std::string& name = classifier.Names[i];
        // A name without the leading marker ends the group. The clearing comes before the header
        // test so that a new header can set its own prefix.
        if (!StartsWithMarker(name)) prefix.clear();
        if (std::optional<std::string> header = GroupHeaderPrefix(line)) prefix = *header;
        // Codes in use have up to four digits; longer fields are compared by their start.
        const std::optional<std::int32_t> lineCode =
            ParseClassifierInt(leftChars(ClassifierField(line, 1), 4));
        // A line whose code is unreadable is passed over, so it does not match a search for -1.
        if (lineCode && *lineCode == code) {
            // The header's own name already starts with the prefix, so it is returned unchanged:
            // code 0 above gives "Roads...", not "RoadsRoads...".
            if (!prefix.empty() && prefix != BeforeFirstDot(name)) return prefix + name;
            return name;
        }
    }
    return std::nullopt;
}

}  // namespace travik
