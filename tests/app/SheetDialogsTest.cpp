// The sheet dialogs as widgets: the scale dialog's buttons, the trapezium window's fields
// and conversion panel, the passport dialog's entries, the join dialog's picked files and
// the file information.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QTimer>
#include <QDir>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "WindowTestSupport.h"
#include "app/JoinForm.h"
#include "app/PaspForm.h"
#include "app/QtDialogs.h"
#include "app/TrapForm.h"
#include "geodesy/Nomenclature.h"

namespace travik::test {
namespace {

// Each system gets a fresh form, and Scale() stays 0 until a button is checked. The 1963 form
// hides the first three of its seven buttons. Button 4 means 50000 in both systems.
TEST(SheetDialogs, ScaleDialogOffersTheSystemsScalesAndNoneAtFirst) {
    App();
    for (int system : {1942, 1963}) {
        TEchelForm form(system);
        EXPECT_EQ(form.windowTitle().toStdString(), "Выбор масштаба");
        EXPECT_EQ(form.Scale(), 0) << system;
        // The form is never shown, so isVisible() would be false for each button; isHidden()
        // reports only what the form hid itself. For 1963 that is i = 0, 1 and 2.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(form.Buttons[static_cast<size_t>(i)]->isHidden(), system == 1963 && i < 3)
                << system << " " << i;
        form.Buttons[4]->setChecked(true);
        EXPECT_EQ(form.Scale(), 50000);
        form.Buttons[0]->setChecked(true);
        // Qt can check a hidden button, so the 1963 form must still answer 0 for button 0 instead
        // of the 1000000 it stands for in the 1942 form.
        EXPECT_EQ(form.Scale(), system == 1963 ? 0 : 1000000);
    }
}

// Builds the window's data from a parsed sheet name. K is the eleventh letter, so the sheet starts
// at 10 * 4 = 40 degrees north, and column 42 starts at (42 - 31) * 6 = 66 degrees east. A parse
// failure is recorded but does not stop the caller, since ASSERT cannot be used in a function that
// returns a value.
TrapeziumWindowData K42() {
    const NomenclatureResult r = ParseNomenclature1942(1000000, "K-42");
    EXPECT_TRUE(r.Ok);
    return {ComputeTrapezium(r.Sheet, 1000000), 1000000, "K-42"};
}

// The corner fields are filled by the constructor alone; the conversion runs only when its button
// handler is called. Edit is indexed by field number, so the indexes here are part of what the
// test fixes.
TEST(SheetDialogs, TrapeziumShowsTheCornersAndConvertsAPoint) {
    App();
    std::vector<std::string> messages;
    // The form reports refusals through this callback. It keeps a reference to the list, which is
    // declared first so that it outlives the form.
    TTrapForm form(K42(), [&](const std::string& m) { messages.push_back(m); });
    EXPECT_EQ(form.windowTitle().toStdString(), "Трапеция");
    EXPECT_EQ(form.NomenclatureLabel->text().toStdString(), "Номенклатура  K-42");
    EXPECT_EQ(form.ScaleLabel->text().toStdString(), "Масштаб 1:1000000");
    auto text = [&](int i) { return form.Edit[static_cast<size_t>(i)]->text().toStdString(); };
    EXPECT_EQ(text(1), "40   0  0.0");  // B of corner 1
    EXPECT_EQ(text(2), "44   0  0.0");
    EXPECT_EQ(text(5), "66   0  0.0");  // L of corner 1
    EXPECT_EQ(text(8), "72   0  0.0");
    EXPECT_EQ(text(9), "4433921.0");
    // The zone number stands before the easting: 66 to 72 degrees is zone 12. The easting is
    // counted from 500000 on the central meridian, so this western corner lies 256206.4 m west of
    // it, and the northern one only 240626.6 m, as the meridians draw together.
    EXPECT_EQ(text(13), "12 243793.6");
    EXPECT_EQ(text(10), "4878286.5");
    EXPECT_EQ(text(14), "12 259373.4");

    // The first two rows give corner 1 back as a point, with the zone written as millions in y:
    // 12243793.6 is zone 12 and 243793.6. A decimal comma must give the same result as a decimal
    // point. The other rows leave out x, leave out y, or give an x that is no number.
    struct Case {
        const char* x;
        const char* y;
        const char* b;  // empty: refused with a message
        const char* l;
    } cases[] = {
        {"4433921.0", "12243793.6", "39 59 60.0", "66  0 0.0"},
        {"4433921,0", "12243793,6", "39 59 60.0", "66  0 0.0"},
        {"", "12243793.6", "", ""},
        {"4433921.0", "", "", ""},
        {"44x", "12243793.6", "", ""},
    };
    for (const Case& c : cases) {
        messages.clear();
        // The result fields are emptied first, so a refused row cannot pass or fail on what an
        // earlier row left there.
        form.Edit[19]->clear();
        form.Edit[20]->clear();
        form.Edit[17]->setText(c.x);
        form.Edit[18]->setText(c.y);
        form.SpeedButton1Click();
        EXPECT_EQ(text(19), c.b) << c.x << " " << c.y;
        EXPECT_EQ(text(20), c.l) << c.x << " " << c.y;
        // A converted point gives no message and a refused one exactly one, so a single bad field
        // is not reported twice.
        EXPECT_EQ(messages.size(), *c.b ? 0u : 1u) << c.x << " " << c.y;
    }
}

// Entry 1 sits in the combo box and the others are read through Fields under their own index.
// Distinct texts make a swapped pair visible: entry 8 is "строка 9" and must stand in Fields[8].
TEST(SheetDialogs, PassportShowsAndReturnsEveryEntryInItsPlace) {
    App();
    TPasport dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Паспорт трапеции");
    EXPECT_EQ(dialog.SaveBtn->text().toStdString(), "Сохранить");
    EXPECT_EQ(dialog.ExitBtn->text().toStdString(), "Выход");
    EXPECT_EQ(dialog.ComboBox1->count(), 3);
    TPassport p;
    for (int i = 0; i < kPassportLines; ++i)
        p.Entries[static_cast<size_t>(i)] = "строка " + std::to_string(i + 1);
    dialog.Load(p);
    EXPECT_EQ(dialog.ComboBox1->currentText().toStdString(), "строка 2");
    EXPECT_EQ(dialog.Fields[8]->text().toStdString(), "строка 9");
    EXPECT_EQ(dialog.Result(), p);
    // One field is changed and the whole passport compared, which shows both that the edit reaches
    // entry 10 and that no other entry moves.
    dialog.Fields[10]->setText("1:25000");
    p.Entries[10] = "1:25000";
    EXPECT_EQ(dialog.Result(), p);
}

// An entry longer than its box opens with its beginning in view, as the operator reads it.
TEST(SheetDialogs, PassportShowsEachEntryFromItsBeginning) {
    App();
    TPasport dialog;
    TPassport p;
    for (int i = 0; i < kPassportLines; ++i)
        p.Entries[static_cast<size_t>(i)] =
            "Топографическая карта 1:10000, издание 1987 г., исправленное по аэроснимкам " +
            std::to_string(i + 1);
    dialog.Load(p);
    // The boxes get their real widths only once the dialog is shown and its events are handled;
    // the measurements below depend on them.
    dialog.show();
    QApplication::processEvents();
    for (int i = 0; i < kPassportLines; ++i) {
        QLineEdit* edit = i == 1 ? dialog.ComboBox1->lineEdit() : dialog.Fields[static_cast<size_t>(i)];
        // Guards the next check: a text that fits its box would start at the left edge anyway and
        // prove nothing.
        ASSERT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width()) << i;
        // The text's first letter stands at the box's left edge, where the cursor is.
        EXPECT_LT(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), edit->width() / 4) << i;
        // The entry must be scrolled and not cut, since a shortened text would be saved in place
        // of the full one.
        EXPECT_EQ(edit->text().toStdString(), p.Entries[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(dialog.Result(), p);
}

// Files are created out of order and picked last first, yet the result follows the list: items 2
// and 0 come back as a.orm, then c.orm, with full paths.
TEST(SheetDialogs, JoinDialogGivesThePickedFilesInListOrder) {
    App();
    Scratch scratch;
    for (const char* name : {"c.orm", "a.orm", "b.orm", "a.bim"}) WriteBytes(scratch.Path(name), "");
    TJoinForm dialog(QString::fromStdString(scratch.ProgramDir()));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Объединить файлы");
    ASSERT_EQ(dialog.FileListBox1->count(), 3);  // the ".orm" files only
    dialog.FileListBox1->item(2)->setSelected(true);
    dialog.FileListBox1->item(0)->setSelected(true);
    dialog.Edit1->setText("общая");
    const JoinDialogData d = dialog.Result();
    EXPECT_EQ(d.Files, (std::vector<std::string>{scratch.Path("a.orm"), scratch.Path("c.orm")}));
    EXPECT_EQ(d.Name, "общая");

    // A new showing over what the last one left picks the same files.
    TJoinForm again(QString{});
    // This dialog was built with no folder, so the folder and the selection both have to come from
    // the loaded paths.
    again.Load(d);
    EXPECT_EQ(again.Result().Files, d.Files);
    EXPECT_EQ(again.Result().Name, "общая");
}

// The folder box takes a typed folder: Enter in it lists that folder's maps and leaves the
// dialog open (OK is not run with no file picked).
TEST(SheetDialogs, JoinDialogFolderCanBeTypedAndEnterShowsIt) {
    App();
    Scratch scratch;
    QDir(QString::fromStdString(scratch.ProgramDir())).mkpath("east");
    for (const char* name : {"east/e1.orm", "east/e2.orm", "w.orm"}) WriteBytes(scratch.Path(name), "");
    TJoinForm dialog(QString::fromStdString(scratch.ProgramDir()));
    dialog.show();
    // Only w.orm is listed: maps in a subfolder are not shown with those of the folder itself.
    ASSERT_EQ(dialog.FileListBox1->count(), 1);
    EXPECT_FALSE(dialog.FolderEdit->isReadOnly());
    // Counts how often OK goes through. In a QDialog, Enter normally presses the default button,
    // so the folder box has to keep the key to itself.
    int accepted = 0;
    QObject::connect(&dialog, &QDialog::accepted, [&accepted] { ++accepted; });
    dialog.FolderEdit->setFocus();
    dialog.FolderEdit->setText(QString::fromStdString(scratch.Path("east")));
    QTest::keyClick(dialog.FolderEdit, Qt::Key_Return);
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(dialog.FileListBox1->count(), 2);
    EXPECT_EQ(dialog.FileListBox1->item(0)->text().toStdString(), "e1.orm");
    dialog.FileListBox1->item(1)->setSelected(true);
    // The path is built from the typed folder, not from the one the dialog was opened with.
    EXPECT_EQ(dialog.Result().Files, std::vector<std::string>{scratch.Path("east/e2.orm")});
    // Enter elsewhere still runs OK.
    dialog.Edit1->setFocus();
    QTest::keyClick(dialog.Edit1, Qt::Key_Return);
    EXPECT_EQ(accepted, 1);
}

// A folder typed into the chooser of "Папка..." is taken at the first "Выбрать": the name box
// opens no completion pop-up that would take that click.
TEST(SheetDialogs, JoinDialogFolderTypedInTheChooserIsTakenAtOnce) {
    App();
    Scratch scratch;
    QDir(QString::fromStdString(scratch.ProgramDir())).mkpath("east/maps");
    WriteBytes(scratch.Path("east/maps/e1.orm"), "");
    TJoinForm dialog(QString::fromStdString(scratch.Path("east")));
    const QString typed = QString::fromStdString(scratch.Path("east/maps"));
    // Both start at the failing value, so the checks below hold only if the timer's code ran as
    // far as it should.
    bool popup = true, answered = false;
    // The click below does not return while the chooser is open, so the answer is queued
    // beforehand and runs inside the chooser's own event loop.
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser) return;
        auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
        auto* box = chooser->findChild<QDialogButtonBox*>("buttonBox");
        // Without these widgets the chooser is closed at once, otherwise its loop would never end
        // and the test would hang. `answered` stays false and the ASSERT reports it.
        if (!name || !box) return chooser->reject();
        // No completer at all, or one that completes inside the box, counts as no pop-up.
        popup = name->completer() && name->completer()->completionMode() != QCompleter::InlineCompletion;
        name->setFocus();
        name->setText(typed);
        answered = true;
        box->button(QDialogButtonBox::Open)->click();
        // If the first click did not take the folder, the chooser is closed here and the folder
        // comparison below fails instead of the test hanging.
        if (chooser->isVisible()) chooser->reject();
    });
    dialog.FolderButton->click();
    ASSERT_TRUE(answered);
    EXPECT_FALSE(popup);
    EXPECT_EQ(QDir::fromNativeSeparators(dialog.FolderEdit->text()), typed);
    ASSERT_EQ(dialog.FileListBox1->count(), 1);
}

