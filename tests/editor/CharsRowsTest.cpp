// Characteristics through the editor: the dialog's values, placing in both orientations,
// deleting, correcting, the font of all and the "Шрифт" button.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/Codec.h"
#include "tests/editor/CharsScenario.h"

namespace travik::test {
namespace {

// Turns a screen pixel into the map point expected under it: the map's X grows upward from the row
// y = 1000, and its Y is the pixel's x. At(200, 400) is {600, 200}, so one pixel is one map unit
// and lengths in pixels carry over unchanged.
TXY At(int x, int y) { return {1000.0 - y, double(x)}; }

// --- the dialog's rules ------------------------------------------------------------------

struct KindCase {
    // values[i] is typed into box edits[i], so the two lists must be of equal length. The box
    // numbers need not rise: for kind 6 "a" goes to Edit[16] and "f" to Edit[12].
    int kind;
    std::vector<std::string> values;  // in the order CharText keeps them
    std::vector<int> edits;           // the boxes they are typed into
    std::string text;
};

// A round trip for each kind: typed boxes to record by OkBtnClick, then record to boxes by Pokaz.
// The empty fourth value of kind 5 must still leave its separator ("0.28;;6;"), or "6" would come
// back in Edit[10] instead of Edit[11].
TEST(CharsDialog, EachKindStoresItsBoxesInOrderAndPokazPutsThemBack) {
    const KindCase cases[] = {
        {1, {"12"}, {1}, "12;"},
        {2, {"сосна", "18"}, {2, 3}, "сосна;18;"},
        {3, {"Лес"}, {4}, "Лес;"},
        {4, {"25", "0.4"}, {5, 6}, "25;0.4;"},
        {5, {"Е", "20", "0.28", "", "6"}, {7, 8, 9, 10, 11}, "Е;20;0.28;;6;"},
        {6, {"a", "b", "c", "d", "e", "f"}, {16, 17, 15, 13, 14, 12}, "a;b;c;d;e;f;"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        CharsDialogData d;
        d.Kind = c.kind;
        for (std::size_t i = 0; i < c.edits.size(); ++i) d.Edit[c.edits[i]] = c.values[i];
        // Boxes of other panels do not leak into the text.
        for (int e = 1; e <= 17; ++e)
            if (std::find(c.edits.begin(), c.edits.end(), e) == c.edits.end()) d.Edit[e] = "x";
        // The orientation is tried both ways on the same boxes, since it must change Placement
        // alone and leave the text as it is.
        for (bool arbitrary : {false, true}) {
            d.Arbitrary = arbitrary;
            TChars ch;
            OkBtnClick(d, ch);
            EXPECT_EQ(ch.CharKind, c.kind);
            EXPECT_EQ(ch.CharText, c.text);
            EXPECT_EQ(ch.Placement, arbitrary ? 2 : 1);

            const CharsDialogData back = Pokaz(ch);
            EXPECT_EQ(back.Kind, c.kind);
            EXPECT_EQ(back.Arbitrary, arbitrary);
            for (int e = 1; e <= 17; ++e) {
                // The position found in edits is also the index of the value, so a box of this
                // kind must show its own value again. A box of another panel must come back empty,
                // although "x" was typed there.
                auto it = std::find(c.edits.begin(), c.edits.end(), e);
                const std::string want = it == c.edits.end() ? "" : c.values[it - c.edits.begin()];
                EXPECT_EQ(back.Edit[e], want) << "Edit" << e;
            }
        }
    }
}

// Records that OkBtnClick would not write must still open. Every value it stores ends with ";", so
// "one" has no closed value at all, and "a;b;c;d;" has four values for the two boxes of kind 2.
TEST(CharsDialog, PokazOfOddRecords) {
    TChars ch;
    ch.CharKind = 2;
    ch.CharText = "one";  // no separator at all: still the first value
    EXPECT_EQ(Pokaz(ch).Edit[2], "one");
    EXPECT_EQ(Pokaz(ch).Edit[3], "");
    ch.CharText = "a;b;c;d;";  // more values than boxes: the extra ones are not shown
    EXPECT_EQ(Pokaz(ch).Edit[3], "b");
    ch.CharKind = 0;  // a kind no dialog panel has opens as kind 1
    ch.CharText = "7;";
    EXPECT_EQ(Pokaz(ch).Kind, 1);
    EXPECT_EQ(Pokaz(ch).Edit[1], "7");
}

// A value is refused if it holds the separator, because "1;2" would read back as two values, or a
// character that cannot be stored. The whole text with its separators may take 255: 254 letters
// and one ";" just fit, 255 letters make 256.
TEST(CharsDialog, ValuesThatCannotBeStoredAreRefused) {
    EXPECT_FALSE(CharsDialogProblem(Typed(2, {"ель", "12"})));
    EXPECT_TRUE(CharsDialogProblem(Typed(1, {"1;2"})));
    EXPECT_TRUE(CharsDialogProblem(Typed(1, {"漢"})));
    EXPECT_FALSE(CharsDialogProblem(Typed(1, {std::string(254, 'a')})));  // 255 with ";"
    EXPECT_TRUE(CharsDialogProblem(Typed(1, {std::string(255, 'a')})));
    // The boxes of the other panels do not count.
    CharsDialogData d = Typed(1, {"5"});
    // Edit[7] belongs to kind 5. Its ";" would be refused there, but with kind 1 chosen the box
    // never reaches the text.
    d.Edit[7] = "a;b";
    EXPECT_FALSE(CharsDialogProblem(d));
}

// The four dialog styles as input, then the two that are kept as output.
struct FontCase {
    bool bold, italic, underline, strike;
    bool wantBold, wantItalic;
};

// Bold and italic pass through only when neither underline nor strikeout is set; either of those
// clears both. Bold with underline, for example, gives a plain font.
TEST(CharsDialog, FontDialogStyleAndColourRules) {
    const FontCase cases[] = {
        {false, false, false, false, false, false}, {true, false, false, false, true, false},
        {false, true, false, false, false, true},   {true, true, false, false, true, true},
        {true, false, true, false, false, false},   {true, true, false, true, false, false},
        {false, true, true, true, false, false},
    };
    for (const FontCase& c : cases) {
        FontDialogData f;
        f.Name = "Times New Roman";
        f.Size = 12;
        f.Bold = c.bold;
        f.Italic = c.italic;
        f.Underline = c.underline;
        f.StrikeOut = c.strike;
        f.Color = 0x00112233;
        DefaultFont out;
        TakeDialogFont(f, out);
        EXPECT_EQ(out.DefaultFontBold, c.wantBold);
        EXPECT_EQ(out.DefaultFontItalic, c.wantItalic);
        EXPECT_EQ(out.DefaultFontName, "Times New Roman");
        EXPECT_EQ(out.DefaultFontSize, 12);
        EXPECT_EQ(out.DefaultFontColor, 0x00112233u);
    }
    FontDialogData f;
    f.Name = "A";
    // Negative as a signed number, unlike an ordinary colour such as 0x00112233; it must become
    // black.
    f.Color = -2147483643;  // a system colour
    f.Size = 72;
    DefaultFont out;
    // Starts from a colour other than black, so that the 0 expected below shows the colour was
    // written and not merely left alone.
    out.DefaultFontColor = 0x00FF0000;
    TakeDialogFont(f, out);
    EXPECT_EQ(out.DefaultFontColor, 0u);
    // The size is capped: 72 comes out as 30, while the 12 used above passes unchanged.
    EXPECT_EQ(out.DefaultFontSize, 30);
}

// --- placing -----------------------------------------------------------------------------

using Chars = CharsScenario;

// The other tests count on these values: the size 8 is the step in pixels in their expected
// positions, and "Ariel" is the name they look for in new records.
TEST_F(Chars, DefaultFontAtStart) {
    EXPECT_EQ(ws.font.DefaultFontName, "Ariel");
    EXPECT_TRUE(ws.font.DefaultFontItalic);
    EXPECT_FALSE(ws.font.DefaultFontBold);
    EXPECT_EQ(ws.font.DefaultFontSize, 8);
}

struct PlaceCase {
    int kind;
    std::vector<std::string> values;
};

const PlaceCase kPlaceCases[] = {
    {1, {"12"}},
    {2, {"сосна", "18"}},
    {3, {"Лес"}},
    {4, {"25", "0.4"}},
    {5, {"Е", "20", "0.28", "12", "6"}},
    {6, {"a", "b", "c", "d", "e", "f"}},
};

// Every kind in both orientations: the record attached to the found object with the default
// font, its end s0 x n pixels from the anchor, to the right or towards the second press,
// and each of its values written on the picture.
TEST_F(Chars, EveryKindPlacedInBothOrientations) {
    // The scenario is shared by all twelve rounds, so each one starts with a fresh object, canvas
    // and prompt list. Logs that are not cleared, such as objectCommands, are read by their last
    // entry.
    for (bool arbitrary : {false, true}) {
        for (const PlaceCase& c : kPlaceCases) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << c.kind << (arbitrary ? " arbitrary" : ""));
            ws.map.ObjectList.clear();
            TObj& obj = addObject({At(100, 100), At(300, 100)});
            // Clearing the list has ended the previous round's object, so CurrentObject must be
            // pointed at the new one before the editor uses it.
            ws.map.CurrentObject = &obj;
            canvas.Clear();
            ui.prompts.clear();
            // The answer has to be queued before the menu click, because the dialog is opened and
            // answered within that call.
            ui.charsAnswers.push_back(Typed(c.kind, c.values, arbitrary));

            editor.Chars().CreaCharsMenuClick();
            EXPECT_TRUE(editor.Modes().CharsPlaceMode);
            EXPECT_EQ(ui.prompts.back(), "Укажите точку привязки.");
            EXPECT_TRUE(obj.Chars.empty());  // attached only by the presses

            click(200, 400);
            std::string text;
            for (const std::string& v : c.values) text += v + ";";
            // The separators count too: "12;" is 3 characters, which at size 8 makes the block 24
            // pixels long.
            const int n = charCount(text);
            if (arbitrary) {
                EXPECT_TRUE(editor.Modes().CharsPlaceMode);
                EXPECT_EQ(ui.prompts.back(), "Укажите конец.");
                EXPECT_EQ(editor.Presses().Value(), 1);
                // Mouse-move rubber line from the anchor.
                canvas.Clear();
                // The move draws two lines, and the second runs to the new cursor position. In
                // NotXor mode a line drawn twice over the same pixels restores them, which is how
                // a rubber line can be taken off without a redraw.
                move(200, 450);
                const auto lines = canvas.Calls(CanvasOp::Line);
                ASSERT_EQ(lines.size(), 2u);
                EXPECT_EQ(lines[1].Points[0], (CanvasPoint{200, 400}));
                EXPECT_EQ(lines[1].Points[1], (CanvasPoint{200, 450}));
                EXPECT_EQ(lines[1].Pen.Mode, PenMode::NotXor);
                press(200, 450);  // straight below
            }
            // Reached after one press when the text lies level and after two when the orientation
            // is arbitrary; from here on both must leave the same record and the same idle state.
            ASSERT_EQ(obj.CharsCount(), 1);
            const TChars& ch = obj.Chars[0];
            EXPECT_EQ(ch.CharKind, c.kind);
            EXPECT_EQ(ch.CharText, text);
            EXPECT_EQ(ch.Placement, arbitrary ? 2 : 1);
            EXPECT_EQ(TXY(ch.X1, ch.Y1), At(200, 400));
            // The second press gives only the direction, not the length. For "12;" the press at y
            // = 450 still puts the end at 400 + 8 * 3 = 424.
            EXPECT_EQ(TXY(ch.X2, ch.Y2), arbitrary ? At(200, 400 + 8 * n) : At(200 + 8 * n, 400));
            EXPECT_EQ(ch.FontName, "Ariel");
            EXPECT_TRUE(ch.FontItalic);
            EXPECT_EQ(ch.FontSize, 8);
            EXPECT_FALSE(editor.Modes().CharsPlaceMode);
            // The count must be back at 0, so that the next placing takes its first press as the
            // anchor.
            EXPECT_EQ(editor.Presses().Value(), 0);
            EXPECT_EQ(ui.prompts.back(), "");
            EXPECT_FALSE(ui.IsButtonDown(UiButton::FindButton));
            EXPECT_FALSE(ui.objectCommands.back());

            // Multisets ignore the order in which a kind writes its values but keep repeats, so a
            // value written twice would fail.
            std::multiset<std::string> written, wanted;
            for (const CanvasCall& t : texts()) written.insert(t.Text);
            for (const std::string& v : c.values)
                if (!v.empty()) wanted.insert(v);
            EXPECT_EQ(written, wanted);
            for (const CanvasCall& t : texts()) {
                EXPECT_EQ(t.Font.Color, 0u);
                // Laid on the screen axes the texts are level; along a line running
                // straight down they are turned a quarter clockwise.
                EXPECT_EQ(t.Font.Escapement, arbitrary ? -900 : 0) << t.Text;
            }
        }
    }
}

// Two values stand on either side of the anchor. The first is shifted left by its own length, 100
// - 5 * 8 = 60, so that it ends at the anchor.
TEST_F(Chars, Kind2LayoutBesideTheAnchor) {
    TObj& obj = addObject({At(0, 0), At(10, 0)});
    ws.map.CurrentObject = &obj;
    ui.charsAnswers.push_back(Typed(2, {"abcde", "12"}));
    editor.Chars().CreaCharsMenuClick();
    click(100, 200);
    const auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Points[0], (CanvasPoint{60, 192}));   // five letters, 40 pixels left
    EXPECT_EQ(t[1].Points[0], (CanvasPoint{108, 192}));  // 8 pixels right, 8 above
    // The anchor is marked with a circle of radius 2.
    const auto circles = canvas.Calls(CanvasOp::Ellipse);
    ASSERT_FALSE(circles.empty());
    // An ellipse is recorded by the corner of its box, so the centre (100, 200) less the radius 2
    // gives (98, 198).
    EXPECT_EQ(circles[0].Points[0], (CanvasPoint{98, 198}));
}

