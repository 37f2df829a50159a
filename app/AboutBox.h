// The About box: the program's icon, name and version.
#pragma once

#include <QDialog>

namespace travik {

class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

}  // namespace travik
