// render: the map picture as the program shows it after opening the map, written to PNG.
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/Commands.h"
#include "cli/InfoMapFiles.h"
#include "model/View.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/NumberLocale.h"
#include "platform/qt/CanvasBands.h"
#include "platform/qt/QtCanvas.h"
#include "symbology/ClassifierSet.h"
#include "symbology/Pictures.h"
#include "symbology/ProgramDir.h"
#include "symbology/Redraw.h"

namespace travik {

namespace {

constexpr const char* kUsage =
    "usage: travik-cli render MAP --out FILE.png [--width PX] [--range 5|10] [--no-names]\n"
    "                         [--no-chars] [--nodes] [--compression 0-9]\n"
    "  The picture of the map as the program shows it after opening it on a screen PX\n"
    "  pixels wide (default 1920): the view fitted to that width, the height following\n"
    "  the map's bounds. --range chooses the classifier range of the signs (default 5);\n"
    "  point objects show the range's sign pictures (sem5n.ris or sem100n.ris from the\n"
    "  current directory, else from the data folder beside the program). --compression\n"
    "  is the PNG compression level, 0 (none) to 9 (smallest file, slowest); default 1.\n";

// Largest picture side we agree to allocate: a map with absurd bounds must not ask for
// gigabytes.
constexpr int kMaxSide = 20000;

// Level 1 writes a map picture several times faster than zlib's default 6, for a file
// a little larger: line drawings compress well at any level.
constexpr int kDefaultCompression = 1;

// The quality QImageWriter takes for a PNG compression level: it turns quality q into
// level (100 - q) * 9 / 91.
int PngQualityForLevel(int level) { return 100 - (level * 91 + 8) / 9; }

bool ParseInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < -1000000000L || v > 1000000000L) return false;
    out = static_cast<int>(v);
    return true;
}

// The sign pictures of the range from the program's data folder, found as the window finds
// it. A missing or broken file is reported and the points are drawn as the fallback circle.
std::optional<PictureFile> LoadRangePictures(int range) {
    std::error_code ec;
    const std::string dir = FindProgramDir(std::filesystem::current_path(ec).string(),
                                           QCoreApplication::applicationDirPath().toStdString());
    const std::string path = PicturesFileFor(dir, range);
    try {
        return PictureFile(path);
    } catch (const TravikError& e) {
        std::fprintf(stderr, "travik-cli render: %s; point objects are drawn as circles\n",
                     e.what());
        return std::nullopt;
    }
}

}  // namespace

int CmdRender(const CommandArgs& args) {
    if (WantsHelp(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string map, out;
    int width = 1920, range = 5, compression = kDefaultCompression;
    bool names = true, chars = true, nodes = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--out" && hasValue) {
            out = args[++i];
        } else if (a == "--width" && hasValue) {
            if (!ParseInt(args[++i], width) || width < 1 || width > kMaxSide) {
                std::fprintf(stderr, "travik-cli render: --width wants 1 to %d pixels\n", kMaxSide);
                return 2;
            }
        } else if (a == "--range" && hasValue) {
            if (!ParseInt(args[++i], range) || (range != 5 && range != 10)) {
                std::fputs("travik-cli render: --range is 5 or 10\n", stderr);
                return 2;
            }
        } else if (a == "--compression" && hasValue) {
            if (!ParseInt(args[++i], compression) || compression < 0 || compression > 9) {
                std::fputs("travik-cli render: --compression is 0 to 9\n", stderr);
                return 2;
            }
        } else if (a == "--no-names") {
            names = false;
        } else if (a == "--no-chars") {
            chars = false;
        } else if (a == "--nodes") {
            nodes = true;
        } else if (!a.empty() && a[0] != '-' && map.empty()) {
            map = a;
        } else {
            std::fprintf(stderr, "travik-cli render: unexpected argument '%s'\n%s", a.c_str(),
                         kUsage);
            return 2;
        }
    }
    if (map.empty() || out.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    CliMap m = LoadMapForCli(map);
    Workspace& ws = m.ws;
    FitViewToMap(ws);
    ws.ScaleRange = static_cast<std::uint8_t>(range);
    ws.display.CharsVisible = chars;
    ws.view.RasterMode = false;  // the raster sheet is not part of the map files
    FitViewScale(ws.view, width);
    const PictureSize size = ViewPictureSize(ws.view);
    if (size.Width < 1 || size.Height < 1 || size.Width > kMaxSide || size.Height > kMaxSide)
        throw TravikError(map + ": the map's bounds give a picture of " +
                          std::to_string(size.Width) + " by " + std::to_string(size.Height) +
                          " pixels");
    ws.view.ScaleDenominator = ScaleDenominator(ws.view, size.Height);

    // Fonts need the GUI application; without a display the offscreen platform serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "travik-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    KeepNumbersInCLocale();  // the application object has just set the locale

    const std::optional<PictureFile> pictures = LoadRangePictures(range);

    QImage picture(size.Width, size.Height, QImage::Format_RGB32);
    {
        QtCanvas canvas(picture, width);
        QtCanvasBands bands(picture, width);  // every core draws its own rows
        RedrawOptions opt;
        opt.PictureWidth = size.Width;
        opt.PictureHeight = size.Height;
        opt.ShowNames = names;
        opt.ShowNodes = nodes;
        opt.NodeRadius = 2;
        opt.Pictures = pictures ? &*pictures : nullptr;
        Redraw(canvas, bands.Canvases(), ws, opt);
    }
    // Encoded whole first, then put in place as every file of the program is: a write that
    // fails on the way (a full disk) leaves the older picture of that name as it was.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG", PngQualityForLevel(compression)))
            throw TravikError(out + ": the picture could not be written");
    }
    ReplaceFile(out, std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                false);
    std::printf("%s: %d x %d pixels, 1:%.0f, range %d\n", out.c_str(), size.Width, size.Height,
                ws.view.ScaleDenominator, range);
    return 0;
}

}  // namespace travik
