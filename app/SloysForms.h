// The display layer dialogs: forming a layer from classifier entries ("Формирование слоев")
// and choosing the layers the map is shown by ("Вывод по слоям"). They edit the layer files
// in the layer folder; the choice itself goes into the code filter of the workspace.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "symbology/LayerLists.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace travik {

struct Classifier;
struct DisplaySwitches;
class WindowDialogs;

class TSloysForm : public QDialog {
public:
    TSloysForm(const LayerFolders& layerDir, const Classifier& classifier, WindowDialogs& dialogs,
               QWidget* parent = nullptr);

    QListWidget* ListBox2 = nullptr;      // the classifier's entries, several chosen at once
    QPlainTextEdit* RichEdit1 = nullptr;  // "Существующие слои"
    QLineEdit* Edit1 = nullptr;           // "Название  слоя"
    QPushButton* AddButton = nullptr;     // "Добавить"
    QPushButton* DeleteButton = nullptr;  // "Удалить"
    QPushButton* CancelButton = nullptr;  // "&Отмена"

    void AddButtonClick();
    void DeleteButtonClick();

private:
    void LoadLayerList();

    LayerFolders layerDir_;
    const Classifier& classifier_;
    WindowDialogs& dialogs_;
};

class TViewSloysFrm : public QDialog {
public:
    // `redrawByLayers` draws the map through the code filter just collected.
    TViewSloysFrm(const LayerFolders& layerDir, DisplaySwitches& display, WindowDialogs& dialogs,
                  std::function<void()> redrawByLayers, QWidget* parent = nullptr);

    QListWidget* CheckListBox1 = nullptr;   // the display layers, each with a tick
    QToolButton* NalojButton = nullptr;     // "Без заливки фона"
    QPushButton* OtborKodov = nullptr;      // "Показать"
    QPushButton* CancelBitBtn = nullptr;    // "&Закрыть"

    void OtborKodovClick();
    void CancelBitBtnClick();

private:
    LayerFolders layerDir_;
    DisplaySwitches& display_;
    WindowDialogs& dialogs_;
    std::function<void()> redrawByLayers_;
};

}  // namespace travik
