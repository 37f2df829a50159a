// What a screen reader can learn of the window: both status bars and each of their panels
// by name with the text shown now, the picture, the input boxes
// and the boxes of the characteristic dialog by name.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <set>

#include "WindowTestSupport.h"
#include "app/CharsForm.h"
#include "app/PictureView.h"
#include "app/QtDialogs.h"
#include "symbology/MapLayers.h"

namespace travik::test {
namespace {

class AccessibilityTest : public OneLineMapWindow {};

TEST_F(AccessibilityTest, BothStatusBarsTellEachPanelByNameWithItsTextKeptCurrent) {
    QAccessibleInterface* lower = QAccessible::queryAccessibleInterface(window->StatusBar1);
    QAccessibleInterface* upper = QAccessible::queryAccessibleInterface(window->StatusBar2);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(lower->role(), QAccessible::StatusBar);
    EXPECT_EQ(lower->text(QAccessible::Name).toStdString(), "Строка состояния");
    EXPECT_EQ(upper->text(QAccessible::Name).toStdString(), "Найденный объект");
    ASSERT_EQ(lower->childCount(), 6);
    ASSERT_EQ(upper->childCount(), 5);
    std::set<std::string> names;
    for (QAccessibleInterface* bar : {lower, upper})
        for (int i = 0; i < bar->childCount(); ++i) {
            QAccessibleInterface* panel = bar->child(i);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->role(), QAccessible::StaticText);
            EXPECT_EQ(panel->parent(), bar);
            EXPECT_EQ(bar->indexOfChild(panel), i);
            EXPECT_EQ(panel->text(QAccessible::Value), (bar == lower ? window->StatusBar1 : window->StatusBar2)->Text(i));
            names.insert(panel->text(QAccessible::Description).toStdString());
        }
    EXPECT_EQ(names.size(), 11u) << "every panel has a name of its own";
    EXPECT_EQ(lower->child(0)->text(QAccessible::Name).toStdString(),
              "Масштаб: " + Panel1(0));

    // A prompt and the layer, as the commands show them: the panels read what is shown now.
    window->ComboBox1->setCurrentIndex(2);
    window->SelectSemantics();
    ui.layerChoices.push_back({LayerButton::Ok, 4, ObjectLayerNames()[4]});
    A("SloyShowButton")->trigger();
    A("SostObjMenu")->trigger();
    EXPECT_EQ(lower->child(4)->text(QAccessible::Name).toStdString(), "Подсказка: Укажите пикет.");
    EXPECT_EQ(upper->child(0)->text(QAccessible::Name).toStdString(),
              "Текущий слой: Слой: " + ObjectLayerNames()[4]);
    A("OtmenaRedk")->trigger();
}

TEST_F(AccessibilityTest, ThePictureIsNamedAndSaysWhatItShows) {
    EXPECT_EQ(window->Image->accessibleName().toStdString(), "Карта");
    const std::string description = window->Image->accessibleDescription().toStdString();
    EXPECT_NE(description.find(base + ".bim"), std::string::npos) << description;
    EXPECT_NE(description.find("масштаб 1:"), std::string::npos) << description;
}

// The input boxes whose question is only their caption are named by it.
TEST(AccessibleInputBoxes, TheBoxIsNamedByTheCaption) {
    App();
    QtDialogs dialogs(nullptr);
    for (const char* caption : {"Отметка", "Отметка горизонтали", "Номенклатура"}) {
        SCOPED_TRACE(caption);
        std::string named;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            if (auto* box = d->findChild<QLineEdit*>()) named = box->accessibleName().toStdString();
            d->findChild<QLineEdit*>()->setText("12.5");
            d->accept();
        });
        EXPECT_EQ(dialogs.InputBox(caption, "", ""), std::optional<std::string>("12.5"));
        EXPECT_EQ(named, caption);
    }
}

// Each of the six forms and each of their boxes has a name of its own.
TEST(AccessibleCharsForm, EveryFormAndBoxIsNamed) {
    App();
    TCharsForm form;
    std::set<QString> names;
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FALSE(form.Radio[k]->accessibleName().isEmpty()) << k;
        names.insert(form.Radio[k]->accessibleName());
    }
    EXPECT_EQ(names.size(), 6u);
    names.clear();
    for (int n = 1; n <= 17; ++n) {
        const QString name = form.Edit[n]->accessibleName();
        EXPECT_FALSE(name.isEmpty()) << n;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 17u);
}

}  // namespace
}  // namespace travik::test
