// The two print paths onto a PDF printer: the picture played onto the page (A3) must give
// the page the straight drawing (A1) gives, texts included; and a print without a scale
// is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QGuiApplication>
#include <QPrinter>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "model/MapFile.h"
#include "model/Workspace.h"
#include "platform/Error.h"
#include "print/PdfJoin.h"
#include "print/PrintJob.h"
#include "tests/TempDir.h"

namespace travik {
namespace {

// Binary mode keeps the image bytes as they are, so two pages can be compared byte for byte. A
// file that cannot be opened gives an empty string rather than an error.
std::string Slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Workspace SampleMap() {
    Workspace ws;
    // The window is 200 by 150 units, and every vertex and name point below lies inside it.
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
    // The last vertex repeats the first, which closes the ring.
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
        // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are
        // static. The application is made once and not deleted, and an instance that is already
        // there is used as it is.
        static int argc = 1;
        static char name[] = "test_print";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    }
    test::TempDir dir;

    // The page of one path, rendered at 150 dpi.
    std::string Page(PaperFormat path) {
        // Each path writes a file of its own, because one test prints both into the same folder.
        const std::string pdf = dir.file(path == PaperFormat::A1 ? "a1.pdf" : "a3.pdf");
        {
            // The inner block ends the printer's life before pdftoppm opens the PDF.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setResolution(600);
            printer.setOutputFileName(QString::fromStdString(pdf));
            printer.setFullPage(true);
            Workspace ws = SampleMap();
            // The sheet is A3 for both runs and only r.Paper differs, so the pages have one size
            // and can be compared.
            SetPrinterPaper(printer, PaperFormat::A3, ws.view);
            PrintRequest r;
            r.Denominator = 1000;
            r.Paper = path;
            PrintOnPrinter(printer, ws, r, pdf);
            EXPECT_EQ(ws.view.ScaleDenominator, 1000);
        }
        const std::string stem = pdf + "-page";
        // With -singlefile no page number is added to the name, so the picture is exactly the stem
        // with .pgm after it.
        const std::string cmd =
            "pdftoppm -r 150 -gray -singlefile '" + pdf + "' '" + stem + "' 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return Slurp(stem + ".pgm");
    }
};

TEST_F(PrintJob, ThePlayedPictureIsTheStraightDrawing) {
    const std::string straight = Page(PaperFormat::A1);
    const std::string played = Page(PaperFormat::A3);
    // Two unreadable pages would both be empty and so equal; the size check rules that out first.
    ASSERT_GT(straight.size(), 1000u);
    // Something was drawn: not every pixel white.
    EXPECT_NE(straight.find_first_not_of('\xff', 20), std::string::npos);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary images.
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

// A PDF drawn in slices at once, each by a writer of its own, and joined: the page shows at
// 150 dpi what the PDF drawn in one piece shows, on both paths and in pieces; the progress
// goes up to the whole once for every sign and name.
TEST_F(PrintJob, APdfDrawnInSlicesShowsThePageDrawnInOnePiece) {
    Workspace ws = SampleMap();
    // More of everything, the characteristics among it, so that every slice has some.
    const std::size_t sample = ws.map.ObjectList.size();
    for (int copy = 1; copy <= 4; ++copy)
        for (std::size_t k = 0; k < sample; ++k) {
            auto o = std::make_unique<TObj>(*ws.map.ObjectList[k]);
            for (TXY& v : o->Vertices) v.Y += 6.0 * copy, v.X -= 4.0 * copy;
            o->PenColor = 0x00100000u * static_cast<unsigned>(copy) + 0x40;
            ws.map.ObjectList.push_back(std::move(o));
        }
    TChars mark;
    mark.CharKind = 1;
    mark.CharText = "123.4;";
    mark.Placement = 1;
    mark.X1 = mark.X2 = 4950;
    mark.Y1 = 1020;
    mark.Y2 = 1040;
    mark.FontName = "DejaVu Sans";
    mark.FontSize = 8;
    ws.map.ObjectList[3]->Chars.push_back(mark);
    ws.map.ObjectList[12]->Chars.push_back(mark);
    struct Case {
        PaperFormat paper;
        int columns;
    };
    for (const Case c : {Case{PaperFormat::A1, 1}, Case{PaperFormat::A3, 1}, Case{PaperFormat::A1, 2}}) {
        std::string whole;
        // Slices and the writers drawing them at once (0: one a core); with fewer writers
        // than slices each writer draws several in turn.
        for (const auto [slices, writers] : {std::pair{1, 0}, std::pair{2, 0}, std::pair{3, 0},
                                             std::pair{7, 0}, std::pair{7, 2}, std::pair{5, 1}}) {
            SCOPED_TRACE(std::string(c.paper == PaperFormat::A1 ? "A1" : "A3") + " " +
                         std::to_string(c.columns) + " columns, " + std::to_string(slices) +
                         " slices, " + std::to_string(writers) + " writers");
            PrintRequest r;
            r.Denominator = 1000;
            r.Paper = c.paper;
            r.Columns = c.columns;
            r.PdfSlices = slices;
            r.PdfWriters = writers;
            std::vector<double> told;
            r.Progress = [&](double share) { told.push_back(share); };
            const std::string pdf = dir.file("slices.pdf");
            PrintToPdf(pdf, ws, r);
            // Each slice a form on the page.
            if (slices > 1) {
                EXPECT_NE(Slurp(pdf).find("/Sl" + std::to_string(slices - 1) + " "), std::string::npos);
            }
            // A sign for every object and the name: on every page when drawn straight, once
            // into the recorded picture.
            const std::size_t pages = c.paper == PaperFormat::A1 ? static_cast<std::size_t>(c.columns) : 1;
            ASSERT_EQ(told.size(), pages * (ws.map.ObjectList.size() + 1));
            EXPECT_TRUE(std::is_sorted(told.begin(), told.begin() + static_cast<long>(told.size() / pages)));
            EXPECT_DOUBLE_EQ(told.back(), 1.0);
            const std::string stem = pdf + "-page";
            const std::string cmd = "pdftoppm -r 150 -x 0 -y 0 -W 1400 -H 1400 -f 1 -l 1 -singlefile '" +
                                    pdf + "' '" + stem + "' 2>/dev/null";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
            const std::string page = Slurp(stem + ".ppm");
            ASSERT_GT(page.size(), 1400u * 1400u * 3u);
            if (slices == 1) {
                EXPECT_NE(page.find_first_not_of('\xff', 20), std::string::npos);
                whole = page;
            } else {
                EXPECT_TRUE(page == whole) << "the slices give another page";
            }
        }
    }
}

TEST(PdfJoin, ASliceThatIsNoPdfAsQtWritesItIsRefused) {
    EXPECT_THROW(JoinPdfSlices({"%PDF-1.4\n1 0 obj\n<< >>\nendobj\n"}), TravikError);
    EXPECT_THROW(JoinPdfSlices({}), TravikError);
}

TEST_F(PrintJob, APrintWithoutAScaleIsRefused) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("none.pdf")));
    Workspace ws = SampleMap();
    PrintRequest r;
    // A denominator of 0 stands for a print without a scale.
    r.Denominator = 0;
    EXPECT_THROW(PrintOnPrinter(printer, ws, r, "x"), TravikError);
}

}  // namespace
}  // namespace travik
