// "Классификатор" of "Опции": the classifier editor over the window's pen, brush and pictures
// file; what the editor writes reaches the window's classifier and pictures here.
#include <QComboBox>

#include "app/ClassifierForm.h"
#include "app/MainWindow.h"
#include "platform/Error.h"
#include "symbology/ClassifierSet.h"

namespace travik {

void TForm1::KlsfktrClick() {
    bool changed = false;
    TForm2::MainWindowHooks hooks;
    // PicturesFileName and the pictures drawn change together, so the window always draws
    // from the file it names; a file that cannot be read leaves both as they were.
    hooks.PicturesStored = [this, &changed](const std::string& path) {
        try {
            pictures_.Load(path);
            ws_.PicturesFileName = path;
            changed = true;
            if (!pictures_.Warning().empty()) dialogs_->ShowMessage(pictures_.Warning());
        } catch (const TravikError& e) {
            dialogs_->ShowMessage(e.what());
        }
    };
    hooks.Reload = [this, &changed](const std::string& semantics, const std::string& pictures) {
        try {
            const std::string warning =
                UseClassifierSet(ws_, semantics, pictures, classifier_, pictures_);
            changed = true;
            FillSemanticsBox();
            if (!warning.empty()) dialogs_->ShowMessage(warning);
        } catch (const TravikError& e) {
            dialogs_->ShowMessage(e.what());
        }
    };
    {
        TForm2 dialog(ws_.sel, ws_.PicturesFileName, *dialogs_, std::move(hooks), this);
        dialog.exec();
    }
    // The editor left no semantics chosen: the box shows none.
    ComboBox1->setCurrentIndex(-1);
    if (changed) Redraw();
}

}  // namespace travik
