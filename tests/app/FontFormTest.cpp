// The font dialog of "Шрифт" as a widget: preset to the default font, with the colour of
// the texts chosen beside Qt's font chooser, sizes cut to 30.
#include <gtest/gtest.h>

#include <QFontDialog>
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
