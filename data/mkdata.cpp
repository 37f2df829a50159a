// Writes the program's data files from their UTF-8 text sources: the classifier of each
// scale range (sem5n.smn, sem100n.smn) as RTF, the sign pictures (sem5n.ris, sem100n.ris)
// from their ASCII art, the empty display layer list, the default DXF layer set by theme
// (AcadSloys.rtf and one file per layer) and the sign shape source Znak5.shp with a shape
// for every name a point object can ask for. Any fault of a source stops the build with
// its file and line.
//
// Usage: mkdata SOURCE_DIR OUTPUT_DIR
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dxf/DxfExport.h"
#include "dxf/DxfObjects.h"
#include "dxf/ShapeCompile.h"
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Rtf.h"
#include "symbology/Classifier.h"
#include "symbology/LayerLists.h"
#include "symbology/Pictures.h"

using namespace travik;

namespace {

// Reads three text sources, checks them strictly and writes the data files derived from them. The
// classifier comes first, because besides its own output it fills Themes, from which the DXF
// layers and the sign shapes are built. Classifier lines and pictures are grouped by the range
// key, and main looks them up by the same key to name the files. Faults are thrown as TravikError,
// mostly through Fail, and main turns them into a message and status 1.
struct Range {
    const char* key;  // "5" or "10" in the sources
    const char* base;
};
// The keys are matched against the range columns of the sources and also index the maps of the
// builders. A new range needs only a row here and its key in the sources.
constexpr Range kRanges[] = {{"5", "sem5n"}, {"10", "sem100n"}};

// Never returns, so the callers may use an optional or an iterator right after the check that
// calls it.
[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
    throw TravikError(file + ":" + std::to_string(line) + ": " + what);
}

// A string of blanks has no first character to keep and gives an empty one.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Element i holds line i + 1 of the file. Blank lines and comments are kept so that line numbers
// in messages stay right.
std::vector<std::string> ReadSourceLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TravikError(path + ": cannot be read");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Empty fields in the middle are kept but one at the very end is lost: "a||b" gives three fields,
// "a|b|" two. A row whose last column is blank therefore fails the column count.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, sep)) out.push_back(Trim(item));
    return out;
}

// "@colour name RRGGBB" lines of a source: name -> 0x00BBGGRR.
bool ReadColourLine(const std::string& line, std::map<std::string, TColor>& legend,
                    const std::string& file, int no) {
    // False means the line is something else and the caller goes on parsing it; a malformed colour
    // line does not return at all.
    if (line.rfind("@colour", 0) != 0) return false;
    std::istringstream ss(line.substr(7));
    std::string name, hex;
    if (!(ss >> name >> hex) || hex.size() != 6) Fail(file, no, "expected @colour NAME RRGGBB");
    const unsigned long rgb = std::stoul(hex, nullptr, 16);
    // Red and blue change places and green stays: 9A5A2A becomes 0x2A5A9A. A name defined again
    // takes the later colour.
    legend[name] =
        static_cast<TColor>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    return true;
}

// Accepts #RRGGBB or a legend name. The sources are read in one pass, so a name must be defined
// above its first use.
TColor Colour(const std::map<std::string, TColor>& legend, const std::string& word,
              const std::string& file, int no) {
    if (word.size() == 7 && word[0] == '#') {
        const unsigned long rgb = std::stoul(word.substr(1), nullptr, 16);
        return static_cast<TColor>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    }
    const auto it = legend.find(word);
    if (it == legend.end()) Fail(file, no, "unknown colour \"" + word + "\"");
    return it->second;
}

// Whole items are compared, so "5" is not found in "15", and "5,10" matches both keys.
bool InRange(const std::string& ranges, const char* key) {
    if (ranges == "*") return true;
    for (const std::string& r : Split(ranges, ','))
        if (r == key) return true;
    return false;
}

// The codes under each "# --- title ---" line of the classifier source, in file order.
struct Themes {
    // Kept beside Codes because the map sorts by title and loses the file order. A theme without
    // entries is listed here but has no key in Codes.
    std::vector<std::string> Order;
    std::map<std::string, std::vector<std::int32_t>> Codes;
};

