// Map names through the editor: placing with two and more points, the dialog, deleting,
// moving, correcting, hiding and bringing back, and saving with the font name rule.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/NamePick.h"
#include "model/NamesFile.h"
#include "tests/editor/ScenarioUi.h"

namespace travik::test {
namespace {

using Names = NodeNameScenario;

// The recorded text calls in drawing order. A two-point name shows up as one call and a name with
// more points as one call per letter, so the size of the result also tells how a name was drawn.
std::vector<CanvasCall> Texts(const RecordingCanvas& canvas) {
    return canvas.Calls(CanvasOp::Text);
}

// Places a name through "Создать" by left presses at `points` and a right press, the
// dialog answering `answer`.
void Place(ScenarioUi& ui, Editor& editor, std::vector<TGn> points, NameAnswer answer) {
    editor.Names().CreaNazvClick();
    for (TGn p : points) {
        editor.ImageMouseMove(p.x, p.y);
        editor.ImageMouseDown(MouseButton::Left, p.x, p.y);
    }
    // The answer has to be queued before the right press, because the dialog opens and takes it
    // inside that press. With an empty queue the scripted dialog fails the test.
    ui.nameAnswers.push_back(answer);
    const TGn last = points.empty() ? TGn{0, 0} : points.back();
    editor.ImageMouseDown(MouseButton::Right, last.x, last.y);
}

// An accepted answer with the old name first and the new name second. A layer left out goes in as
// -1.
NameAnswer Ok(std::string oldName, std::string newName, int layer = -1) {
    return {true, {std::move(oldName), std::move(newName), layer}};
}

TEST_F(Names, PlacedPointByPointWithTheDialogsTextsInTheDefaultFont) {
    editor.Names().CreaNazvClick();
    EXPECT_TRUE(editor.Modes().NameCreateMode);
    EXPECT_EQ(ui.Prompt4(), "Укажите местоположение названия.");
    click(10, 50);
    click(60, 50);
    // The rubber line follows the mouse from the last point.
    move(90, 60);
    // The canvas has been recording since the first press, so only the newest line call is
    // compared.
    const auto rubber = canvas.Calls(CanvasOp::Line);
    ASSERT_FALSE(rubber.empty());
    EXPECT_EQ(rubber.back().Points[0], (CanvasPoint{60, 50}));
    EXPECT_EQ(rubber.back().Points[1], (CanvasPoint{90, 60}));
    EXPECT_EQ(rubber.back().Pen.Mode, PenMode::NotXor);

    ui.nameAnswers.push_back(Ok("Старица", "Река", 4));
    canvas.Clear();
    click(110, 50);  // a third point
    click(110, 50, MouseButton::Right);
    ASSERT_EQ(ui.nameDialogs.size(), 1u);
    EXPECT_EQ(ui.nameDialogs[0].NewName, "");
    ASSERT_EQ(ws.map.NameList.size(), 1u);
    const TNazv& name = *ws.map.NameList[0];
    EXPECT_EQ(ws.map.CurrentName, &name);
    EXPECT_EQ(name.OldName, "Старица");
    EXPECT_EQ(name.NewName, "Река");
    EXPECT_EQ(name.NameLayer, 4);
    EXPECT_EQ(name.FontName, "Ariel");
    EXPECT_EQ(name.FontItalic, 1);
    EXPECT_EQ(name.FontBold, 0);
    EXPECT_EQ(name.FontSize, 8);
    EXPECT_EQ(name.Reserved, -1);
    ASSERT_EQ(name.PointCount(), 3);
    // The first press at pixel (10, 50) becomes X = 1000 - 50 = 950, Y = 10. The right press adds
    // no point of its own, which keeps the count at three.
    EXPECT_EQ(name.Points[0], (TXY{950, 10}));
    EXPECT_FALSE(editor.Modes().NameCreateMode);
    EXPECT_EQ(ui.Prompt4(), "");
    EXPECT_FALSE(Texts(canvas).empty());
}

// Escapement is in tenths of a degree, counter-clockwise. From (200, 200) to (300, 100) the line
// runs 100 right and 100 up, giving 450. A leftward line gives 0 instead of 1800, so the text is
// not upside down.
TEST_F(Names, TheTextAngleFollowsTheDirectionOfTheClicks) {
    const struct {
        TGn from, to;
        int escapement;
    } cases[] = {
        {{10, 50}, {110, 50}, 0},       // left to right
        {{110, 80}, {10, 80}, 0},       // right to left: still upright
        {{50, 10}, {50, 110}, -900},    // downward: turned 90 degrees clockwise
        {{200, 200}, {300, 100}, 450},  // rising to the right
    };
    for (const auto& c : cases) {
        canvas.Clear();
        Place(ui, editor, {c.from, c.to}, Ok("", "Ока"));
        const auto texts = Texts(canvas);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].Text, "Ока");
        // The text is anchored at the first press in each case, the right-to-left one included.
        EXPECT_EQ(texts[0].Points[0], (CanvasPoint{c.from.x, c.from.y}));
        EXPECT_EQ(texts[0].Font.Escapement, c.escapement) << c.to.x << "," << c.to.y;
        EXPECT_EQ(texts[0].Font.Size, 8);  // t = 25 leaves the size
        EXPECT_EQ(texts[0].Font.Name, "Ariel");
        EXPECT_TRUE(texts[0].Font.Italic);
    }
    // Clearing the canvas does not touch the map, so the names of the four cases pile up in the
    // list.
    EXPECT_EQ(ws.map.NameList.size(), 4u);
}

