// The window follows the map document: the panels that describe objects forget a map that
// is closed, an undone or redone step takes the found object and the composing with it and
// redraws the map, a replayed journal redraws it, and the title marks unsaved changes.
#include "app/MainWindow.h"
#include "app/ValidateForm.h"

namespace travik {

void TForm1::DocumentFollower::MapClosed(MapState&) {
    // What the panels said of the map's objects (text, length or area, their
    // characteristics, layer and number) says nothing of the next one.
    w_.SetStatus1(3, "");
    w_.SetStatus1(5, "");
    for (int panel : {1, 2, 3}) w_.SetStatus2(panel, "");
    w_.editor_->ForgetDescribedObjects();
}

void TForm1::DocumentFollower::MapChanged(MapState&, const MapChange& change) {
    switch (change.Cause) {
        case MapChangeCause::Step:
            return;  // the command that made it drew it
        case MapChangeCause::Undo:
        case MapChangeCause::Redo:
            // The objects the step took away are described no more.
            w_.editor_->ForgetGoneObjects();
            // The step emptied GroupList; the object composed of it may no longer match them.
            w_.editor_->Compose().DropCompose();
            w_.ShowComposeState();
            // The step changes what is found, so the object commands go off.
            w_.EnableObjectCommands(false);
            w_.Redraw();
            // The list of the map check follows the map it describes.
            if (w_.validateForm_ && w_.validateForm_->isVisible()) w_.RecheckMap();
            return;
        case MapChangeCause::Replay:
            w_.Redraw();
            return;
    }
}

void TForm1::DocumentFollower::ModifiedChanged(MapState&, unsigned) {
    w_.setWindowModified(w_.IsModified());
}

}  // namespace travik