// Makes one pass and gives two results: the formatted lines for each range key, and the codes of
// each theme in themes. An entry belongs to the last theme line above it.
std::map<std::string, std::vector<std::string>> BuildClassifiers(const std::string& file,
                                                                 Themes& themes) {
    static const std::map<std::string, std::uint8_t> pens = {
        {"solid", 0}, {"dash", 1}, {"dot", 2}, {"dashdot", 3}, {"dashdotdot", 4}, {"clear", 5}};
    static const std::map<std::string, std::uint8_t> brushes = {
        {"solid", 0}, {"clear", 1}, {"horiz", 2}, {"vert", 3},
        {"fdiag", 4}, {"bdiag", 5}, {"cross", 6}, {"dcross", 7}};
    std::map<std::string, TColor> legend;
    std::map<std::string, std::vector<std::string>> out;
    std::map<std::string, std::set<int>> seen;
    int no = 0;
    for (const std::string& raw : ReadSourceLines(file)) {
        ++no;
        const std::string line = Trim(raw);
        // This must come before the comment test, which would skip the line for its "#". The marks
        // take 6 and 4 characters, so anything over 10 leaves room for a title: "# --- Relief ---"
        // has 16 and yields the 6 of "Relief".
        if (line.rfind("# --- ", 0) == 0 && line.size() > 10 &&
            line.compare(line.size() - 4, 4, " ---") == 0) {
            themes.Order.push_back(Trim(line.substr(6, line.size() - 10)));
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (ReadColourLine(line, legend, file, no)) continue;
        const std::vector<std::string> f = Split(line, '|');
        if (f.size() != 8) Fail(file, no, "expected 8 columns separated by |");
        ClassifierEntry e;
        e.Name = f[0];
        if (e.Name.empty() || e.Name.find(';') != std::string::npos)
            Fail(file, no, "a name must be non-empty and hold no ';'");
        if (!fitsCp1251(e.Name)) Fail(file, no, "the name has characters outside cp1251");
        const std::optional<std::int32_t> code = ParseClassifierInt(f[1]);
        if (!code || *code < 0 || *code > 9999) Fail(file, no, "bad code \"" + f[1] + "\"");
        e.Code = *code;
        e.PenColor = Colour(legend, f[2], file, no);
        const std::optional<std::int32_t> width = ParseClassifierInt(f[3]);
        if (!width || *width < 1 || *width > 10) Fail(file, no, "pen width must be 1 to 10");
        e.PenWidth = *width;
        // Checked before at(), which would throw std::out_of_range; main catches only TravikError,
        // and the file and line would be lost.
        if (!pens.count(f[4])) Fail(file, no, "unknown pen style \"" + f[4] + "\"");
        e.PenStyle = pens.at(f[4]);
        if (!brushes.count(f[5])) Fail(file, no, "unknown brush style \"" + f[5] + "\"");
        e.BrushStyle = brushes.at(f[5]);
        e.BrushColor = Colour(legend, f[6], file, no);
        // Order.back() below is undefined on an empty list.
        if (themes.Order.empty()) Fail(file, no, "an entry before the first theme line");
        // The code joins its theme whatever its ranges, as there is one set of layers and shapes
        // for both.
        themes.Codes[themes.Order.back()].push_back(e.Code);
        for (const Range& r : kRanges) {
            if (!InRange(f[7], r.key)) continue;
            // The same code may stand once in each range, so the two ranges can describe it
            // differently.
            if (!seen[r.key].insert(e.Code).second)
                Fail(file, no, "code " + f[1] + " appears twice in range " + r.key);
            out[r.key].push_back(FormatClassifierLine(e));
        }
    }
    return out;
}

// "picture CODE... | RANGES" followed by 15 rows of 15 characters: "." is an empty cell,
// any other character a pixel in the colour the legend gives it. One picture has one
// colour, as the file holds one colour per record.
std::map<std::string, std::vector<PictureRecord>> BuildPictures(const std::string& file) {
    // The lines are addressed by index because a picture header needs the 15 lines after it.
    const std::vector<std::string> lines = ReadSourceLines(file);
    std::map<std::string, TColor> legend;
    std::map<std::string, std::vector<PictureRecord>> out;
    std::map<std::string, std::set<int>> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int no = static_cast<int>(i + 1);
        const std::string line = Trim(lines[i]);
        if (line.empty() || line[0] == '#') continue;
        if (ReadColourLine(line, legend, file, no)) continue;
        if (line.rfind("picture ", 0) != 0) Fail(file, no, "expected picture CODE... | RANGES");
        const std::vector<std::string> head = Split(line.substr(8), '|');
        if (head.size() != 2) Fail(file, no, "expected picture CODE... | RANGES");
        std::vector<std::int32_t> codes;
        std::istringstream cs(head[0]);
        std::string word;
        while (cs >> word) {
            const std::optional<std::int32_t> c = ParseClassifierInt(word);
            if (!c) Fail(file, no, "bad code \"" + word + "\"");
            codes.push_back(*c);
        }
        if (codes.empty()) Fail(file, no, "a picture needs a code");
        PictureRecord rec;
        std::string ink;
        std::vector<std::string> rows;
        for (int r = 0; r < 15; ++r) {
            if (i + 1 + r >= lines.size()) Fail(file, no, "a picture needs 15 rows");
            const std::string row = Trim(lines[i + 1 + r]);
            if (row.size() != 15) Fail(file, no + 1 + r, "a row needs 15 cells");
            rows.push_back(row);
        }
        // The editor lists the pixels column by column, rows ascending in each.
        for (int c = 0; c < 15; ++c) {
            for (int r = 0; r < 15; ++r) {
                const char cell = rows[r][c];
                if (cell == '.') continue;
                // The first filled cell sets the colour for the whole picture.
                if (ink.empty()) ink = std::string(1, cell);
                if (cell != ink[0]) Fail(file, no, "a picture has one colour only");
                // The fifth column and row become 0, so the coordinates run from -4 to 10. A full
                // grid gives 225 pixels, which the arrays of the record must be able to hold.
                rec.X[rec.Count] = c + 1 - 5;
                rec.Y[rec.Count] = r + 1 - 5;
                ++rec.Count;
            }
        }
        if (ink.empty()) Fail(file, no, "an empty picture");
        // The cell character is itself the legend name, so the legend must define a colour of that
        // one-character name.
        rec.Color = Colour(legend, ink, file, no);
        for (const Range& rg : kRanges) {
            if (!InRange(head[1], rg.key)) continue;
            for (std::int32_t code : codes) {
                if (!seen[rg.key].insert(code).second)
                    Fail(file, no, "code " + std::to_string(code) + " has two pictures");
                // One drawing serves all codes of its header: rec is changed and copied into the
                // list for each of them.
                rec.Code = code;
                out[rg.key].push_back(rec);
            }
        }
        // Moves to the last row, and the loop's own step then goes to the line after the picture:
        // a header at index 9 gives 24, then 25.
        i += 15;
    }
    return out;
}