TEST_F(Names, MorePointsPlaceEachLetterOneStepApart) {
    Place(ui, editor, {{0, 50}, {60, 50}, {120, 50}}, Ok("", "АБВ"));
    const auto texts = Texts(canvas);
    ASSERT_EQ(texts.size(), 3u);
    // The letters are strings because a Cyrillic letter takes more than one byte in UTF-8. A name
    // split by bytes would not match them.
    const char* letters[] = {"А", "Б", "В"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[i].Text, letters[i]);
        // The step is the line length over the letter count plus one. The letters land at x = 0,
        // 30 and 60, so the last one stops short of the end at 120.
        EXPECT_EQ(texts[i].Points[0], (CanvasPoint{30 * i, 50}));  // 120 / (3 + 1) apart
        EXPECT_EQ(texts[i].Font.Escapement, 0);
    }
}

TEST_F(Names, AShortLineShrinksTheFont) {
    // 30 pixels for 5 letters: t = 5.
    Place(ui, editor, {{10, 10}, {40, 10}}, Ok("", "Волга"));
    const auto texts = Texts(canvas);
    ASSERT_EQ(texts.size(), 1u);
    // The step is 30 / (5 + 1) = 5, below the name's size of 8, so the text is drawn at 5. The
    // reduction applies to the drawing alone.
    EXPECT_EQ(texts[0].Font.Size, 5);
    EXPECT_EQ(ws.map.NameList[0]->FontSize, 8);  // the name keeps its own size
}

// A right press after one point gives a message, opens no dialog and leaves the mode armed. The
// first point is kept, so one more left press makes up the two that are needed.
TEST_F(Names, ASinglePointIsRefusedAndTheNameWaitsForMore) {
    editor.Names().CreaNazvClick();
    click(20, 20);
    click(20, 20, MouseButton::Right);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.nameDialogs.empty());
    EXPECT_TRUE(ws.map.NameList.empty());
    EXPECT_TRUE(editor.Modes().NameCreateMode);

    click(120, 20);
    ui.nameAnswers.push_back(Ok("", "Дон"));
    click(120, 20, MouseButton::Right);
    ASSERT_EQ(ws.map.NameList.size(), 1u);
    EXPECT_EQ(ws.map.NameList[0]->PointCount(), 2);
}

TEST_F(Names, CancelledDialogMakesNoName) {
    // The refused answer carries texts and a layer to show that none of it reaches the map. The
    // create mode ends all the same, unlike after the single-point refusal.
    Place(ui, editor, {{10, 10}, {100, 10}}, {false, {"x", "y", 2}});
    EXPECT_TRUE(ws.map.NameList.empty());
    EXPECT_EQ(ws.map.CurrentName, nullptr);
    EXPECT_FALSE(editor.Modes().NameCreateMode);
    EXPECT_TRUE(Texts(canvas).empty());
}

TEST_F(Names, OldNameShownWhenThereIsNoNewOne) {
    Place(ui, editor, {{10, 10}, {100, 10}}, Ok("Сосновка", ""));
    ASSERT_EQ(Texts(canvas).size(), 1u);
    EXPECT_EQ(Texts(canvas)[0].Text, "Сосновка");
}

TEST_F(Names, DeletedNameIsPaintedOutAndGone) {
    Place(ui, editor, {{10, 10}, {100, 10}}, Ok("", "Ока"));
    Place(ui, editor, {{10, 200}, {100, 200}}, Ok("", "Дон"));
    editor.Names().DelNazvClick();
    EXPECT_EQ(ui.Prompt4(), "Укажите название.");
    click(300, 300);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Название не найдено"});
    ASSERT_EQ(ws.map.NameList.size(), 2u);

    canvas.Clear();
    // The miss left the delete mode armed, so this press works without the button being clicked
    // again. It falls 2 pixels below the line at y = 200.
    click(50, 202);  // on the segment of the second name
    ASSERT_EQ(ws.map.NameList.size(), 1u);
    EXPECT_EQ(ws.map.NameList[0]->NewName, "Ока");
    // The list owns its names, so a CurrentName still set here would point at a destroyed one.
    EXPECT_EQ(ws.map.CurrentName, nullptr);
    const auto texts = Texts(canvas);
    // The single call is the deleted name drawn again in white over itself. The remaining name is
    // not redrawn.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "Дон");
    EXPECT_EQ(texts[0].Font.Color, 0x00FFFFFFu);
    EXPECT_FALSE(ws.display.NamesHidden);
    EXPECT_FALSE(editor.Modes().NameDeleteMode);
    EXPECT_EQ(ui.Prompt4(), "Удалено.");
}

