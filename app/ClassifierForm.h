// The classifier editor "Классификатор" (TForm2): the classifier's lines, the pen and brush
// of a new line with their samples, the 15 x 15 grid a sign picture is drawn on, and the
// pictures of the classifier. The rules are ClassifierEditor's; this window shows them.
#pragma once

#include <QDialog>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "symbology/ClassifierEditor.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace travik {

class WindowDialogs;
class PictureView;
struct Selection;

class TForm2 : public QDialog {
public:
    // What the editor does to the main window.
    struct MainWindowHooks {
        // A picture was written to this pictures file: the window's pictures are read again
        // from it.
        std::function<void(const std::string& pictures)> PicturesStored;
        // "Учесть измениения немедленно?" answered Yes: the window takes this classifier and
        // these pictures.
        std::function<void(const std::string& classifier, const std::string& pictures)> Reload;
    };

    // Opened over the main window's current pen and brush (`sel`) and its pictures file.
    TForm2(Selection& sel, const std::string& picturesFile, WindowDialogs& dialogs,
           MainWindowHooks hooks, QWidget* parent = nullptr);
    ~TForm2() override;

    // Controls, by the names of the handlers that use them.
    QPlainTextEdit* RichEdit2 = nullptr;  // the classifier's lines
    QLineEdit* Edit3 = nullptr;           // "Название"
    QLineEdit* Edit4 = nullptr;           // "Код"
    QLineEdit* Edit5 = nullptr;           // "Код" of "Поиск"
    QListWidget* ListBox1 = nullptr;      // the lines found
    QPushButton* LoadButton = nullptr;    // "Загрузить"
    QPushButton* AddRich2Button = nullptr;  // "Добавить"
    QPushButton* Button2 = nullptr;       // "Поиск"
    QPushButton* NewKlsfButton = nullptr;  // "Новый"
    QPushButton* SaveButton = nullptr;    // "Сохранить"
    QSpinBox* SpinEdit2 = nullptr;        // pen width
    // SolidPen, DashPen, DotPen, DashDotPen, DashDotDotPen, ClearPen.
    std::vector<QToolButton*> PenStyleButtons;
    // SolidBrushBut, HorizontalBrushBut, VerticalBrushBut, FDiagonalBrushBut,
    // BDiagonalBrushBut, CrossBrushBut, DiagCrossBrushBut, ClearBrushBut.
    std::vector<QToolButton*> BrushStyleButtons;
    QPushButton* PenColButton = nullptr;
    QPushButton* BrshColButton = nullptr;
    PictureView* Image1 = nullptr;    // the grid
    PictureView* Image2 = nullptr;    // the pen sample
    PictureView* Image3 = nullptr;    // the brush sample
    PictureView* PaintBox1 = nullptr;  // the picture's preview
    QSpinBox* SpinEdit1 = nullptr;    // "Масштаб изображения"
    QPushButton* AddRisButton = nullptr;   // "Добавить "
    QPushButton* ShowKorrButton = nullptr;  // "Показать рисунок"
    QPushButton* NextButton = nullptr;     // "Следующий рисунок"
    QPushButton* PredButton = nullptr;     // "Предыдущий рисунок"
    QPushButton* NachButton = nullptr;     // "С первого"
    QPushButton* ExitButton = nullptr;     // "Выход"
    QLabel* Label1 = nullptr;  // the name of the picture shown
    QLabel* Label2 = nullptr;  // its place in the pictures
    QLabel* Label3 = nullptr;  // the classifier file
    QLabel* Label4 = nullptr;  // the pictures file

    void LoadButtonClick();
    void AddRich2();
    void Button2Click();
    void NewKlsfButtonClick();
    // "Сохранить"; false when nothing was saved (cancelled or failed).
    bool SaveClick();
    void PenStyleClick(int style);    // pen style 0 .. 5
    void BrushStyleClick(int style);  // brush style 0 .. 7
    void PenColButtonClick();
    void BrshColButtonClick();
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void AddRisButtonClick();
    void ShowKorrButtonClick();
    void NextButtonClick();
    void PredButtonClick();
    void NachButtonClick();

    const ClassifierEditor& Model() const { return editor_; }
    const QImage& GridImage() const { return grid_; }
    const QImage& PreviewImage() const { return preview_; }
    const QImage& PenSample() const { return penSample_; }
    const QImage& BrushSample() const { return brushSample_; }
    std::uint32_t BrushColor() const { return brushColor_; }
    // The lines of RichEdit2 (trailing empty lines left out).
    std::vector<std::string> Lines() const;

    // Leaving (the frame, Esc, "Выход"): unsaved lines are offered for saving first.
    void reject() override;

private:
    // False when the operator keeps the lines as they are (Cancel, or a save that did not
    // happen); asked only while the lines have changes not saved.
    bool MaybeKeepLines();
    // The file the load and save dialogs open on: the classifier loaded or saved, or the
    // one beside the pictures in use.
    std::string ShownClassifierFile() const;
    void ShowFileLabels();
    void DrawGrid();
    void DrawPenSample();
    void DrawBrushSample();
    void ClearPreview();
    void PlotPreview(const std::vector<TGn>& points, TColor color);
    void Step(int delta);
    // The code box's integer, or none after saying that it is not one.
    std::optional<std::int32_t> CodeFrom(QLineEdit* box);

    Selection& sel_;
    WindowDialogs& dialogs_;
    MainWindowHooks hooks_;
    ClassifierEditor editor_;
    std::uint32_t brushColor_ = 0x00FFFFFF;
    QImage grid_, preview_, penSample_, brushSample_;
};

}  // namespace travik
