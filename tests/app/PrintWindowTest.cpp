// "Печать" in the real window: the print scale dialog's choice judged by the command, the
// paper size window of A1, the printer dialog (scripted here to print to a PDF file) and
// the print itself; and the print scale dialog's own controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/PaperSizeFrm.h"
#include "app/PrnEshelFrm.h"
#include "model/NamesFile.h"
#include "platform/ChildJob.h"
#include "tests/MemoryLimit.h"
#include "tests/app/WindowTestSupport.h"
#include "tests/cli/CliRun.h"

namespace travik::test {
namespace {

namespace fs = std::filesystem;

// Runs the print command of a real main window with each dialog answered by script, then checks
// what the printer was set to, what messages came up and whether a PDF appeared. A test opens a
// map, queues one or more print scale choices in `ui` and calls PrnCanvClick. The window then
// calls the printer callback set in SetUp, which records the settings in `seen` and points the
// output at `pdf`. The choice must be queued before the click that consumes it. The last test
// needs no main window and drives the scale dialog's own controls.
PrintScaleChoice Scale(int button, PaperFormat paper, const char* typed = nullptr) {
    PrintScaleChoice c;
    c.ScaleButton = button;
    c.Paper = paper;
    if (typed) {
        c.Arbitrary = true;
        c.ArbitraryText = typed;
    }
    return c;
}

// What the scripted printer dialog saw when it opened.
struct PrinterSeen {
    QPageSize::PageSizeId page = QPageSize::Custom;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int resolution = 0;
    bool fullPage = false;
    // Stays empty when no visible paper size window is found at the moment the printer dialog is
    // called, which is how the A3 test tells that none was shown.
    std::optional<std::pair<std::string, std::string>> paperSize;  // the window's Edit1, Edit2
};

class PrintWindow : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ui.strict = false;
        TForm1Options options;
        options.DialogPort = &ui;
        options.ScreenWidth = 1024;
        options.ProgramDir = scratch.ProgramDir();
        options.StateDir = scratch.Path("state");
        options.PrinterDialog = [this](QPrinter& printer) {
            PrinterSeen s;
            s.page = printer.pageLayout().pageSize().id();
            s.orientation = printer.pageLayout().orientation();
            s.resolution = printer.resolution();
            s.fullPage = printer.fullPage();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TParerSizeFrm*>(w); f && f->isVisible())
                    s.paperSize = {f->Edit1->text().toStdString(), f->Edit2->text().toStdString()};
            seen.push_back(s);
            if (turnTo) printer.setPageOrientation(*turnTo);  // turned by the operator
            if (!confirm) return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            return true;
        };
        window = std::make_unique<TForm1>(options);
        base = scratch.Path("sheet");
        pdf = scratch.Path("sheet.pdf");
    }
    void OpenMap() {
        WriteMap(base, 20);  // 1500 m east-west, 1000 m north-south
        ui.openNames.push_back(base + ".bim");
        window->OpenFileClick();
        ASSERT_FALSE(window->ws().map.MapFileName.empty());
        ui.messages.clear();  // the reminder of the missing passport
    }
    bool PaperSizeWindowOpen() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TParerSizeFrm*>(w) && w->isVisible()) return true;
        return false;
    }

    Scratch scratch;
    ScriptedWindowDialogs ui;
    std::unique_ptr<TForm1> window;
    std::string base, pdf;
    std::vector<PrinterSeen> seen;
    bool confirm = true;
    std::optional<QPageLayout::Orientation> turnTo;
};

// The pages of the PDF printed and whether the first is wider than tall, as pdfinfo reads it.
std::pair<int, bool> PagesOf(const std::string& pdf, const std::string& scratch) {
    const std::string info = scratch + ".txt";
    if (std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()) != 0) return {0, false};
    const std::string text = Slurp(info);
    int pages = 0;
    double w = 0, h = 0;
    if (const auto at = text.find("Pages:"); at != std::string::npos)
        pages = std::atoi(text.c_str() + at + 6);
    if (const auto at = text.find("Page size:"); at != std::string::npos)
        std::sscanf(text.c_str() + at + 10, "%lf x %lf", &w, &h);
    return {pages, w > h};
}