// With s = 8 the text starts at 100 + 0.75 * 8 = 106 across and 200 + 8 = 208 down. The second
// press at y = 300 sets only the direction.
TEST_F(Chars, ArbitraryKind1BesideTheLineDownward) {
    TObj& obj = addObject({At(0, 0), At(10, 0)});
    ws.map.CurrentObject = &obj;
    ui.charsAnswers.push_back(Typed(1, {"12"}, true));
    editor.Chars().CreaCharsMenuClick();
    click(100, 200);
    click(100, 300);
    const auto t = texts();
    ASSERT_EQ(t.size(), 1u);
    // 0.75 s to the right of the line (to its left side when looking along it), then one s
    // along it.
    EXPECT_EQ(t[0].Points[0], (CanvasPoint{106, 208}));
}

// Two equal presses give no direction to follow, so the end falls where level placing would put
// it: 100 + 8 * 3 = 124.
TEST_F(Chars, SecondPressOnTheAnchorKeepsTheEndToTheRight) {
    TObj& obj = addObject({At(0, 0), At(10, 0)});
    ws.map.CurrentObject = &obj;
    ui.charsAnswers.push_back(Typed(1, {"12"}, true));
    editor.Chars().CreaCharsMenuClick();
    click(100, 200);
    click(100, 200);
    ASSERT_EQ(obj.CharsCount(), 1);
    EXPECT_EQ(TXY(obj.Chars[0].X2, obj.Chars[0].Y2), At(124, 200));
}

