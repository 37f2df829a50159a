// "Отменить" and "Повторить" in the real window, the picture following them, and the
// recovery journal offered when a map with unsaved work left by a crash is opened again.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "model/MapFile.h"
#include "model/OrientationFile.h"
#include "model/View.h"
#include "platform/FileReplace.h"
#include "tests/app/WindowTestSupport.h"

namespace travik::test {
namespace {

// Drives the real window through its actions and mouse handlers, and checks the map, the drawn
// picture, the modified flag and the journal folder after each step. Answers to questions and file
// dialogs are queued in ui before the action that asks for them. A crash is imitated by copying
// the journal out while the window lives, ending the window, putting the copy back and starting a
// new window. The second fixture does the same for work that has no map file, where the whole
// state folder is kept, not the journal alone.
class UndoWindowTest : public OneLineMapWindow {
protected:
    // Worked out from the view and the first object at the time of the call, so the list must not
    // be empty: a test that deletes the line takes its pixel beforehand.
    TGn VertexPixel(int i) {
        return WorldToScreen(ws().view, ws().map.ObjectList.front()->Vertices[static_cast<size_t>(i)]);
    }
    // Leaves the line as the current object, which the delete and move commands then work on. The
    // button is triggered only while unchecked, as a second trigger would switch the search off
    // again. Blinking is stopped so that later looks at the picture do not depend on its phase.
    void FindTheLine() {
        if (!A("FindButton")->isChecked()) A("FindButton")->trigger();
        Click(VertexPixel(0));
        ASSERT_NE(ws().map.CurrentObject, nullptr);
        ws().display.BlinkOn = false;
    }
    // Looks at a small square about the point and not at one pixel: for (100, 50) the corners
    // passed are (97, 47) and (104, 54).
    int DarkAround(TGn p) { return Dark(p.x - 3, p.y - 3, p.x + 4, p.y + 4); }
    std::string JournalDir() { return scratch.ProgramDir() + "/state"; }
    // Full paths of the journal folder's files whose names end in the suffix. With the error code
    // passed, a folder that does not exist gives an empty list instead of an exception. The order
    // is the file system's, so callers check that there is one file before taking the first.
    std::vector<std::string> Files(const std::string& suffix) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(JournalDir(), ec)) {
            const std::string name = e.path().filename().string();
            // The length is compared first: for a name shorter than the suffix the unsigned
            // difference would wrap round and compare would throw.
            if (name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e.path().string());
        }
        return out;
    }
    // The work of a session killed after deleting the line: its journal as the kill left it.
    std::string CrashAfterDeleting() {
        FindTheLine();
        A("DeleteButton")->trigger();
        EXPECT_TRUE(ws().map.ObjectList.empty());
        const auto journals = Files(".journal");
        // EXPECT, because ASSERT returns without a value and cannot stand in a function that
        // returns a string. If there is no journal, at(0) below throws and ends the test.
        EXPECT_EQ(journals.size(), 1u);
        const std::string kept = scratch.Path("kept.journal");
        std::filesystem::copy_file(journals.at(0), kept,
                                   std::filesystem::copy_options::overwrite_existing);
        window.reset();  // a clean end removes the journal; the crash would have left it
        EXPECT_TRUE(Files(".journal").empty());
        // Back under its old name, before the new window starts. No overwrite option is given, so
        // the copy throws if the clean end had left a journal there.
        std::filesystem::copy_file(kept, journals.at(0));
        window = MakeWindow(ui, scratch.ProgramDir());
        // The new window has no map open yet: the caller opens it or calls OfferRecoveryAtStart.
        // The path is returned so that the caller can spoil the journal or look for its ".aside"
        // file.
        return journals.at(0);
    }
};

TEST_F(UndoWindowTest, DeletingUndoneAndRedoneWithThePictureFollowing) {
    EXPECT_FALSE(A("UndoMenu")->isEnabled());
    EXPECT_FALSE(A("RedoMenu")->isEnabled());
    EXPECT_EQ(A("UndoMenu")->text().toStdString(), "Отменить");
    // A copy by value, since the object leaves the list on deletion; after the undo the restored
    // object is compared with it by content.
    const TObj line = *ws().map.ObjectList.front();
    const TGn at = VertexPixel(1);
    ASSERT_GT(DarkAround(at), 0);

    FindTheLine();
    A("DeleteButton")->trigger();
    ASSERT_TRUE(ws().map.ObjectList.empty());
    EXPECT_TRUE(window->IsModified());
    EXPECT_TRUE(A("UndoMenu")->isEnabled());
    EXPECT_EQ(A("UndoMenu")->text().toStdString(), "Отменить: Удалить объект");

    A("UndoMenu")->trigger();
    ASSERT_EQ(ws().map.ObjectList.size(), 1u);
    EXPECT_EQ(*ws().map.ObjectList.front(), line);
    EXPECT_FALSE(window->IsModified());  // back where it was saved: closing would not ask
    EXPECT_GT(DarkAround(at), 0);
    EXPECT_FALSE(A("UndoMenu")->isEnabled());
    EXPECT_EQ(A("RedoMenu")->text().toStdString(), "Повторить: Удалить объект");

    A("RedoMenu")->trigger();
    EXPECT_TRUE(ws().map.ObjectList.empty());
    EXPECT_EQ(DarkAround(at), 0);
    EXPECT_TRUE(window->IsModified());
    EXPECT_FALSE(A("RedoMenu")->isEnabled());
}