TEST_F(PrintWindow, TheToolButtonPrints) {
    QAction* a = window->Action("PrnCanv");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(a->text().toStdString(), "Печать");
}

TEST_F(PrintWindow, NoMapNoPrint) {
    window->PrnCanvClick();
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Нет карты."}));
    EXPECT_TRUE(ui.printScaleOpened.empty());
    EXPECT_TRUE(seen.empty());
}

TEST_F(PrintWindow, ScaleDialogOpensUnchosenOnA3AndCancelPrintsNothing) {
    OpenMap();
    ui.printScales.push_back(std::nullopt);
    window->PrnCanvClick();
    ASSERT_EQ(ui.printScaleOpened.size(), 1u);
    EXPECT_EQ(ui.printScaleOpened[0].ScaleButton, -1);
    EXPECT_FALSE(ui.printScaleOpened[0].Arbitrary);
    EXPECT_EQ(ui.printScaleOpened[0].Paper, PaperFormat::A3);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(PrintWindow, AScaleThatIsNoPositiveNumberIsRefused) {
    OpenMap();
    // The empty string is not a null pointer, so Scale still ticks the arbitrary scale for it.
    // Button 1 is chosen as well in each case, and the refusal shows that the typed text is judged
    // in place of the button.
    for (const char* typed : {"", "abc", "0", "-1000"}) {
        ui.messages.clear();
        ui.printScales.push_back(Scale(1, PaperFormat::A3, typed));
        window->PrnCanvClick();
        EXPECT_EQ(ui.messages, (std::vector<std::string>{"Не указан масштаб."})) << typed;
    }
    EXPECT_TRUE(seen.empty());
}

TEST_F(PrintWindow, A3AtOneToTenThousandOnALandscapeSheet) {
    OpenMap();
    // Button 4 is 1:10 000, so the 1500 m by 1000 m map becomes 150 mm by 100 mm, which is why a
    // landscape sheet is expected.
    ui.printScales.push_back(Scale(4, PaperFormat::A3));
    window->PrnCanvClick();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].page, QPageSize::A3);
    EXPECT_EQ(seen[0].orientation, QPageLayout::Landscape);  // wider than tall
    EXPECT_EQ(seen[0].resolution, 600);
    EXPECT_TRUE(seen[0].fullPage);  // from the paper's corner, as travik-cli prints
    EXPECT_FALSE(seen[0].paperSize);  // A3 shows no paper size
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_GT(fs::file_size(pdf), 0u);
    EXPECT_EQ(Slurp(pdf).rfind("%PDF", 0), 0u);
    EXPECT_EQ(window->ws().view.ScaleDenominator, 10000);  // held until the next zoom
}

TEST_F(PrintWindow, A1ShowsTheTruePaperSizeWhileThePrinterIsChosen) {
    OpenMap();
    ui.printScales.push_back(Scale(1, PaperFormat::A1));
    window->PrnCanvClick();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].page, QPageSize::A1);
    // A1 is set to 300 dots per inch, where the A3 test expects 600.
    EXPECT_EQ(seen[0].resolution, 300);
    ASSERT_TRUE(seen[0].paperSize);
    // 1500 m by 1000 m at 1:1000.
    EXPECT_EQ(*seen[0].paperSize, std::make_pair(std::string("1500.0"), std::string("1000.0")));
    EXPECT_FALSE(PaperSizeWindowOpen());  // gone with the print
    EXPECT_GT(fs::file_size(pdf), 0u);
}