TEST_F(Chars, CancelledDialogPlacesNothing) {
    TObj& obj = addObject({At(0, 0), At(10, 0)});
    ws.map.CurrentObject = &obj;
    // Find mode is switched on first, so that the checks below show the cancel ending it and
    // releasing its button.
    editor.Find().FindButtonClick();
    ui.charsAnswers.push_back(std::nullopt);
    editor.Chars().CreaCharsMenuClick();
    EXPECT_FALSE(editor.Modes().CharsPlaceMode);
    EXPECT_FALSE(editor.Modes().FindMode);
    EXPECT_FALSE(ui.IsButtonDown(UiButton::FindButton));
    EXPECT_FALSE(ui.IsButtonDown(UiButton::BlickButton));
    EXPECT_EQ(ui.prompts.back(), "");
    click(100, 100);
    EXPECT_TRUE(obj.Chars.empty());
    EXPECT_EQ(ws.map.CurrentChars, nullptr);
}

// A refused value costs one message and a second opening of the same dialog; the record is made
// from the second answer only.
TEST_F(Chars, UnstorableValuesAreAskedAgain) {
    TObj& obj = addObject({At(0, 0), At(10, 0)});
    ws.map.CurrentObject = &obj;
    ui.charsAnswers.push_back(Typed(1, {"1;2"}));
    ui.charsAnswers.push_back(Typed(1, {"12"}));
    editor.Chars().CreaCharsMenuClick();
    ASSERT_EQ(ui.messages.size(), 1u);
    ASSERT_EQ(ui.charsOpened.size(), 2u);
    EXPECT_EQ(ui.charsOpened[1].Edit[1], "1;2");  // reopened with what was typed
    click(50, 50);
    ASSERT_EQ(obj.CharsCount(), 1);
    EXPECT_EQ(obj.Chars[0].CharText, "12;");
}