TEST_F(UndoWindowTest, AVertexMoveUndoneAndRedone) {
    const TObj line = *ws().map.ObjectList.front();
    window->Redraw();
    // Copied, so that later drawing in the window cannot change it, and taken before the line is
    // found, so that it shows no selection.
    const QImage before = window->Picture().copy();
    FindTheLine();
    A("MovPoinButton")->trigger();
    const TGn from = VertexPixel(1);
    const TGn to{from.x + 40, from.y + 30};
    // The first click takes hold of the vertex, the move carries it and the second click puts it
    // down, 40 pixels right and 30 down.
    Click(from);
    window->ImageMouseMove(to.x, to.y);
    Click(to);
    const TObj moved = *ws().map.ObjectList.front();
    ASSERT_NE(moved, line);
    EXPECT_EQ(A("UndoMenu")->text().toStdString(), "Отменить: Переместить точку");
    window->Redraw();
    const QImage after = window->Picture().copy();
    ASSERT_NE(after, before);

    A("UndoMenu")->trigger();
    EXPECT_EQ(*ws().map.ObjectList.front(), line);
    // No Redraw is called after the undo or the redo: the commands themselves must have brought
    // the picture up to date.
    EXPECT_TRUE(window->Picture() == before);
    A("RedoMenu")->trigger();
    EXPECT_EQ(*ws().map.ObjectList.front(), moved);
    EXPECT_TRUE(window->Picture() == after);
}

TEST_F(UndoWindowTest, AnArmedModeEndsBeforeTheUndo) {
    FindTheLine();
    A("DeleteButton")->trigger();
    // A mode is armed after the deletion, so the undo meets both: it must end the mode, bring the
    // line back and leave no object current.
    A("CreaNazv")->trigger();
    ASSERT_TRUE(window->editor().Modes().NameCreateMode);
    A("UndoMenu")->trigger();
    EXPECT_FALSE(window->editor().Modes().NameCreateMode);
    EXPECT_EQ(ws().map.ObjectList.size(), 1u);
    EXPECT_EQ(ws().map.CurrentObject, nullptr);
}

TEST_F(UndoWindowTest, UndoAndRedoKeys) {
    const auto keys = [](QAction* a) {
        std::vector<std::string> out;
        for (const QKeySequence& k : a->shortcuts()) out.push_back(k.toString().toStdString());
        return out;
    };
    EXPECT_EQ(keys(A("UndoMenu")), std::vector<std::string>{"Ctrl+Z"});
    // The order counts, as vectors are compared element by element. The outer parentheses keep the
    // macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(keys(A("RedoMenu")), (std::vector<std::string>{"Ctrl+Shift+Z", "Ctrl+Y"}));
}

TEST_F(UndoWindowTest, SavingKeepsTheStepsAndUndoingPastTheSaveIsAChange) {
    FindTheLine();
    A("DeleteButton")->trigger();
    A("SaveFile")->trigger();
    // The save moves the unmodified point to the state without the line. The undo then leads away
    // from what is on disk, so the map counts as changed, whereas an undo with no save between
    // returns to the saved state.
    EXPECT_FALSE(window->IsModified());
    EXPECT_TRUE(A("UndoMenu")->isEnabled());
    A("UndoMenu")->trigger();
    EXPECT_EQ(ws().map.ObjectList.size(), 1u);
    EXPECT_TRUE(window->IsModified());
}

