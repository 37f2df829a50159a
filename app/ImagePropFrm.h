// The image properties window: the loaded picture's width and height in pixels. It only
// shows them; nothing typed into it is applied.
#pragma once

#include <QDialog>

class QLineEdit;

namespace travik {

class TForm3 : public QDialog {
public:
    TForm3(int width, int height, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;  // width
    QLineEdit* Edit2 = nullptr;  // height
};

}  // namespace travik