// The object is filled to the limit beforehand. The test leaves open whether the refusal comes at
// the menu or at the press, but there must be one message, no 256th record and no placing mode
// left on.
TEST_F(Chars, AnObjectHoldsAtMost255) {
    TObj& obj = addObject({At(0, 0), At(10, 0)});
    obj.Chars.resize(255);
    ws.map.CurrentObject = &obj;
    ui.charsAnswers.push_back(Typed(1, {"12"}));
    editor.Chars().CreaCharsMenuClick();
    click(50, 50);
    EXPECT_EQ(obj.CharsCount(), 255);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(editor.Modes().CharsPlaceMode);
}

TEST_F(Chars, ResetModesDropsThePlacing) {
    TObj& obj = addObject({At(0, 0), At(10, 0)});
    ws.map.CurrentObject = &obj;
    ui.charsAnswers.push_back(Typed(1, {"12"}, true));
    editor.Chars().CreaCharsMenuClick();
    // The first press has set the anchor, so the cancel comes halfway. The later click must not be
    // taken as the second press and complete the record.
    click(100, 200);
    editor.Chars().OtmenaCharsClick();
    EXPECT_FALSE(editor.Modes().CharsPlaceMode);
    EXPECT_FALSE(ui.objectCommands.back());
    click(100, 300);
    EXPECT_TRUE(obj.Chars.empty());
}