// A print larger than its sheet is warned of, and prints as the answer says: at the scale
// that fits, in pieces of a sheet each, on the sheet turned back, as it is, or not at all.
TEST_F(PrintWindow, APrintLargerThanItsSheetIsWarnedAndPrintedAsChosen) {
    OpenMap();  // 1500 x 1000 m
    struct Case {
        const char* what;
        int button;  // 2: 1:2000, 750 x 500 mm; 3: 1:5000, 300 x 200 mm
        std::optional<QPageLayout::Orientation> turnedTo;
        PrintFitAnswer answer;
        const char* question;
        double denominator;
        int pages;
        bool landscape;
    } cases[] = {
        {"a smaller scale", 2, std::nullopt, PrintFitAnswer::SmallerScale,
         "Карта 750 × 500 мм в масштабе 1:2 000 не помещается на листе 420 × 297 мм: часть "
         "карты не будет напечатана.",
         3600, 1, true},
        {"in pieces", 2, std::nullopt, PrintFitAnswer::SeveralPages, nullptr, 2000, 4, true},
        {"as it is", 2, std::nullopt, PrintFitAnswer::AsIs, nullptr, 2000, 1, true},
        {"cancelled", 2, std::nullopt, PrintFitAnswer::Cancel, nullptr, 2000, 0, false},
        {"turned back", 3, QPageLayout::Portrait, PrintFitAnswer::OtherOrientation,
         "Карта 300 × 200 мм в масштабе 1:5 000 не помещается на листе 297 × 420 мм: часть "
         "карты не будет напечатана.",
         5000, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(pdf);
        ui.printFitQuestions.clear();
        ui.printScales.push_back(Scale(c.button, PaperFormat::A3));
        ui.printFits.push_back(c.answer);
        turnTo = c.turnedTo;
        window->PrnCanvClick();
        ASSERT_EQ(ui.printFitQuestions.size(), 1u);
        const PrintFitQuestion& q = ui.printFitQuestions[0];
        if (c.question) EXPECT_EQ(q.Text, c.question);
        EXPECT_EQ(q.OfferOtherOrientation, c.turnedTo.has_value());
        EXPECT_EQ(q.SmallerScale, c.button == 2 ? "1:3 600" : "");  // turned, it fits as asked
        EXPECT_EQ(q.Pages, c.button == 2 ? 4 : 1);
        EXPECT_TRUE(ui.messages.empty());
        if (c.pages == 0) {
            EXPECT_FALSE(fs::exists(pdf));
            continue;
        }
        EXPECT_EQ(window->ws().view.ScaleDenominator, c.denominator);
        EXPECT_EQ(PagesOf(pdf, scratch.Path("info")), std::make_pair(c.pages, c.landscape));
    }
    // A print that fits asks nothing.
    turnTo.reset();
    ui.printFitQuestions.clear();
    ui.printScales.push_back(Scale(4, PaperFormat::A3));
    window->PrnCanvClick();
    EXPECT_TRUE(ui.printFitQuestions.empty());
}

TEST_F(PrintWindow, NoButtonChosenPrintsAtTheScaleOfTheView) {
    OpenMap();
    // Taken before the print, since a print at a chosen scale changes the view's denominator. With
    // no button chosen it must come out the same, and the paper width in millimetres is 1500 m
    // times 1000 divided by it.
    const double shown = window->ws().view.ScaleDenominator;
    ui.printScales.push_back(Scale(-1, PaperFormat::A1));
    window->PrnCanvClick();
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_TRUE(seen[0].paperSize);
    EXPECT_EQ(seen[0].paperSize->first, FormatMm(1500 * 1000 / shown));
    EXPECT_EQ(window->ws().view.ScaleDenominator, shown);
}

TEST_F(PrintWindow, CancelledPrinterDialogPrintsNothing) {
    OpenMap();
    confirm = false;
    ui.printScales.push_back(Scale(1, PaperFormat::A1));
    window->PrnCanvClick();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(PaperSizeWindowOpen());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PrintWindow, AFailedPrintIsReported) {
    OpenMap();
    // The folder does not exist, so the printer cannot create its file. Setting the path after
    // SetUp works because the callback reads `pdf` at print time.
    pdf = scratch.Path("no/such/folder/sheet.pdf");
    for (const PaperFormat paper : {PaperFormat::A3, PaperFormat::A1}) {
        ui.messages.clear();
        ui.printScales.push_back(Scale(1, paper));
        window->PrnCanvClick();
        ASSERT_EQ(ui.messages.size(), 1u);
        // Only the file name is looked for, so the rest of the message may be reworded freely.
        EXPECT_NE(ui.messages[0].find("sheet.pdf"), std::string::npos) << ui.messages[0];
    }
}

// A print that runs out of memory ends its own process, not the window: the operator is
// told, nothing is left beside the PDF, and the next print goes as usual.
TEST_F(PrintWindow, APrintThatRunsOutOfMemoryIsToldAndTheWindowGoesOn) {
    if (!kCanLimitMemory)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process on an allocation "
                        "it cannot make instead of failing it";
    OpenMap();
    // A line of two million vertices across the sheet, not saved: the print takes the map
    // as it stands, and its recording of the page needs tens of megabytes.
    std::vector<TXY> zigzag(2'000'000);
    for (std::size_t i = 0; i < zigzag.size(); ++i)
        zigzag[i] = {6000010.0 + double(i % 2) * 900, 7400010.0 + double(i % 1400)};
    auto& objects = window->ws().map.ObjectList;
    objects.push_back(Line(99, 41, std::move(zigzag)));
    ::setenv(kJobMemoryVariable, "3", 1);
    ui.printScales.push_back(Scale(1, PaperFormat::A3));
    window->PrnCanvClick();
    ::unsetenv(kJobMemoryVariable);
    ASSERT_EQ(ui.messages.size(), 1u);
    // Out of memory as the print's own code met it, or the child ended where a library did
    // not check an allocation: either way said, and the window goes on.
    EXPECT_TRUE(ui.messages[0] == pdf + ": недостаточно памяти для печати" ||
                ui.messages[0].rfind(pdf + ": печать прервана (сигнал ", 0) == 0)
        << ui.messages[0];
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(fs::path(pdf).parent_path()))
        if (e.path().filename().string().rfind("sheet.pdf", 0) == 0) left.push_back(e.path());
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(objects.size(), 21u);  // the window's map as it was

    objects.pop_back();
    ui.messages.clear();
    ui.printScales.push_back(Scale(1, PaperFormat::A3));
    window->PrnCanvClick();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
    EXPECT_EQ(PagesOf(pdf, scratch.Path("info")).first, 1);
}

