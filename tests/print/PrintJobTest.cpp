// The two print paths onto a PDF printer: the picture played onto the page (A3) must give
// the page the straight drawing (A1) gives, texts included; and a print without a scale
// is refused.
#include <gtest/gtest.h>

#include <filesystem>

#include <QGuiApplication>
#include <QPrinter>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "model/MapFile.h"
#include "model/Workspace.h"
#include "platform/Error.h"
#include "print/PrintJob.h"
#include "tests/TempDir.h"

namespace travik {
namespace {

std::string Slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Workspace SampleMap() {
    Workspace ws;
    ws.view.XMin = 4800, ws.view.XMax = 5000, ws.view.YMin = 1000, ws.view.YMax = 1150;
    auto add = [&](std::uint8_t kind, int code, std::vector<TXY> v, std::uint8_t penStyle = 0) {
        auto o = std::make_unique<TObj>();
        o->Kind = kind;
        o->SemCode = code;
        o->PenWidth = 1;
        o->PenColor = 0x00AA0000;
        o->PenStyle = penStyle;
        o->BrushColor = 0x0000CC00;
        o->Vertices = std::move(v);
        ws.map.ObjectList.push_back(std::move(o));
    };
    add(KindPoint, 10, {{4950, 1020}});
    add(KindPoint, 3940, {{4950, 1060}});
    add(KindLine, 440, {{4900, 1010}, {4900, 1140}, {4850, 1100}});
    add(KindLine, 2800, {{4880, 1010}, {4880, 1140}});
    add(KindArea, 999, {{4830, 1010}, {4830, 1060}, {4810, 1060}, {4830, 1010}});
    auto n = std::make_unique<TNazv>();
    n->OldName = "Берёзовка";
    n->Points = {{4970, 1020}, {4970, 1120}};
    n->FontName = "DejaVu Sans";
    n->FontSize = 12;
    ws.map.NameList.push_back(std::move(n));
    ws.map.NamesFileName = "m.nzm";
    return ws;
}

class PrintJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_print";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    }
    test::TempDir dir;

    // The page of one path, rendered at 150 dpi.
    std::string Page(PaperFormat path) {
        const std::string pdf = dir.file(path == PaperFormat::A1 ? "a1.pdf" : "a3.pdf");
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setResolution(600);
            printer.setOutputFileName(QString::fromStdString(pdf));
            printer.setFullPage(true);
            Workspace ws = SampleMap();
            SetPrinterPaper(printer, PaperFormat::A3, ws.view);
            PrintRequest r;
            r.Denominator = 1000;
            r.Paper = path;
            PrintOnPrinter(printer, ws, r, pdf);
            EXPECT_EQ(ws.view.ScaleDenominator, 1000);
        }
        const std::string stem = pdf + "-page";
        const std::string cmd =
            "pdftoppm -r 150 -gray -singlefile '" + pdf + "' '" + stem + "' 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return Slurp(stem + ".pgm");
    }
};

TEST_F(PrintJob, ThePlayedPictureIsTheStraightDrawing) {
    const std::string straight = Page(PaperFormat::A1);
    const std::string played = Page(PaperFormat::A3);
    ASSERT_GT(straight.size(), 1000u);
    // Something was drawn: not every pixel white.
    EXPECT_NE(straight.find_first_not_of('\xff', 20), std::string::npos);
    EXPECT_TRUE(straight == played) << "the two paths give different pages";
}

// Print, save, compare: whatever a print draws, the map written after it is the map
// written before it (a pen width of 0, a circle of more than three vertices, an arc, the
// characteristics, the names).
TEST_F(PrintJob, PrintingLeavesTheMapAsItWas) {
    for (PaperFormat paper : {PaperFormat::A3, PaperFormat::A1}) {
        Workspace ws = SampleMap();
        for (auto& o : ws.map.ObjectList) o->PenWidth = 0;
        auto circle = std::make_unique<TObj>();
        circle->Kind = KindLine;
        circle->Figure = FigureCircle;
        circle->SemCode = 999;
        circle->Vertices = {{4900, 1050}, {4920, 1070}, {4900, 1090}, {4880, 1070}, {4900, 1050}};
        ws.map.ObjectList.push_back(std::move(circle));
        auto arc = std::make_unique<TObj>(*ws.map.ObjectList.back());
        arc->Figure = FigureArc;
        ws.map.ObjectList.push_back(std::move(arc));
        TChars mark;
        mark.CharKind = 1;
        mark.CharText = "123.4;";
        mark.Placement = 1;
        mark.X1 = mark.X2 = 4950;
        mark.Y1 = 1020;
        mark.Y2 = 1040;
        mark.FontName = "DejaVu Sans";
        mark.FontSize = 8;
        ws.map.ObjectList.front()->Chars.push_back(mark);
        const Bytes before = EncodeMapFile(ws.map);
        PrintRequest r;
        r.Denominator = 1000;
        r.Paper = paper;
        PrintToPdf(dir.file("map.pdf"), ws, r);
        EXPECT_EQ(EncodeMapFile(ws.map), before);
    }
}

// A print in pieces: a page for each piece, row by row, each the part of the map that falls
// on it; the pieces together are the print on one large page.
TEST_F(PrintJob, APrintInPiecesHasAPageForEachPiece) {
    for (PaperFormat paper : {PaperFormat::A3, PaperFormat::A1}) {
        SCOPED_TRACE(paper == PaperFormat::A3 ? "A3" : "A1");
        Workspace ws = SampleMap();
        PrintRequest r;
        r.Denominator = 100;  // 150 x 200 m at 1:100: 1500 x 2000 mm
        r.Paper = paper;
        r.Columns = 2;
        r.Rows = 3;
        const std::string pdf = dir.file("pieces.pdf");
        PrintToPdf(pdf, ws, r);
        const std::string info = dir.file("pieces.txt");
        ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()), 0);
        EXPECT_NE(Slurp(info).find("Pages:           6"), std::string::npos) << Slurp(info);
        // Ink on the first page (the north-west piece): the print starts there.
        const std::string stem = pdf + "-1";
        ASSERT_EQ(std::system(("pdftoppm -r 20 -gray -f 1 -l 1 -singlefile '" + pdf + "' '" + stem +
                               "' 2>/dev/null")
                                  .c_str()),
                  0);
        const std::string first = Slurp(stem + ".pgm");
        EXPECT_NE(first.find_first_not_of('\xff', 20), std::string::npos);
    }
}

TEST_F(PrintJob, APdfGoesUnderANameThatIsNotUtf8ThroughALinkAndIntoADevice) {
    Workspace ws = SampleMap();
    PrintRequest r;
    r.Denominator = 1000;
    // "Печать.pdf" in cp1251: bytes that are no UTF-8.
    const std::string name = dir.file("\xCF\xE5\xF7\xE0\xF2\xFC.pdf");
    PrintToPdf(name, ws, r);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"\xCF\xE5\xF7\xE0\xF2\xFC.pdf"});
    const std::string pdf = Slurp(name);
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);

    std::filesystem::create_symlink(name, dir.file("link.pdf"));
    std::filesystem::remove(name);
    PrintToPdf(dir.file("link.pdf"), ws, r);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.pdf")));
    EXPECT_EQ(Slurp(name).rfind("%PDF", 0), 0u);

    PrintToPdf("/dev/null", ws, r);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST_F(PrintJob, APrintWithoutAScaleIsRefused) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("none.pdf")));
    Workspace ws = SampleMap();
    PrintRequest r;
    r.Denominator = 0;
    EXPECT_THROW(PrintOnPrinter(printer, ws, r, "x"), TravikError);
}

}  // namespace
}  // namespace travik