// --- deleting and correcting -------------------------------------------------------------

TChars Placed(int kind, std::string text, TGn anchor, TGn end, std::string font = "Ariel") {
    TChars c;
    c.CharKind = kind;
    c.CharText = std::move(text);
    c.Placement = 1;
    // Anchor and end are given in screen pixels, as the clicks are, and stored in map units.
    c.X1 = At(anchor.x, anchor.y).X;
    c.Y1 = At(anchor.x, anchor.y).Y;
    c.X2 = At(end.x, end.y).X;
    c.Y2 = At(end.x, end.y).Y;
    c.FontName = std::move(font);
    c.FontItalic = true;
    c.FontSize = 8;
    // Neither the black of the default font nor the white used for erasing, so a text drawn in the
    // record's own colour can be told from both.
    c.FontColor = 0x000000FF;
    return c;
}

TEST_F(Chars, DeletePaintsWhiteAndRemoves) {
    TObj& obj = addObject({At(0, 0), At(10, 0)});
    obj.Chars = {Placed(1, "5;", {100, 100}, {116, 100}), Placed(1, "7;", {300, 300}, {316, 300})};
    ws.map.CurrentObject = &obj;
    ui.status2[1] = "5; | 7; | ";
    editor.Chars().DeleteCharsMenuClick();
    EXPECT_TRUE(editor.Modes().CharsDeleteMode);
    EXPECT_EQ(ui.prompts.back(), "Укажите характеристику.");

    // A miss reports itself but keeps the mode on, so the user can point again without going back
    // to the menu.
    click(200, 200);  // nothing there
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Характеристика не найдена."});
    EXPECT_TRUE(editor.Modes().CharsDeleteMode);
    EXPECT_EQ(obj.CharsCount(), 2);

    // Cleared so that texts() holds only what the successful press draws: the removed value, in
    // white over its old place.
    canvas.Clear();
    click(310, 300);  // on the segment from the anchor to the end
    ASSERT_EQ(obj.CharsCount(), 1);
    EXPECT_EQ(obj.Chars[0].CharText, "5;");
    const auto t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].Text, "7");
    EXPECT_EQ(t[0].Font.Color, 0x00FFFFFFu);
    EXPECT_FALSE(editor.Modes().CharsDeleteMode);
    EXPECT_EQ(ui.prompts.back(), "Характеристика удалена.");
    EXPECT_EQ(ui.status2[1], "");
    EXPECT_EQ(ws.map.CurrentChars, nullptr);
}