TEST_F(UndoWindowTest, AMapSavedUnderAnotherNameKeepsOneJournalUnderItsNewName) {
    {
        TObj& line = *ws().map.ObjectList.front();
        // The step lasts until the closing brace, so it is finished before the journal is looked
        // for. The object is touched before its SemCode is written.
        EditStepScope step(ws().map, "Изменить семантику");
        TouchObject(ws().map, line);
        line.SemCode = 42;
    }
    ASSERT_EQ(Files(".journal").size(), 1u);
    // Kept now, because after the save under another name the folder lists only the new journal.
    const std::string old = Files(".journal").front();
    WriteMap(scratch.Path("copy"), 0);  // its orientation beside it
    ui.saveNames.push_back(scratch.Path("copy.bim"));
    A("SaveAs1")->trigger();
    ASSERT_EQ(ws().map.MapFileName, scratch.Path("copy.bim"));
    EXPECT_FALSE(FileExists(old));
    ASSERT_EQ(Files(".journal").size(), 1u);
    EXPECT_EQ(ReadJournalHeader(Files(".journal").front()).MapPath, scratch.Path("copy.bim"));
}

TEST_F(UndoWindowTest, OpeningTheMapAgainOffersTheWorkACrashLeft) {
    // Accepted, the deletion comes back: no objects, map modified. Declined, the map stays as on
    // disk: one object, unmodified.
    struct Case {
        bool accept;
        size_t objects;
        bool modified;
    };
    for (const Case c : {Case{true, 0, true}, Case{false, 1, false}}) {
        SCOPED_TRACE(c.accept ? "restored" : "declined");
        // Each round starts with an empty folder, so that a journal or an ".aside" file of the
        // round before cannot be taken for its own.
        std::filesystem::remove_all(JournalDir());
        window = MakeWindow(ui, scratch.ProgramDir());
        Open();
        const std::string journal = CrashAfterDeleting();
        ui.questions.clear();
        ui.yesNo.push_back(c.accept);
        Open();
        ASSERT_EQ(ui.questions.size(), 1u);
        const QRegularExpression question(
            "^Найдены несохранённые изменения карты sheet\\.bim "
            "\\(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d\\)\\. Восстановить\\?$");
        EXPECT_TRUE(question.match(QString::fromStdString(ui.questions[0])).hasMatch())
            << ui.questions[0];
        EXPECT_EQ(ws().map.ObjectList.size(), c.objects);
        EXPECT_EQ(window->IsModified(), c.modified);
        // Nothing is written over the map until it is saved.
        MapState onDisk;
        ReadMapFile(onDisk, base + ".bim");
        EXPECT_EQ(onDisk.ObjectList.size(), 1u);
        // A declined journal is kept aside, not deleted.
        EXPECT_EQ(FileExists(journal + ".aside"), !c.accept);
        if (c.accept) {
            // The restored work comes back as a step that can be undone: one undo returns the
            // line, and the map again equals the file.
            A("UndoMenu")->trigger();
            EXPECT_EQ(ws().map.ObjectList.size(), 1u);
            EXPECT_FALSE(window->IsModified());
        }
    }
}

TEST_F(UndoWindowTest, AtStartTheNewestJournalIsOfferedAndItsMapOpened) {
    CrashAfterDeleting();
    ASSERT_TRUE(ws().map.MapFileName.empty());
    ui.questions.clear();
    ui.yesNo.push_back(true);
    window->OfferRecoveryAtStart();
    ASSERT_EQ(ui.questions.size(), 1u);
    // The extension is set to ".bim" before comparing, so the check does not hang on the one the
    // name was kept with.
    EXPECT_EQ(ChangeFileExt(ws().map.MapFileName, ".bim"), base + ".bim");
    EXPECT_TRUE(ws().map.ObjectList.empty());
    EXPECT_TRUE(window->IsModified());
}

TEST_F(UndoWindowTest, AJournalWhoseMapChangedSinceIsNotOffered) {
    const std::string journal = CrashAfterDeleting();
    // Three objects now stand where the journal's map had one, so its steps no longer fit the
    // files. The count of three below shows that the map was opened as it is on disk.
    WriteMap(base, 3, /*passport=*/true);  // saved again by another program
    ui.questions.clear();
    ui.messages.clear();
    Open();
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(ws().map.ObjectList.size(), 3u);
    // Set aside, and said where (the map opened starts a journal of its own in its place).
    EXPECT_TRUE(FileExists(journal + ".aside"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0],
              "Несохранённые изменения карты sheet.bim не восстановлены: файлы карты изменились "
              "после того, как они были сделаны. Журнал изменений отложен в файл " +
                  journal + ".aside.");
}