// Qt's own printer dialog, as the window shows it: printing to a file is offered as the
// map's PDF beside the map, wherever the program was started from.
TEST_F(PrintWindow, ThePrinterDialogOffersThePdfBesideTheMap) {
    TForm1Options options;
    options.DialogPort = &ui;
    options.ScreenWidth = 1024;
    options.ProgramDir = scratch.ProgramDir();
    options.StateDir = scratch.Path("state");
    window = std::make_unique<TForm1>(options);
    OpenMap();
    std::optional<std::string> offered;
    QString job;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (auto* file = dialog->findChild<QLineEdit*>("filename")) offered = file->text().toStdString();
        job = dialog->printer()->docName();
        dialog->reject();
    });
    watch.start(20);
    ui.printScales.push_back(Scale(1, PaperFormat::A3));
    window->PrnCanvClick();
    ASSERT_TRUE(offered) << "no printer dialog with a file box was shown";
    EXPECT_EQ(*offered, fs::absolute(pdf).string());
    EXPECT_EQ(job.toStdString(), "sheet");
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(PrintWindow, NamesArePrintedWhileTheirMenuItemIsTicked) {
    MapState names;
    auto n = std::make_unique<TNazv>();
    n->OldName = "Сосновка";
    n->Points = {{6000500, 7400200}, {6000500, 7400900}};
    n->FontName = "DejaVu Sans";
    n->FontSize = 12;
    names.NameList.push_back(std::move(n));
    // Written before OpenMap and under the same base name as the map, because the names are loaded
    // along with the map; the check on NameList below proves that they arrived.
    WriteNamesFile(names, base + ".nzm");
    OpenMap();
    ASSERT_EQ(window->ws().map.NameList.size(), 1u);
    for (const bool shown : {true, false}) {
        window->Action("NazShow")->setChecked(shown);
        ui.printScales.push_back(Scale(4, PaperFormat::A3));
        window->PrnCanvClick();
        // The text is pulled out of the PDF with the external pdftotext tool, which must be
        // installed. Both passes write to the same path, so the second one reads the sheet printed
        // with the item unticked.
        const CliRun text = RunShell("pdftotext '" + pdf + "' -", scratch.dir.path().toStdString());
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_EQ(text.out.find("Сосновка") != std::string::npos, shown) << text.out;
    }
}