TEST_F(Names, MovedByTheOffsetBetweenThePickAndThePlace) {
    Place(ui, editor, {{10, 10}, {100, 10}, {150, 40}}, Ok("", "Ока"));
    // This has to be a copy, since the points are compared after the move has changed them.
    const std::vector<TXY> before = ws.map.NameList[0]->Points;
    editor.Names().MoveNazvClick();
    click(11, 11);  // the first point's box: the pick is the point itself
    EXPECT_EQ(editor.State(), NamePicked);
    // The offset counts from the picked point, not from the press at (11, 11). From (10, 10) to
    // (40, 60) it is 30 right and 50 down, where the raw press would give 29 and 49.
    EXPECT_EQ(editor.Click().SavedPixel, (TGn{10, 10}));
    EXPECT_EQ(ui.Prompt4(), "Укажите новое место названия");
    canvas.Clear();
    click(40, 60);
    EXPECT_EQ(editor.State(), NameMoved);
    EXPECT_FALSE(editor.Modes().NameMoveMode);
    const auto& after = ws.map.NameList[0]->Points;
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_DOUBLE_EQ(after[i].X, before[i].X - 50);  // 50 pixels down
        EXPECT_DOUBLE_EQ(after[i].Y, before[i].Y + 30);  // 30 pixels right
    }
    const auto texts = Texts(canvas);
    // Three points mean one call per letter, so the erasing and the new drawing each make several.
    // The first and last calls are enough to show that white comes before the colour.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts.front().Font.Color, 0x00FFFFFFu);  // painted out where it was
    EXPECT_EQ(texts.back().Font.Color, 0u);
}

TEST_F(Names, CorrectedThroughTheDialogWithItsTextsAndCategory) {
    Place(ui, editor, {{10, 10}, {100, 10}}, Ok("Старое", "Новое", 1));
    editor.Names().KorrNazvClick();
    // Cancelling drops the two texts but not the layer: the name keeps its new name and still goes
    // from layer 1 to 6.
    ui.nameAnswers.push_back({false, {"a", "b", 6}});  // cancelled, category changed
    click(55, 12);
    // The first recorded dialog is the one Place went through, and the second is the correction,
    // opened with the name's present values.
    ASSERT_EQ(ui.nameDialogs.size(), 2u);
    EXPECT_EQ(ui.nameDialogs[1].OldName, "Старое");
    EXPECT_EQ(ui.nameDialogs[1].NewName, "Новое");
    EXPECT_EQ(ui.nameDialogs[1].NameLayer, 1);
    const TNazv& name = *ws.map.NameList[0];
    EXPECT_EQ(name.NewName, "Новое");
    EXPECT_EQ(name.NameLayer, 6);
    EXPECT_FALSE(editor.Modes().NameCorrectMode);

    editor.Names().KorrNazvClick();
    ui.nameAnswers.push_back(Ok("Старое", "Исправленное", 6));
    click(10, 10);
    EXPECT_EQ(name.NewName, "Исправленное");
}

TEST_F(Names, HidingTwiceDrawsTheNamesAsBefore) {
    Place(ui, editor, {{10, 10}, {100, 10}}, Ok("", "Ока"));
    editor.Names().DisplDeletClick(true);
    // Without a names file name the command only reports it and hides nothing. Setting the name
    // below is what lets the same call work.
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Нет имени файла."});
    EXPECT_FALSE(ws.display.NamesHidden);

    ws.map.NamesFileName = "sheet.nzm";
    canvas.Clear();
    editor.Names().DisplDeletClick(true);
    editor.Names().DisplDeletClick(true);
    const auto texts = Texts(canvas);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Font.Color, 0x00FFFFFFu);
    EXPECT_EQ(texts[1].Font.Color, 0u);
    // Equal points show that the second call draws over the very place the first one painted out.
    EXPECT_EQ(texts[1].Points, texts[0].Points);
    EXPECT_FALSE(ws.display.NamesHidden);

    // "Вывести" with "Названия карты" unticked draws nothing.
    canvas.Clear();
    editor.Names().VyvNazvClick(false);
    EXPECT_TRUE(Texts(canvas).empty());
    editor.Names().VyvNazvClick(true);
    EXPECT_EQ(Texts(canvas).size(), 1u);
}