TEST_F(UndoWindowTest, AMapWhoseTimeAloneChangedIsOfferedItsJournal) {
    const std::string journal = CrashAfterDeleting();
    for (const char* ext : {".bim", ".nzm"}) {
        const std::string file = base + ext;
        if (!FileExists(file)) continue;
        // Only the time moves, by five minutes; the contents stay as the journal knew them. The
        // journal must therefore be offered as usual, with no message and nothing set aside.
        std::filesystem::last_write_time(
            file, std::filesystem::last_write_time(file) + std::chrono::minutes(5));
    }
    ui.questions.clear();
    ui.messages.clear();
    ui.yesNo.push_back(true);
    Open();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ws().map.ObjectList.empty());
    EXPECT_FALSE(FileExists(journal + ".aside"));
}

TEST_F(UndoWindowTest, AJournalThatCannotBeReadIsSetAsideWithAWord) {
    const std::string journal = CrashAfterDeleting();
    {
        // The block closes the stream, so the spoilt text is on disk before the map is opened.
        std::ofstream spoil(journal, std::ios::binary | std::ios::trunc);
        spoil << "not a journal";
    }
    ui.questions.clear();
    ui.messages.clear();
    Open();
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(ws().map.ObjectList.size(), 1u);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], journal + ": не журнал восстановления. Журнал не восстановлен и "
                                        "отложен в файл " + journal + ".aside.");
}

// Work on a map that has no file: on a scan loaded with no map open, or in the window as it
// starts. The journal must start with the first change and bring the work back after a kill.
class UnnamedMapJournalTest : public ::testing::Test {
protected:
    std::string JournalDir() { return scratch.ProgramDir() + "/state"; }
    std::vector<std::string> StateFiles() {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(JournalDir(), ec))
            out.push_back(e.path().filename().string());
        // Directory order is unspecified and the tests take files by index. For one stem
        // ".journal" sorts before ".orm", so the journal is files[0].
        std::sort(out.begin(), out.end());
        return out;
    }
    void Click(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        window->ImageMouseMove(x, y);
        window->ImageMouseDown(b, x, y);
        window->ImageMouseUp(b, x, y);
    }
    // The program killed: nothing of a clean end runs, so the journal's folder stays as the
    // work left it.
    void KillAndStartAgain() {
        const std::string kept = scratch.Path("kept");
        // The copy of an earlier round must go first: copying a folder over files that already
        // exist is an error by default.
        std::filesystem::remove_all(kept);
        std::filesystem::copy(JournalDir(), kept);
        window.reset();
        // Whatever the clean end left or removed is wiped, so that the folder holds just what was
        // there at the moment of the kill.
        std::filesystem::remove_all(JournalDir());
        std::filesystem::copy(kept, JournalDir());
        window = MakeWindow(ui, scratch.ProgramDir());
    }
    Workspace& ws() { return window->ws(); }
    QAction* A(const char* name) { return window->Action(name); }

    Scratch scratch;
    ScriptedWindowDialogs ui;
    // Declared last and so destroyed first, while the dialogs and the scratch folder it was made
    // with still exist.
    std::unique_ptr<TForm1> window;
};