// No backup is kept, since these files can be built again from the sources.
void WriteBytes(const std::string& path, const std::string& bytes) {
    ReplaceFile(path, bytes, /*keepBackup=*/false);
}

// The match is exact, including upper and lower case.
bool IsKnownColorName(const std::string& name) {
    for (const GridColor& g : ColorGridColors())
        if (name == g.Name) return true;
    return false;
}

// "name | colour | theme; theme..." lines: AcadSloys.rtf and one file per layer.
void WriteDxfLayers(const std::string& file, const Themes& themes, const std::string& out) {
    // Collected in source order, which becomes the order of the layer list.
    std::vector<std::string> names;
    std::map<std::string, std::string> owner;  // theme -> layer
    int no = 0;
    for (const std::string& raw : ReadSourceLines(file)) {
        ++no;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line, '|');
        if (f.size() != 3) Fail(file, no, "expected name | colour | themes");
        // No path means that the name cannot serve as a file name. It must also fit cp1251.
        const std::optional<std::string> path = DxfLayerFilePath(out, f[0]);
        if (!path || !fitsCp1251(f[0])) Fail(file, no, "\"" + f[0] + "\" cannot be a layer name");
        if (!IsKnownColorName(f[1])) Fail(file, no, "unknown colour name \"" + f[1] + "\"");
        // A layer file starts with its colour name, followed by the codes of its themes, one to a
        // line.
        std::vector<std::string> lines{f[1]};
        for (const std::string& theme : Split(f[2], ';')) {
            const auto codes = themes.Codes.find(theme);
            if (codes == themes.Codes.end()) Fail(file, no, "no theme \"" + theme + "\" in the classifier");
            // emplace leaves an existing entry alone, so owner[theme] still names the first layer
            // when the message is built.
            if (!owner.emplace(theme, f[0]).second)
                Fail(file, no, "theme \"" + theme + "\" is already on layer " + owner[theme]);
            for (std::int32_t c : codes->second) lines.push_back(std::to_string(c));
        }
        names.push_back(f[0]);
        // The folder of the layer files may not exist yet in a fresh output directory.
        std::filesystem::create_directories(std::filesystem::path(*path).parent_path());
        WriteBytes(*path, WriteRtfDocument(lines));
    }
    // Together with the check for duplicates this puts each theme on exactly one layer, so a theme
    // added to the classifier stops the build until it is given a layer.
    for (const std::string& theme : themes.Order)
        if (!owner.count(theme)) Fail(file, no, "theme \"" + theme + "\" is on no layer");
    WriteBytes(out + "/" + kDxfLayerList, WriteRtfDocument(names));
}

