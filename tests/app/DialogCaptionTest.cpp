// The small dialogs shown as the program shows them: each is wide enough for its title bar
// to carry its caption whole, keeps its fixed size and holds all its controls.
#include <gtest/gtest.h>

#include <QInputDialog>
#include <QTimer>
#include <functional>
#include <memory>

#include "WindowTestSupport.h"
#include "app/DialogCaption.h"
#include "app/ObjTipeFrm.h"
#include "app/OrnDlg.h"
#include "app/QtDialogs.h"
#include "app/TrapForm.h"

namespace travik::test {
namespace {

void InstallOnce() {
    // A function-local static runs its initializer once per process, so each test can call this
    // first, in whatever order the tests run.
    static const bool installed = [] {
        KeepDialogCaptionsWhole(App());
        return true;
    }();
    (void)installed;
}

// Every visible control lies inside the dialog.
void ExpectControlsInside(const QWidget& dialog, const std::string& what) {
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        // findChildren also returns nested widgets, but geometry() is in the parent's coordinates,
        // so only direct children can be compared with the dialog's own rect.
        if (!w->isVisibleTo(&dialog) || w->parentWidget() != &dialog) continue;
        EXPECT_TRUE(dialog.rect().contains(w->geometry()))
            << what << ": " << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
}

TEST(DialogCaption, SmallDialogsShowTheirCaptionWholeAndKeepTheirSize) {
    App();
    InstallOnce();
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QDialog>()> make;
        bool fixed;
    };
    // Factories rather than ready dialogs: each one is built in its own turn of the loop and
    // destroyed before the next.
    const Case cases[] = {
        {"scale of 1942", [] { return std::make_unique<TEchelForm>(1942); }, true},
        {"scale of 1963", [] { return std::make_unique<TEchelForm>(1963); }, true},
        {"frame corners", [] { return std::make_unique<TSheetDlg>(); }, false},
        {"object type", [] { return std::make_unique<TObjTipeFrm>(); }, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QDialog> dialog = c.make();
        // Taken before show(), so the height is compared with what the layout asked for, not with
        // a size changed by showing.
        const QSize before = dialog->sizeHint();
        dialog->show();
        QApplication::processEvents();
        // The parentheses make the right side a std::string first; adding two char pointers would
        // not compile.
        const std::string what = c.what + (" \"" + dialog->windowTitle().toStdString() + "\"");
        EXPECT_GE(dialog->width(), CaptionWidth(dialog->windowTitle())) << what;
        EXPECT_GE(dialog->height(), before.height()) << what;
        if (c.fixed) {
            // Equal minimum and maximum leave no room to resize.
            EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << what;
            EXPECT_EQ(dialog->size(), dialog->minimumSize()) << what;
        }
        ExpectControlsInside(*dialog, what);
    }
}

// The input boxes the editor asks through ("Номенклатура", "Отметка горизонтали", ...).
TEST(DialogCaption, InputBoxesShowTheirCaptionWhole) {
    App();
    InstallOnce();
    QtDialogs dialogs(nullptr);
    for (const char* caption : {"Номенклатура", "Отметка", "Отметка горизонтали", "Ширина объекта"}) {
        // Stays -1, below any real width, if no input box is ever seen.
        int shown = -1;
        QTimer watch;
        // InputBox blocks in its own modal loop, so the timer must measure the box and close it
        // from inside.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            // A tick before the box is up does nothing; the timer repeats, so the next one, 20 ms
            // later, looks again.
            if (!box) return;
            QApplication::processEvents();
            shown = box->width();
            // Ends the modal loop, which lets InputBox return and the width be checked.
            box->reject();
        });
        watch.start(20);
        dialogs.InputBox(caption, "", "");
        EXPECT_GE(shown, CaptionWidth(QString::fromUtf8(caption))) << caption;
    }
}

}  // namespace
}  // namespace travik::test