TEST_F(Names, SavedBesideTheMapWithTheFontNameCutAsTheFileKeepsIt) {
    ws.map.MapFileName = (Scratch() / "sheet.bim").string();
    ws.font.DefaultFontName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters
    Place(ui, editor, {{10, 10}, {100, 10}}, Ok("", "Ока"));
    ws.font.DefaultFontName = "Шрифт с длинным названием";               // 25 characters, 24 + 1
    // Two bytes are one Cyrillic letter in UTF-8, so this takes off exactly one character.
    ws.font.DefaultFontName.resize(ws.font.DefaultFontName.size() - 2);  // 24 characters
    Place(ui, editor, {{10, 50}, {100, 50}}, Ok("", "Дон"));
    // The first name took its font when it was made, so changing the default afterwards leaves it
    // alone. In memory 25 of the 30 characters remain.
    EXPECT_EQ(ws.map.NameList[0]->FontName, "ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 kept

    editor.Names().SaveNazClick();
    // The names file takes the map's folder and base name with the extension .nzm.
    EXPECT_EQ(ws.map.NamesFileName, (Scratch() / "sheet.nzm").string());
    MapState back;
    ReadNamesFile(back, ws.map.NamesFileName);
    ASSERT_EQ(back.NameList.size(), 2u);
    // The file keeps 19 characters of a font name. The limit counts characters, not bytes: the
    // Cyrillic name below also comes back with 19, though they fill 35 bytes.
    EXPECT_EQ(back.NameList[0]->FontName, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(back.NameList[1]->FontName, "Шрифт с длинным наз");
    EXPECT_EQ(back.NameList[1]->NewName, "Дон");
    EXPECT_EQ(back.NameList[1]->Points, ws.map.NameList[1]->Points);
}

TEST_F(Names, SavingWithoutAnyMapWritesNoStrayFile) {
    Place(ui, editor, {{10, 10}, {100, 10}}, Ok("", "Ока"));
    editor.Names().SaveNazClick();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Нет имени файла."});
    EXPECT_TRUE(ws.map.NamesFileName.empty());
    // An empty map name with the extension added would give a file called just ".nzm" in the
    // working folder.
    EXPECT_FALSE(std::filesystem::exists(".nzm"));
}

TEST(FindNameAt, PointBeforeSegmentAndTheFirstNameWins) {
    Workspace ws;
    ws.view.XMax = 1000;
    ws.view.ViewScale = 1;
    auto add = [&](std::vector<TXY> pts) {
        auto n = CreateName();
        n->Points = std::move(pts);
        AddName(ws.map, std::move(n));
    };
    add({{990, 10}, {990, 110}});  // pixels (10, 10) - (110, 10)
    add({{990, 60}, {900, 60}});   // pixels (60, 10) - (60, 100): crosses the first
    // A leftover entry, so that the emptiness check below shows FindNameAt clearing the list
    // itself.
    ws.map.PointList.push_back({1, 1});
    const struct {
        TGn click;
        bool found;
        int name, index;
        TGn pixel;
    } cases[] = {
        {{11, 12}, true, 0, 0, {10, 10}},    // the first point's box
        {{109, 8}, true, 0, 0, {109, 8}},    // by the last point: its segment is tried first
        {{40, 14}, true, 0, 0, {40, 14}},    // on the segment: the click itself
        {{60, 10}, true, 0, 0, {60, 10}},    // both names: the first in the list
        {{62, 60}, true, 1, 0, {62, 60}},    // the second name's segment
        {{40, 15}, false, -1, -1, {0, 0}},   // 5 pixels off the line
        {{113, 10}, false, -1, -1, {0, 0}},  // 3 pixels beyond the end
    };
    for (const auto& c : cases) {
        // Reset for each case, or a miss would still see the name found by the case before it.
        ws.map.CurrentName = nullptr;
        const NameHit hit = FindNameAt(ws, c.click);
        EXPECT_EQ(hit.Found, c.found) << c.click.x << "," << c.click.y;
        EXPECT_TRUE(ws.map.PointList.empty());
        // On a miss only Found and CurrentName are compared, so the index and pixel given in those
        // rows are not checked.
        if (!c.found) {
            EXPECT_EQ(ws.map.CurrentName, nullptr);
            continue;
        }
        EXPECT_EQ(ws.map.CurrentName, ws.map.NameList[c.name].get());
        EXPECT_EQ(hit.Index, c.index);
        EXPECT_EQ(hit.Pixel, c.pixel);
    }
}

}  // namespace
}  // namespace travik::test