TEST(PrnEshelFrm, ControlsAndTheChoiceTheyHold) {
    App();
    TPrnEshelFrm dialog;
    const PrintScaleChoice fresh = dialog.Choice();
    EXPECT_EQ(fresh.ScaleButton, -1);
    EXPECT_FALSE(fresh.Arbitrary);
    EXPECT_EQ(fresh.Paper, PaperFormat::A3);
    // The dialog is never shown here, so isVisible would be false for every control; isHidden
    // tells whether the control itself was hidden.
    EXPECT_TRUE(dialog.Label1->isHidden());
    EXPECT_TRUE(dialog.Edit1->isHidden());
    EXPECT_EQ(dialog.Label1->text().toStdString(), "Знаменатель масштаба");
    EXPECT_EQ(dialog.CheckBox1->text().toStdString(), "Произвольный масштаб");
    const char* captions[] = {"1:500", "1:1000", "1:2000", "1:5000", "1:10 000"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dialog.ScaleButtons[i]->text().toStdString(), captions[i]);

    // Ticking the box reveals the field. The button picked below stays in the choice beside the
    // typed text: index 3, which is 1:5000, together with "2500".
    dialog.CheckBox1->setChecked(true);
    EXPECT_FALSE(dialog.Edit1->isHidden());
    dialog.Edit1->setText("2500");
    dialog.ScaleButtons[3]->setChecked(true);
    dialog.A1Button->setChecked(true);
    const PrintScaleChoice c = dialog.Choice();
    EXPECT_EQ(c.ScaleButton, 3);
    EXPECT_TRUE(c.Arbitrary);
    EXPECT_EQ(c.ArbitraryText, "2500");
    EXPECT_EQ(c.Paper, PaperFormat::A1);

    // A second dialog is filled from the first one's choice, so SetChoice must put back whatever
    // Choice reads out.
    TPrnEshelFrm again;
    again.SetChoice(c);
    const PrintScaleChoice back = again.Choice();
    EXPECT_EQ(back.ScaleButton, 3);
    EXPECT_EQ(back.ArbitraryText, "2500");
    EXPECT_EQ(back.Paper, PaperFormat::A1);
}

}  // namespace
}  // namespace travik::test

namespace travik::test {
namespace {

// Printing to a file from the printer dialog: Qt says nothing when a write of the PDF fails
// (a full disk, here a file-size limit), so the window must find it, say so, and leave the
// earlier PDF of that name as it was.
TEST_F(PrintWindow, APdfThatAFullDiskCutShortLeavesTheEarlierOneAndIsReported) {
    OpenMap();
    ui.printScales.push_back(Scale(4, PaperFormat::A3));
    window->PrnCanvClick();
    ASSERT_TRUE(ui.messages.empty());
    const std::string good = Slurp(pdf);
    ASSERT_GT(good.size(), 1000u);

    const std::string result = RunWithFullDisk(good.size() / 2, [&] {
        ui.printScales.push_back(Scale(4, PaperFormat::A3));
        window->PrnCanvClick();
        if (!ui.messages.empty()) throw TravikError(ui.messages.front());
    });
    EXPECT_EQ(result, "error: " + pdf + ": файл PDF не записан");
    EXPECT_TRUE(Slurp(pdf) == good) << "the earlier PDF was replaced";
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(fs::path(pdf).parent_path()))
        files += e.path().filename().string().rfind("sheet.pdf", 0) == 0;
    EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace travik::test
