// travik-contour-sheet: writes a synthetic contour sheet and its truth, or scores found lines
// against a truth.
//   travik-contour-sheet make OUT.jpg [--width W] [--height H] [--seed N] [--quality Q]
//       writes OUT.jpg and OUT.jpg.truth.json
//   travik-contour-sheet score TRUTH.json LINES.json
//       prints the figures of the lines ({"Lines": ...}) against the truth, as JSON
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Error.h"
#include "tools/ContourSheet.h"

using namespace travik;

namespace {
// Reads the whole file in binary mode, so the parsers get its bytes with no line-ending
// translation. A file that can't be opened throws, which main turns into exit code 1.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TravikError(path + ": не открывается");
    std::ostringstream s;
    // An empty file sets only the fail state of s, which doesn't throw here, so the result is an
    // empty string.
    s << in.rdbuf();
    return s.str();
}
}  // namespace

// Exit codes: 0 when done, 1 on a TravikError, 2 on a command line it can't use. A command with
// too few arguments matches neither branch and falls through to the usage text.
int main(int argc, char** argv) {
    try {
        if (argc >= 3 && std::strcmp(argv[1], "make") == 0) {
            ContourSheetOptions o;
            int quality = 80;
            // Options are name and value pairs after OUT.jpg: for "make a.jpg --width 2000 --seed
            // 5" argc is 7 and i takes 3, then 5. A repeated option keeps its last value.
            for (int i = 3; i + 1 < argc; i += 2) {
                const std::string a = argv[i];
                const int v = std::atoi(argv[i + 1]);
                if (a == "--width")
                    o.Width = v;
                else if (a == "--height")
                    o.Height = v;
                else if (a == "--seed")
                    o.Seed = static_cast<unsigned>(v);
                else if (a == "--quality")
                    quality = v;
                else if (a == "--levels")
                    o.Levels = v;
                else {
                    std::fprintf(stderr, "unknown option %s\n", a.c_str());
                    // Returns before the sheet is made, so a mistyped option writes no files.
                    return 2;
                }
            }
            const ContourSheet sheet = MakeContourSheet(o);
            WriteContourSheetJpeg(sheet, argv[2], quality);
            // The temporary stream is closed at the end of this statement, before the counts are
            // printed.
            std::ofstream(std::string(argv[2]) + ".truth.json") << ContourTruthJson(sheet);
            std::printf("%d contours, %d label breaks\n", sheet.Contours, sheet.LabelBreaks);
            return 0;
        }
        if (argc == 4 && std::strcmp(argv[1], "score") == 0) {
            const ContourSheet truth = ParseContourTruth(ReadAll(argv[2]));
            const ContourScore s = ScoreContours(truth, ParseLinesJson(ReadAll(argv[3])));
            // Only the JSON goes to stdout, errors go to stderr, so the output can be piped.
            std::printf(
                "{\"Recall\": %.4f, \"Precision\": %.4f, \"MedianOffset\": %.3f, \"Pieces\": %d, "
                "\"Spurs\": %d, \"Contours\": %d, \"LabelBreaks\": %d}\n",
                s.Recall, s.Precision, s.MedianOffset, s.Pieces, s.Spurs, truth.Contours,
                truth.LabelBreaks);
            return 0;
        }
    } catch (const TravikError& e) {
        std::fprintf(stderr, "travik-contour-sheet: %s\n", e.what());
        return 1;
    }
    std::fputs(
        "usage: travik-contour-sheet make OUT.jpg [--width W] [--height H] [--seed N] [--quality "
        "Q]\n"
        "       travik-contour-sheet score TRUTH.json LINES.json\n",
        stderr);
    return 2;
}
