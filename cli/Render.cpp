// render: the map picture as the program shows it after opening the map, written to PNG.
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
#include "platform/PngEncode.h"
#include "platform/qt/CanvasBands.h"
#include "platform/qt/QtCanvas.h"
#include "symbology/ClassifierSet.h"
#include "symbology/Pictures.h"
#include "symbology/ProgramDir.h"
#include "symbology/Redraw.h"

namespace travik {

namespace {

// Largest picture side we agree to allocate: a map with absurd bounds must not ask for
// gigabytes.
constexpr int kMaxSide = 20000;

// Level 1 writes a map picture several times faster than zlib's default 6, for a file
// a little larger: line drawings compress well at any level.
constexpr int kDefaultCompression = 1;

// The sign pictures of the range from the program's data folder, found as the window finds
// it. A missing or broken file is reported and the points are drawn as the fallback circle.
std::optional<PictureFile> LoadRangePictures(int range) {
    const std::string path = PicturesFileFor(ProgramDataDir(), range);
    try {
        return PictureFile(path);
    } catch (const TravikError& e) {
        std::fprintf(stderr, "travik-cli render: %s; точечные объекты нарисованы кругами\n",
                     e.what());
        return std::nullopt;
    }
}

int Run(const CliArgs& args) {
    const std::string map = args.Arg(0);
    const std::string out = args.Required("out");
    const int width = args.Int("width", 1, kMaxSide, 1920);
    const int range = std::stoi(args.Choice("range", {"5", "10"}, "5"));
    const int compression = args.Int("compression", 0, 9, kDefaultCompression);
    const bool names = !args.Has("no-names"), chars = !args.Has("no-chars"),
               nodes = args.Has("nodes");

    CliMap m = LoadMapForCli(map);
    Workspace& ws = m.ws;
    FitViewToMap(ws);
    ws.ScaleRange = static_cast<std::uint8_t>(range);
    ws.display.CharsVisible = chars;
    ws.view.RasterMode = false;  // the raster sheet is not part of the map files
    FitViewScale(ws.view, width);
    const PictureSize size = ViewPictureSize(ws.view);
    if (size.Width < 1 || size.Height < 1 || size.Width > kMaxSide || size.Height > kMaxSide)
        throw TravikError(map + ": границы карты дают изображение " +
                          std::to_string(size.Width) + " на " + std::to_string(size.Height) +
                          " точек");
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
    // Every core deflates its own pieces of the rows.
    const std::string png = EncodePng(
        {picture.width(), picture.height(), picture.constBits(), picture.bytesPerLine()},
        compression);
    ReplaceFile(out, png, false);
    std::printf("%s: %d x %d точек, 1:%.0f, диапазон %d\n", out.c_str(), size.Width, size.Height,
                ws.view.ScaleDenominator, range);
    return 0;
}

}  // namespace

const CliCommand kRenderCommand{
    .Name = "render",
    .Summary = "изображение карты, как его показывает программа, в PNG",
    .Synopsis = "КАРТА --out ФАЙЛ.png [--width ТОЧЕК] [--range 5|10] [--no-names] [--no-chars]\n"
                "       [--nodes] [--compression 0-9]",
    .Description =
        "Изображение карты, как программа показывает её сразу после открытия на экране\n"
        "шириной ТОЧЕК (по умолчанию 1920): вид вписан в эту ширину, высота следует\n"
        "границам карты. Точечные объекты показаны знаками диапазона (sem5n.ris или\n"
        "sem100n.ris из папки данных программы).\n",
    .Options = {{"out", "ФАЙЛ.png", "куда записать изображение (обязателен)"},
                {"width", "ТОЧЕК", "ширина изображения, от 1 до 20000 (по умолчанию 1920)"},
                {"range", "5|10", "диапазон масштабов классификатора (по умолчанию 5)"},
                {"compression", "0-9",
                 "степень сжатия PNG: 0 без сжатия, 9 самый малый файл (по умолчанию 1)"},
                {"no-names", "", "без названий"},
                {"no-chars", "", "без характеристик"},
                {"nodes", "", "показать узлы"}},
    .MinArgs = 1,
    .MaxArgs = 1,
    .Example = "travik-cli render demo.bim --out demo.png --width 1200",
    .Run = Run,
};

}  // namespace travik
