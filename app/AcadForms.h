// The two DXF dialogs: the export ("Экспорт в AutoCad": scale, layers, colours by layer)
// and the DXF layer set-up (layers from classifier entries, with their colours). They only
// move values between their widgets and the rules of dxf/; messages and the file to write
// go through the dialog port.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "dxf/DxfLayers.h"
#include "model/Workspace.h"
#include "symbology/Classifier.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace travik {

class WindowDialogs;

// The progress of an export in status panel 3.
struct DxfProgressPanel {
    std::function<void()> Begin;
    std::function<void(int percent)> Set;
    std::function<void()> End;
};

class TACadForm : public QDialog {
public:
    TACadForm(Workspace& ws, WindowDialogs& dialogs, DxfProgressPanel progress,
              QWidget* parent = nullptr);

    // "Выполнить" and Cancel (the dialog stays open after "Выполнить").
    void OkBitBtnClick();
    void CancelBitBtnClick();

    int ExportScale() const { return exportScale_; }
    const DxfLayerListT& DxfLayerList() const { return layers_; }

    QRadioButton* ScaleButtons[10] = {};
    QButtonGroup* RadioGroup1 = nullptr;  // "Масштаб"
    QListWidget* CheckListBox1 = nullptr;  // "Слои"
    QCheckBox* ColorCheck = nullptr;       // "Цвет по слою"
    // "Координаты": millimetres of the sheet from the view's corner (the classic drawing),
    // or metres of the map's system on the ground, with its ".prj".
    QRadioButton* SheetCoordsButton = nullptr;
    QRadioButton* GroundCoordsButton = nullptr;
    QPushButton* OkBitBtn = nullptr;
    QPushButton* CancelBitBtn = nullptr;

private:
    Workspace& ws_;
    WindowDialogs& dialogs_;
    DxfProgressPanel progress_;
    int exportScale_ = 0;
    DxfLayerListT layers_;
};

class TAcadSloiFrm : public QDialog {
public:
    TAcadSloiFrm(const LayerFolders& programDir, const Classifier& classifier, WindowDialogs& dialogs,
                 QWidget* parent = nullptr);

    void SaveButtonClick();
    void DeleteButtonClick();
    void ChangeColButtonClick();
    // A colour of the grid clicked: its name goes into "Цвет".
    void ColorGrid1Click(int index);

    QListWidget* ListBox2 = nullptr;    // the classifier's entries, several chosen at once
    QPlainTextEdit* RichEdit1 = nullptr;  // "Существующие слои"; a selection names a layer
    QLineEdit* Edit1 = nullptr;         // "Название слоя"
    QPushButton* SaveButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QWidget* ColorGrid1 = nullptr;
    QPushButton* ColorCells[16] = {};
    QLineEdit* Edit2 = nullptr;  // "Цвет"
    QPushButton* ChangeColButton = nullptr;
    QPushButton* CloseButton = nullptr;

private:
    void LoadLayerList();

    LayerFolders programDir_;
    const Classifier& classifier_;
    WindowDialogs& dialogs_;
};

}  // namespace travik
