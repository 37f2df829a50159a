// The colour dialog "Color" as a widget (its working copy, samples and choice), and
// "Изменить цвет" in the real window: one object or every object of its code, undone,
// saved and read back.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "WindowTestSupport.h"
#include "tests/MemoryLimit.h"
#include "app/ColorForm.h"
#include "model/MapFile.h"
#include "model/View.h"
#include "platform/qt/QtCanvas.h"

namespace travik::test {
namespace {

// Checks the colour dialog in two layers. The widget tests build a form from preset data, press
// its controls, and judge the result from sample pixels and from the data the form hands back,
// with colour requests answered from a scripted queue. The window tests open a small map, pick an
// object with the find tool, queue a dialog answer and trigger the command, then compare pen
// colours, messages, the modified flag, undo and the reread file. Answers must be queued before
// the command that consumes them. Colours hold red in the low byte, so 0x0000FF is red.
constexpr TColor kRed = 0x0000FF, kGreen = 0x00C000, kBlue = 0xFF0000, kBrown = 0x004080;

// Style values run pen colour, pen style, pen width, brush style, brush colour. Target is left at
// its default, which the tests expect to read back as None.
StyleDialogData Preset() {
    StyleDialogData d;
    d.Style = {kRed, static_cast<std::uint8_t>(PenStyle::Solid), 3,
               static_cast<std::uint8_t>(BrushStyle::Solid), kGreen};
    d.SemanticText = "Горизонтали основные  2131";
    return d;
}

// Converts the pixel to the map's colour order, so it compares directly with the constants above.
TColor At(const QLabel* image, int x, int y) { return FromQColor(image->pixmap().toImage().pixelColor(x, y)); }

// The colours the dialog asked for and what it was preset to each time.
struct ScriptedColors {
    std::deque<std::optional<TColor>> answers;  // nullopt: cancelled
    std::vector<TColor> presets;
    // The returned function keeps a pointer to this object, so the object has to outlive the form;
    // the tests declare it before the form for that reason.
    ColorChooser Chooser() {
        return [this](TColor& c) {
            // Recorded before the answer is looked up, so cancelled and unscripted requests leave
            // their preset too.
            presets.push_back(c);
            // With no answer left, the request counts as cancelled and the colour is untouched.
            if (answers.empty()) return false;
            const std::optional<TColor> a = answers.front();
            answers.pop_front();
            if (!a) return false;
            c = *a;
            return true;
        };
    }
};

TEST(ColorForm, OpensOnTheObjectsStyleAndShowsItInTheSamples) {
    App();
    ScriptedColors colors;
    TColorForm form(Preset(), colors.Chooser());
    EXPECT_EQ(form.windowTitle().toStdString(), "Color");
    EXPECT_EQ(form.SemanticText->text().toStdString(), "Горизонтали основные  2131");
    EXPECT_EQ(form.SpinEdit1->value(), 3);
    EXPECT_EQ(form.SpinEdit1->minimum(), 1);
    EXPECT_EQ(form.SpinEdit1->maximum(), 16);
    EXPECT_TRUE(form.PenButtons[0]->isChecked());
    EXPECT_TRUE(form.BrushButtons[0]->isChecked());
    EXPECT_EQ(form.PenColButton->toolTip().toStdString(), "Выбор цвета");
    EXPECT_EQ(form.BrshColButton->toolTip().toStdString(), "Цвет заливки");
    EXPECT_EQ(form.SpinEdit1->toolTip().toStdString(), "Толщина линии");
    // The pen sample is a line at y = 10 from x = 5 to 5 short of the right edge.
    EXPECT_EQ(At(form.Image2, 5, 10), kRed);
    // The line stops 5 short of the edge, so 7 short is still on it.
    EXPECT_EQ(At(form.Image2, form.Image2->width() - 7, 10), kRed);
    EXPECT_EQ(At(form.Image2, 2, 10), 0xFFFFFFu);
    EXPECT_EQ(At(form.Image2, 50, 2), 0xFFFFFFu);
    // The brush sample fills the whole picture inside its outline.
    EXPECT_EQ(At(form.Image3, form.Image3->width() / 2, form.Image3->height() / 2), kGreen);
    // Nothing chosen under "Принять " yet.
    const StyleDialogData d = form.Data();
    EXPECT_EQ(d.Target, StyleTarget::None);
    EXPECT_EQ(d.Style, Preset().Style);
}

TEST(ColorForm, EveryButtonChangesTheWorkingCopyAndItsSample) {
    App();
    ScriptedColors colors;
    // One answer per colour button press below: the pen turns blue, the second pen request is
    // cancelled, the brush turns brown.
    colors.answers = {kBlue, std::nullopt, kBrown};
    TColorForm form(Preset(), colors.Chooser());

    form.PenColButton->click();
    EXPECT_EQ(At(form.Image2, 40, 10), kBlue);
    form.PenColButton->click();  // cancelled: the colour stays
    EXPECT_EQ(At(form.Image2, 40, 10), kBlue);
    form.BrshColButton->click();
    EXPECT_EQ(At(form.Image3, 40, 20), kBrown);
    // Each colour dialog opens on the colour as it stands.
    EXPECT_EQ(colors.presets, (std::vector<TColor>{kRed, kBlue, kGreen}));

    form.SpinEdit1->setValue(1);
    EXPECT_EQ(At(form.Image2, 40, 8), 0xFFFFFFu);  // the line is thin again
    EXPECT_EQ(At(form.Image2, 40, 10), kBlue);
    // A 7 pixel pen centred on row 10 covers about rows 7 to 13, so row 8 now takes the colour.
    form.SpinEdit1->setValue(7);
    EXPECT_EQ(At(form.Image2, 40, 8), kBlue);

    form.PenButtons[5]->click();  // ClearPen
    EXPECT_EQ(At(form.Image2, 40, 10), 0xFFFFFFu);
    form.PenButtons[1]->click();  // DashPen
    form.BrushButtons[7]->click();  // ClearBrushBut: the inside stays white
    EXPECT_EQ(At(form.Image3, 40, 20), 0xFFFFFFu);
    form.BrushButtons[5]->click();  // CrossBrushBut

    form.RadioButton2->setChecked(true);
    // Dash and cross were not checked on the samples; they are checked here, together with the
    // width and both colours.
    const StyleDialogData d = form.Data();
    EXPECT_EQ(d.Style, (ObjectStyle{kBlue, static_cast<std::uint8_t>(PenStyle::Dash), 7,
                                    static_cast<std::uint8_t>(BrushStyle::Cross), kBrown}));
    EXPECT_EQ(d.Target, StyleTarget::AllOfCode);
    form.RadioButton1->setChecked(true);
    EXPECT_EQ(form.Data().Target, StyleTarget::ThisObject);
}

TEST(ColorForm, AWidthBeyondTheBoxIsKeptUntilTheBoxIsChanged) {
    App();
    StyleDialogData preset = Preset();
    // 20 lies above the box's maximum of 16, so the box shows 16 while the data must still give
    // 20. Merely opening and saving the dialog therefore does not thin the object's line.
    preset.Style.PenWidth = 20;
    TColorForm form(preset, {});
    EXPECT_EQ(form.SpinEdit1->value(), 16);
    EXPECT_EQ(form.Data().Style.PenWidth, 20);
    form.SpinEdit1->setValue(5);
    EXPECT_EQ(form.Data().Style.PenWidth, 5);
}

TEST(ColorForm, SaveGivesTheValuesBackAndCancelNothing) {
    App();
    for (bool save : {true, false}) {
        StyleDialogData data = Preset();
        // Queued before the dialog opens and run by the dialog's own event loop, since
        // RunColorForm blocks until the form closes.
        QTimer::singleShot(0, [save] {
            auto* f = dynamic_cast<TColorForm*>(QApplication::activeModalWidget());
            if (!f) return;
            // Both runs edit the form before closing it, so the cancelled one shows that the edits
            // are dropped: the width stays 3 and the target None.
            f->SpinEdit1->setValue(9);
            f->RadioButton1->setChecked(true);
            (save ? f->SaveButton : f->CancelButton)->click();
        });
        EXPECT_EQ(RunColorForm(nullptr, data, {}), save);
        EXPECT_EQ(data.Style.PenWidth, save ? 9 : 3);
        EXPECT_EQ(data.Target, save ? StyleTarget::ThisObject : StyleTarget::None);
    }
}

// A sheet of three contour lines (2131), a road (41) and a contour line of another code
// (2132), over a classifier that names them.
class ColorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteClassifier(scratch.Path("sem5n.smn"),
                        {"Дороги;41;255;3;2;8;0;", "Горизонтали основные;2131;4210752;1;1;8;0;",
                         "Горизонтали утолщенные;2132;4210752;2;1;8;0;"});
        base = scratch.Path("sheet");
        WriteMap(base, 0, /*passport=*/true);
        MapState map;
        const int codes[] = {2131, 41, 2131, 2132, 2131};
        for (int i = 0; i < 5; ++i) {
            const double x = 6000100 + 150 * i;
            map.ObjectList.push_back(Line(i, codes[i], {{x, 7400100}, {x, 7401400}}));
        }
        map.ObjectCounter = 4;
        WriteMapFile(map, base + ".bim");
        window = MakeWindow(ui, scratch.ProgramDir());
        ui.openNames.push_back(base + ".bim");
        window->OpenFileClick();
        ASSERT_EQ(ws().map.ObjectList.size(), 5u);
    }
    void TearDown() override { window.reset(); }
    Workspace& ws() { return window->ws(); }
    QAction* A(const char* name) { return window->Action(name); }
    // The find tool on the middle of object `i`.
    void Find(int i) {
        const TObj& o = *ws().map.ObjectList[static_cast<size_t>(i)];
        const TXY mid{(o.Vertices[0].X + o.Vertices[1].X) / 2, (o.Vertices[0].Y + o.Vertices[1].Y) / 2};
        const TGn p = WorldToScreen(ws().view, mid);
        if (!A("FindButton")->isChecked()) A("FindButton")->trigger();  // raised, it ends finding
        window->ImageMouseMove(p.x, p.y);
        window->ImageMouseDown(Qt::LeftButton, p.x, p.y);
        window->ImageMouseUp(Qt::LeftButton, p.x, p.y);
        ASSERT_EQ(ws().map.CurrentObject, ws().map.ObjectList[static_cast<size_t>(i)].get());
    }
    std::vector<TColor> PenColors(const MapState& map) const {
        std::vector<TColor> c;
        for (const auto& o : map.ObjectList) c.push_back(o->PenColor);
        return c;
    }
    StyleDialogData Answer(StyleTarget target) const {
        StyleDialogData d;
        d.Style = {kBrown, static_cast<std::uint8_t>(PenStyle::Dot), 2, 0, 0};
        d.Target = target;
        return d;
    }