// Correction gives the record the current default font as soon as it is found, before the dialog's
// answer counts. A cancelled dialog therefore keeps kind and text but not the old font.
TEST_F(Chars, CorrectTakesTheDefaultFontEvenWhenCancelled) {
    TObj& obj = addObject({At(0, 0), At(10, 0)});
    obj.Chars = {Placed(2, "ель;12;", {100, 100}, {156, 100})};
    ws.map.CurrentObject = &obj;
    ui.fontAnswers.push_back(FontDialogData{"Times", 12, true, false, false, false, 0x00FF00});
    editor.Chars().FontButtonClick();
    EXPECT_EQ(canvas.Font().Name, "Times");

    editor.Chars().CharsChangeMenuClick();
    EXPECT_TRUE(editor.Modes().CharsCorrectMode);
    click(500, 500);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Характеристика не найдена."});
    EXPECT_TRUE(ui.charsOpened.empty());

    ui.charsAnswers.push_back(std::nullopt);
    // One pixel off the anchor on both axes still counts as a hit.
    click(101, 99);
    ASSERT_EQ(ui.charsOpened.size(), 1u);
    EXPECT_EQ(ui.charsOpened[0].Kind, 2);
    EXPECT_EQ(ui.charsOpened[0].Edit[2], "ель");
    EXPECT_EQ(ui.charsOpened[0].Edit[3], "12");
    // This reference is read again after the second correction, so correcting must change the
    // record in place and not replace the vector's storage.
    const TChars& ch = obj.Chars[0];
    EXPECT_EQ(ch.FontName, "Times");
    EXPECT_EQ(ch.FontSize, 12);
    EXPECT_TRUE(ch.FontBold);
    EXPECT_FALSE(ch.FontItalic);
    EXPECT_EQ(ch.FontColor, 0x00FF00u);
    EXPECT_EQ(ch.CharText, "ель;12;");
    EXPECT_FALSE(editor.Modes().CharsCorrectMode);
    EXPECT_EQ(ui.prompts.back(), "");

    // OK rewrites kind, text and placement; anchor and end stay.
    editor.Chars().CharsChangeMenuClick();
    ui.charsAnswers.push_back(Typed(4, {"25", "0.4"}, true));
    canvas.Clear();
    click(100, 100);
    EXPECT_EQ(ch.CharKind, 4);
    EXPECT_EQ(ch.CharText, "25;0.4;");
    EXPECT_EQ(ch.Placement, 2);
    EXPECT_EQ(TXY(ch.X1, ch.Y1), At(100, 100));
    EXPECT_EQ(TXY(ch.X2, ch.Y2), At(156, 100));
    // The old block painted out, the new one drawn.
    const auto t = texts();
    // Two values painted out in white, then two drawn in the record's colour; erasing must come
    // first, or the white would cover the new text.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].Text, "ель");
    EXPECT_EQ(t[0].Font.Color, 0x00FFFFFFu);
    EXPECT_EQ(t[3].Text, "0.4");
    EXPECT_EQ(t[3].Font.Color, 0x00FF00u);
}