// A shape of the source for every name the shape lookup can ask for: the codes of the
// classifier as they map, and K1, K3 and K6. Plain marks of 4 units: a square for a code,
// a triangle (K1), a cross (K3) and a circle (K6).
std::string ShapeSource(const Themes& themes) {
    // A set, because several codes may map to one shape name, and a name must be defined once. Its
    // sorted order also keeps the numbering the same from build to build.
    std::set<std::string> codeNames;
    for (const auto& [theme, codes] : themes.Codes)
        for (std::int32_t c : codes) codeNames.insert(WantedShapeName(c));
    // The number before the first line break is the count of bytes in the definition and must be
    // changed along with it: K1 has 19. The moves of K1 add up to zero, so the pen ends where it
    // began.
    static const std::map<std::string, std::string> kMarks = {
        {"K1", "19\r\n2,8,(-2,-1),1,8,(4,0),8,(-2,3),8,(-2,-3),2,8,(2,1),0"},
        {"K3", "17\r\n2,8,(-2,0),1,040,2,8,(-2,-2),1,044,2,8,(0,-2),0"},
        {"K6", "13\r\n2,8,(2,0),1,10,(2,000),2,8,(-2,0),0"},
    };
    std::string text = ";; Znak5: point signs of the map, one shape per sign name\r\n";
    int number = 0;
    for (const auto& [name, mark] : kMarks) {
        // A code may map to one of these names too; removing it stops the loop below from defining
        // the shape a second time.
        codeNames.erase(name);
        const std::size_t eol = mark.find('\r');
        // The mark is cut at its first line break: the count goes into the header and the rest
        // follows the name, so K1 starts with "*1,19,K1".
        text += "*" + std::to_string(++number) + "," + mark.substr(0, eol) + "," + name +
                mark.substr(eol) + "\r\n";
    }
    // Numbering goes on from the marks, so the first square is number 4. The 14 counts the bytes
    // of the square's definition, and both must change together.
    for (const std::string& name : codeNames)
        text += "*" + std::to_string(++number) + ",14," + name +
                "\r\n2,8,(-2,-2),1,040,044,048,04C,2,8,(2,2),0\r\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdata SOURCE_DIR OUTPUT_DIR\n");
        return 2;
    }
    const std::string src = argv[1];
    const std::string out = argv[2];
    try {
        Themes themes;
        // Both sources are read in full before anything is written, so a fault in either leaves
        // the output directory untouched. A fault in the layer source comes after the classifier
        // and picture files are already out.
        const auto classifiers = BuildClassifiers(src + "/classifier.txt", themes);
        const auto pictures = BuildPictures(src + "/pictures.txt");
        for (const Range& r : kRanges) {
            const auto c = classifiers.find(r.key);
            const auto p = pictures.find(r.key);
            // A range without entries still gets its file, with an empty list in it.
            WriteBytes(
                out + "/" + r.base + ".smn",
                WriteRtfDocument(c == classifiers.end() ? std::vector<std::string>{} : c->second));
            const Bytes bytes =
                WritePictureRecords(p == pictures.end() ? std::vector<PictureRecord>{} : p->second);
            // The size is passed explicitly, as the records are binary and a zero byte would end a
            // plain C string.
            WriteBytes(out + "/" + r.base + ".ris",
                       std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
        WriteBytes(out + "/" + kDisplayLayerList, WriteRtfDocument({}));
        WriteDxfLayers(src + "/dxf_layers.txt", themes, out);
        // The source file and the compiled file are made from this one text, which keeps them in
        // step.
        const std::string shapes = ShapeSource(themes);
        WriteBytes(out + "/" + kShapeSourceName, shapes);
        // The compiled shapes CAD programs load for the SHAPE entities, beside their source.
        WriteBytes(out + "/Znak5.shx", CompileShx(shapes, kShapeSourceName));
    } catch (const TravikError& e) {
        std::fprintf(stderr, "mkdata: %s\n", e.what());
        // A nonzero status is what stops the build; 2 is kept for a wrong command line.
        return 1;
    }
    return 0;
}