    Scratch scratch;
    ScriptedWindowDialogs ui;
    std::unique_ptr<TForm1> window;
    std::string base;
};

TEST_F(ColorWindowTest, EveryContourLineTakesTheColourAndKeepsItAfterSaveAndReopen) {
    Find(2);
    ui.styleAnswers.push_back(Answer(StyleTarget::AllOfCode));
    A("ColorButton")->trigger();
    QApplication::processEvents();  // the undo item is named once the step is noted
    ASSERT_EQ(ui.styleOpened.size(), 1u);
    // The dialog opened on the found object's style and its classifier text.
    EXPECT_EQ(ui.styleOpened[0].Style, ws().map.ObjectList[1]->Style());
    EXPECT_EQ(ui.styleOpened[0].SemanticText, "Горизонтали основные  2131");
    // Indices 0, 2 and 4 carry code 2131; the road and the 2132 contour keep red.
    const std::vector<TColor> changed{kBrown, 0x0000FF, kBrown, 0x0000FF, kBrown};
    EXPECT_EQ(PenColors(ws().map), changed);
    EXPECT_EQ(ws().map.ObjectList[0]->PenStyle, static_cast<std::uint8_t>(PenStyle::Dot));
    // Drawn anew in the new colour.
    const QImage& picture = window->Picture();
    int brown = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) brown += picture.pixelColor(x, y) == ToQColor(kBrown);
    // A dotted line has gaps, so only a lower bound is checked.
    EXPECT_GT(brown, 100);
    EXPECT_TRUE(window->IsModified());
    EXPECT_FALSE(A("DeleteButton")->isEnabled());  // the object commands are off
    EXPECT_EQ(A("UndoMenu")->text().toStdString(), "Отменить: Изменить цвет");
    EXPECT_EQ(ui.messages, std::vector<std::string>{});

    A("SaveFile")->trigger();
    EXPECT_FALSE(window->IsModified());
    ui.openNames.push_back(base + ".bim");
    window->OpenFileClick();
    EXPECT_EQ(PenColors(ws().map), changed);
    EXPECT_EQ(ws().map.ObjectList[4]->Style(), Answer(StyleTarget::AllOfCode).Style);
}