TEST_F(Chars, ChangeFontOfAllChangesEveryCharacteristic) {
    // This reference is used after the second object is added, so adding objects must not move
    // those already there.
    TObj& a = addObject({At(0, 0), At(10, 0)});
    editor.Chars().ChangeFontCharsClick();  // nothing to change: the map stays as saved
    EXPECT_EQ(ui.mapChanges, 0);
    TObj& b = addObject({At(0, 50), At(10, 50)});
    a.Chars = {Placed(1, "1;", {10, 10}, {26, 10}, "Old")};
    b.Chars = {Placed(1, "2;", {10, 60}, {26, 60}, "Old"),
               Placed(3, "x;", {40, 60}, {56, 60}, "Old")};
    // A font name is cut to 25 characters when it goes into a record, so 30 letters come back as
    // 25.
    ws.font.DefaultFontName = std::string(30, 'F');
    ws.font.DefaultFontSize = 10;
    ws.font.DefaultFontItalic = false;
    // Set directly, without the button's side effects, to show that changing the fonts leaves find
    // mode.
    EditorTestAccess::Modes(editor).FindMode = true;
    editor.Chars().ChangeFontCharsClick();
    for (const TObj* o : {&a, &b})
        for (const TChars& c : o->Chars) {
            EXPECT_EQ(c.FontName, std::string(25, 'F'));
            EXPECT_EQ(c.FontSize, 10);
            EXPECT_FALSE(c.FontItalic);
        }
    // The counters run over both calls: the first, with no characteristics, adds nothing to
    // mapChanges, and the second adds one for the whole map, not one for each record.
    EXPECT_EQ(ui.redraws, 2);
    EXPECT_EQ(ui.mapChanges, 1);
    EXPECT_FALSE(editor.Modes().FindMode);
    EXPECT_EQ(ui.cursors.back(), UiCursor::Default);
}

// The dialog opens with the current default font filled in, and a cancel must leave that font as
// it was.
TEST_F(Chars, FontDialogCancelledChangesNothing) {
    ui.fontAnswers.push_back(std::nullopt);
    editor.Chars().FontButtonClick();
    ASSERT_EQ(ui.fontOpened.size(), 1u);
    EXPECT_EQ(ui.fontOpened[0].Name, "Ariel");
    EXPECT_TRUE(ui.fontOpened[0].Italic);
    EXPECT_EQ(ws.font.DefaultFontName, "Ariel");
}

TEST_F(Chars, ShowCharMenuSetsTheSwitch) {
    editor.Chars().ShowCharMenuClick(true);
    EXPECT_TRUE(ws.display.CharsVisible);
    editor.Chars().ShowCharMenuClick(false);
    EXPECT_FALSE(ws.display.CharsVisible);
}

}  // namespace
}  // namespace travik::test