TEST(SheetDialogs, JoinDialogStandsWithItsWaitingCaptionWhileTheJoinRuns) {
    App();
    QtDialogs dialogs(nullptr);
    // The waiting form is not handed out by QtDialogs, so it is looked up among the visible
    // top-level windows. A form that is only hidden counts as gone.
    auto shown = [] {
        std::vector<TJoinForm*> forms;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TJoinForm*>(w); f && f->isVisible()) forms.push_back(f);
        return forms;
    };
    Scratch scratch;
    const std::string a = scratch.Path("a.orm");
    WriteBytes(a, std::string(132, '\0'));
    // With true the call shows the form and returns at once, so the caller can do the join while
    // it stands. The file has to exist for the form to list and select it.
    dialogs.ShowJoinRunning(JoinDialogData{{a}, "ab"}, true);
    const std::vector<TJoinForm*> forms = shown();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0]->windowTitle().toStdString(), "Ждите. Создается общий файл.");
    EXPECT_EQ(forms[0]->Edit1->text().toStdString(), "ab");
    EXPECT_EQ(forms[0]->Result().Files, std::vector<std::string>{a});
    // Disabled, so the files and the name cannot be changed while the join uses them.
    EXPECT_FALSE(forms[0]->isEnabled());
    // The pointers in `forms` are used only before this call, as the form may be deleted by it.
    dialogs.ShowJoinRunning(JoinDialogData{{a}, "ab"}, false);
    EXPECT_TRUE(shown().empty());
}

// The object count comes first and the name count second; the two differ so that a swap would
// show.
TEST(SheetDialogs, FileInformationLines) {
    App();
    TInfoFileFrm frm(12, 3);
    EXPECT_EQ(frm.windowTitle().toStdString(), "Информация о файле");
    EXPECT_EQ(frm.ObjectsLabel->text().toStdString(), "Количество объектов: 12");
    EXPECT_EQ(frm.NamesLabel->text().toStdString(), "Количество названий: 3");
}

}  // namespace
}  // namespace travik::test