TEST_F(UnnamedMapJournalTest, AnAreaDigitizedWithoutAMapFileComesBackAfterAKill) {
    for (bool onScan : {true, false}) {
        SCOPED_TRACE(onScan ? "on a scan" : "no map at all");
        std::filesystem::remove_all(JournalDir());
        window = MakeWindow(ui, scratch.ProgramDir());
        if (onScan) {
            const std::string scan = scratch.Path("scan.bmp");
            QImage img(300, 200, QImage::Format_RGB32);
            img.fill(qRgb(200, 180, 120));
            ASSERT_TRUE(img.save(QString::fromStdString(scan), "BMP"));
            ui.rasterNames.push_back(scan);
            A("OpenRastr")->trigger();
            ASSERT_TRUE(ws().view.RasterMode);
            // Oriented: a metre a pixel, column 0 on Y 7400000, row 0 on X 6000200.
            OrientationRecord& o = ws().view.Orientation;
            o.PixelSize = 1;
            o.StretchX = o.StretchY = 1;
            o.MeanX = 6000200;
            o.MeanY = 7400000;
            // The bounds match the 300 by 200 scan: X falls from 6000200 at row 0 to 6000000 at
            // row 200, Y grows from 7400000 to 7400300. A click at (50, 50) is thus X 6000150, Y
            // 7400050. The record and the view are given the same figures.
            o.XMax = ws().view.XMax = 6000200;
            o.XMin = ws().view.XMin = 6000000;
            o.YMax = ws().view.YMax = 7400300;
            o.YMin = ws().view.YMin = 7400000;
        }
        ws().sel.CurrentSemCode = 51;
        ws().sel.CurrentLayer = 3;
        A("AreaButton")->trigger();
        EXPECT_TRUE(StateFiles().empty()) << "nothing changed yet";
        for (auto [x, y] : {std::pair{50, 50}, {150, 50}, {150, 150}, {50, 150}}) Click(x, y);
        Click(10, 10, Qt::RightButton);
        ASSERT_EQ(ws().map.ObjectList.size(), 1u);
        // A copy, as the window and its map are destroyed in the restart; both the recovered
        // object and the one read from the saved file are compared with it.
        const TDn made = ws().map.ObjectList[0]->Vertices;
        EXPECT_EQ(made.size(), 5u);
        // The journal runs, under a name given in its folder.
        const std::vector<std::string> files = StateFiles();
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0].rfind("Без имени ", 0), 0u) << files[0];
        EXPECT_NE(files[0].find(".journal"), std::string::npos) << files[0];
        EXPECT_NE(files[1].find(".orm"), std::string::npos) << files[1];

        KillAndStartAgain();
        ui.questions.clear();
        ui.yesNo.push_back(true);
        window->OfferRecoveryAtStart();
        ASSERT_EQ(ui.questions.size(), 1u);
        const QRegularExpression question(
            "^Найдены несохранённые изменения карты Без имени \\d{4}-\\d\\d-\\d\\d "
            "\\d\\d-\\d\\d-\\d\\d\\.bim \\(.*\\)\\. Восстановить\\?$");
        EXPECT_TRUE(question.match(QString::fromStdString(ui.questions[0])).hasMatch())
            << ui.questions[0];
        ASSERT_EQ(ws().map.ObjectList.size(), 1u);
        EXPECT_EQ(ws().map.ObjectList[0]->Vertices, made);
        EXPECT_TRUE(window->IsModified());
        EXPECT_EQ(ws().view.XMax, onScan ? 6000200 : 0);  // the view it was digitized in

        // It still has no file: saving asks where it goes and the journal's folder is left
        // with the journal of the map saved.
        const std::string forest = scratch.Path("forest.bim");
        // The second round saves under the same name, so the first round's files are removed;
        // removing a file that is not there is no error.
        std::filesystem::remove(forest);
        std::filesystem::remove(scratch.Path("forest.orm"));
        ui.saveNames.push_back(forest);
        A("SaveFile")->trigger();
        EXPECT_FALSE(window->IsModified());
        MapState back;
        ReadMapFile(back, forest);
        ASSERT_EQ(back.ObjectList.size(), 1u);
        EXPECT_EQ(back.ObjectList[0]->Vertices, made);
        // With its orientation beside it, so that it opens again.
        EXPECT_EQ(ReadOrientationFile(scratch.Path("forest.orm")).XMax, onScan ? 6000200 : 0);
        const std::vector<std::string> after = StateFiles();
        // One file, not two: the unnamed journal and its orientation are gone, and the saved map's
        // own journal has taken their place.
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].rfind("forest-", 0), 0u) << after[0];
        window.reset();
        EXPECT_TRUE(StateFiles().empty());
    }
}

// A recovery declined keeps the work aside; the next starts forget it with what was kept
// beside it, and an ended window leaves nothing of a map without a name.
TEST_F(UnnamedMapJournalTest, DeclinedOrGivenUpWorkLeavesNothingBehindInTime) {
    window = MakeWindow(ui, scratch.ProgramDir());
    ws().sel.CurrentSemCode = 41;
    ws().sel.CurrentLayer = 3;
    A("LineButton")->trigger();
    Click(50, 50);
    Click(150, 50);
    Click(10, 10, Qt::RightButton);
    ASSERT_EQ(StateFiles().size(), 2u);
    KillAndStartAgain();
    ui.yesNo.push_back(false);
    window->OfferRecoveryAtStart();
    EXPECT_TRUE(ws().map.ObjectList.empty());
    // The folder is checked only after both starts, so the declined work may outlast the first of
    // them but not the second.
    for (int start = 0; start < 2; ++start) {
        window = MakeWindow(ui, scratch.ProgramDir());
        window->OfferRecoveryAtStart();
    }
    EXPECT_TRUE(StateFiles().empty());

    // Given up ("Нет" at the close): gone at once.
    ws().sel.CurrentSemCode = 41;
    // Set again, because the selection belongs to the window and this is a new one.
    ws().sel.CurrentLayer = 3;
    A("LineButton")->trigger();
    Click(50, 50);
    Click(150, 50);
    Click(10, 10, Qt::RightButton);
    ASSERT_EQ(StateFiles().size(), 2u);
    ui.saveAnswers.push_back(SaveAnswer::No);
    EXPECT_TRUE(window->close());
    window.reset();
    EXPECT_TRUE(StateFiles().empty());
}

}  // namespace
}  // namespace travik::test
