// The name dialog "Названия": the new and the old text of a map name and its category.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "editor/EditorUi.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace travik {

class TVvodNaz : public QDialog {
public:
    explicit TVvodNaz(QWidget* parent = nullptr);

    // The fields from `data`; after the dialog, `data` from the fields.
    void Load(const NameDialogData& data);
    NameDialogData Result() const;

    QLineEdit* Edit1 = nullptr;  // "Старое название"
    QLineEdit* Edit2 = nullptr;  // "Новое название"
    QComboBox* SloiComboBox = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    int layer_ = -1;
};

// Runs the dialog modally over `data`; true for "OK". The category comes back either way,
// since choosing it takes effect at once.
bool RunVvodNaz(QWidget* parent, NameDialogData& data);

}  // namespace travik
