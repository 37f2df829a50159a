// The font dialog of "Шрифт" as a widget: preset to the default font, with the colour of
// the texts chosen beside Qt's font chooser, sizes cut to 30.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "WindowTestSupport.h"
#include "app/FontForm.h"

namespace travik::test {
namespace {

FontDialogData Preset() {
    FontDialogData f;
    f.Name = "DejaVu Sans";
    f.Size = 8;
    f.Italic = true;
    f.Color = 0x000080;
    return f;
}

TEST(FontForm, OpensOnTheFontAndGivesBackWhatWasChosenWithItsColour) {
    App();
    std::vector<TColor> presets;
    TFontForm form(Preset(), [&presets](TColor& c) {
        presets.push_back(c);
        c = 0x00A000;
        return true;
    });
    EXPECT_EQ(form.windowTitle().toStdString(), "Шрифт");
    const QFont shown = form.FontDialog1->currentFont();
    EXPECT_EQ(shown.pointSize(), 8);
    EXPECT_TRUE(shown.italic());
    EXPECT_FALSE(shown.bold());
    EXPECT_EQ(form.Data().Color, 0x000080);  // no colour chosen: the one preset

    form.ColorButton->click();
    EXPECT_EQ(presets, std::vector<TColor>{0x000080});
    // The styles a family offers depend on the fonts installed; the effects do not.
    QFont chosen = shown;
    chosen.setUnderline(true);
    chosen.setPointSize(40);
    form.FontDialog1->setCurrentFont(chosen);
    const FontDialogData d = form.Data();
    EXPECT_EQ(d.Color, 0x00A000);
    EXPECT_TRUE(d.Underline);
    EXPECT_FALSE(d.StrikeOut);
    EXPECT_EQ(d.Size, 30);
    EXPECT_EQ(d.Name, shown.family().toStdString());
}

// The sizes numbers in the chooser's lists, and what its size box takes.
std::vector<int> OfferedSizes(const TFontForm& form) {
    std::vector<int> sizes;
    for (QListView* list : form.FontDialog1->findChildren<QListView*>()) {
        std::vector<int> numbers;
        bool all = list->model()->rowCount() > 0;
        for (int r = 0; r < list->model()->rowCount() && all; ++r)
            numbers.push_back(list->model()->index(r, 0).data().toString().toInt(&all));
        if (all) sizes = numbers;
    }
    return sizes;
}

// A font's texts keep at most 30 points: the chooser offers no larger size, for any family,
// and its size box takes none.
TEST(FontForm, OffersOnlyTheSizesTheTextsKeep) {
    App();
    TFontForm form(Preset(), {});
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    for (const QString& family : {QString::fromStdString(Preset().Name), families.front(), families.back()}) {
        SCOPED_TRACE(family.toStdString());
        QFont f(family);
        f.setPointSize(12);
        form.FontDialog1->setCurrentFont(f);
        const std::vector<int> sizes = OfferedSizes(form);
        ASSERT_FALSE(sizes.empty());
        EXPECT_LE(*std::max_element(sizes.begin(), sizes.end()), 30);
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), 12), sizes.end());
    }
    int boxes = 0;
    for (QLineEdit* edit : form.FontDialog1->findChildren<QLineEdit*>()) {
        if (!edit->validator()) continue;
        ++boxes;
        QString big = "36", kept = "30";
        int pos = 0;
        EXPECT_NE(edit->validator()->validate(big, pos), QValidator::Acceptable);
        EXPECT_EQ(edit->validator()->validate(kept, pos), QValidator::Acceptable);
    }
    EXPECT_EQ(boxes, 1);
}

TEST(FontForm, ASystemColourStartsTheColourDialogOnBlack) {
    App();
    FontDialogData f = Preset();
    f.Color = -16;
    std::vector<TColor> presets;
    TFontForm form(f, [&presets](TColor& c) {
        presets.push_back(c);
        return false;  // cancelled
    });
    form.ColorButton->click();
    EXPECT_EQ(presets, std::vector<TColor>{0});
    EXPECT_EQ(form.Data().Color, -16);
}

// The dialog stands in for the standard font dialog, whose texts are Russian throughout.
TEST(FontForm, ItsOwnTextsAreRussianAsTheStandardDialogs) {
    App();
    TFontForm form(Preset(), {});
    EXPECT_EQ(form.windowTitle().toStdString(), "Шрифт");
    EXPECT_EQ(form.OkButton->text().toStdString(), "OK");
    EXPECT_EQ(form.CancelButton->text().toStdString(), "Отмена");
    EXPECT_EQ(form.ColorButton->toolTip().toStdString(), "Цвет");
}

TEST(FontForm, OkGivesTheFontBackAndCancelNothing) {
    App();
    for (bool ok : {true, false}) {
        FontDialogData font = Preset();
        QTimer::singleShot(0, [ok] {
            auto* f = dynamic_cast<TFontForm*>(QApplication::activeModalWidget());
            if (!f) return;
            QFont bigger = f->FontDialog1->currentFont();
            bigger.setPointSize(12);
            f->FontDialog1->setCurrentFont(bigger);
            (ok ? f->OkButton : f->CancelButton)->click();
        });
        EXPECT_EQ(RunFontDialog(nullptr, font, {}), ok);
        EXPECT_EQ(font.Size, ok ? 12 : 8);
    }
}

}  // namespace
}  // namespace travik::test