// A command whose work does not fit in the memory left (here the step's copy of a contour
// line of 16 M vertices) is stopped with a message; the window goes on.
TEST_F(ColorWindowTest, ACommandBeyondTheMemoryLeftSaysSoAndTheWindowGoesOn) {
    if (!kCanLimitMemory) GTEST_SKIP() << "no address-space limit under a sanitizer";
    Find(0);
    TObj& big = *ws().map.ObjectList[0];
    const std::string result = RunWithMemoryLimit(AddressSpaceInUse() + (400u << 20), [&] {
        big.Vertices.resize(16u << 20, big.Vertices.back());  // 256 MB
        ui.styleAnswers.push_back(Answer(StyleTarget::AllOfCode));
        A("ColorButton")->trigger();
        if (ui.messages.size() != 1) throw TravikError("no word of it");
        throw TravikError(ui.messages[0]);
    });
    EXPECT_EQ(result, "error: Недостаточно памяти: команда не выполнена до конца.");
}

TEST_F(ColorWindowTest, OneObjectNoChoiceCancelAndNoObject) {
    const std::vector<TColor> before(5, 0x0000FF);
    struct Case {
        const char* name;
        bool find;
        std::optional<StyleDialogData> answer;
        std::vector<TColor> colors;
        std::vector<std::string> messages;
    };
    // The cases share one map that is not reset between them, so the only one that changes colours
    // comes last.
    const Case cases[] = {
        {"cancelled", true, std::nullopt, before, {}},
        {"nothing under Принять", true, Answer(StyleTarget::None), before,
         {"Не указано что изменять"}},
        {"no object found", false, Answer(StyleTarget::AllOfCode), before, {"Укажите объект."}},
        {"the style it has", true, StyleDialogData{Line(0, 0, {})->Style(), "", StyleTarget::AllOfCode},
         before, {}},
        {"the found object alone", true, Answer(StyleTarget::ThisObject),
         {0x0000FF, 0x0000FF, kBrown, 0x0000FF, 0x0000FF}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        // An answer that the previous case did not use must not reach this one.
        ui.styleAnswers.clear();
        // Drops the object found by the previous case; otherwise the case without an object would
        // still have one.
        ws().map.CurrentObject = nullptr;
        if (c.find) Find(2);
        // With no answer queued, the scripted dialog acts as cancelled.
        if (c.answer) ui.styleAnswers.push_back(*c.answer);
        A("ColorButton")->trigger();
        EXPECT_EQ(PenColors(ws().map), c.colors);
        EXPECT_EQ(ui.messages, c.messages);
        // The map may count as modified only when a colour really changed, so applying the style
        // an object already has leaves it unmodified.
        EXPECT_EQ(window->IsModified(), c.colors != before);
    }
    QApplication::processEvents();
    // A single undo is enough to restore the start, which shows that the four earlier cases left
    // no undo step of their own.
    A("UndoMenu")->trigger();
    EXPECT_EQ(PenColors(ws().map), before);
    EXPECT_FALSE(window->IsModified());
}

}  // namespace
}  // namespace travik::test
