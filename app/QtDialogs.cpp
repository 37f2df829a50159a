/*
 * Puts questions to the operator as modal Qt dialogs and turns the answers into plain values. Most
 * file dialogs share one path: StartFolder picks where to open through DialogFolder, and Remember
 * stores the chosen file's folder for the next time. The DXF and export dialogs open at the path
 * the caller gives and leave that memory alone. A cancelled file dialog comes back as an empty
 * path.
 */
#include "app/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "app/AboutBox.h"
#include "app/ImagePropFrm.h"
#include "app/ObjTipeFrm.h"
#include "app/SloiObjFrm.h"
#include "platform/qt/QtCanvas.h"

namespace travik {

namespace {
const QString kTitle = "TRAVIK";
const QString kLastFolder = "Dialogs/LastFolder";
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
}  // namespace

// The map's folder comes first, then the remembered one, then the home folder, and each of the
// first two must still exist. For a map "/maps/a/sheet" the answer is "/maps/a" even if the sheet
// itself is gone.
std::string DialogFolder(const std::string& mapFileName, const std::string& lastFolder) {
    if (!mapFileName.empty()) {
        const QFileInfo map(Q(mapFileName));
        if (map.absoluteDir().exists()) return S(map.absolutePath());
    }
    if (!lastFolder.empty() && QFileInfo(Q(lastFolder)).isDir()) return lastFolder;
    return S(QDir::homePath());
}

// Without a file name the settings go to the user's usual store; a name puts them into an INI file
// of its own.
QtDialogs::QtDialogs(QWidget* parent, const QString& settingsFile)
    : parent_(parent),
      settings_(settingsFile.isEmpty()
                    ? std::make_unique<QSettings>("TRAVIK", "travik")
                    : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat)) {}

QtDialogs::~QtDialogs() = default;

// The map's name is asked for at each call, so the folder follows the current map; with no
// callback set the name counts as empty.
QString QtDialogs::StartFolder() const {
    return Q(DialogFolder(mapFileName_ ? mapFileName_() : std::string(),
                          S(settings_->value(kLastFolder).toString())));
}

// Passes the path through unchanged so that it can wrap a file dialog's result. An empty path,
// from a cancelled dialog, leaves the stored folder as it was.
std::string QtDialogs::Remember(const QString& chosen) {
    if (!chosen.isEmpty()) {
        settings_->setValue(kLastFolder, QFileInfo(chosen).absolutePath());
        settings_->sync();
    }
    return S(chosen);
}

// Messages report a failure or a refusal: they carry the warning sign, information boxes
// the information sign.
void QtDialogs::ShowMessage(const std::string& text) {
    QMessageBox::warning(parent_, kTitle, Q(text));
}

void QtDialogs::ShowInformation(const std::string& text) {
    QMessageBox::information(parent_, kTitle, Q(text));
}

bool QtDialogs::AskYesNo(const std::string& text) {
    return QMessageBox::question(parent_, kTitle, Q(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

std::optional<std::string> QtDialogs::InputBox(const std::string& caption,
                                               const std::string& prompt,
                                               const std::string& defaultText) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(Q(caption));
    dialog.setLabelText(Q(prompt));
    dialog.setTextValue(Q(defaultText));
    // The box is named by the caption, which is all the question says when the prompt is
    // empty ("Отметка", "Номенклатура"), so that a screen reader can tell it.
    if (auto* box = dialog.findChild<QLineEdit*>()) {
        box->setAccessibleName(Q(caption));
        if (!prompt.empty()) box->setAccessibleDescription(Q(prompt));
    }
    // A cancel gives no value, which the caller can tell from an empty text accepted with OK.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return S(dialog.textValue());
}

ObjectTypeAnswer QtDialogs::AskObjectType() {
    TObjTipeFrm dialog(parent_);
    // How the dialog was closed is not looked at: the selection standing at that moment is the
    // answer.
    dialog.exec();
    return ObjectTypeAnswer{dialog.AreaSelected()};
}

// Yes is the default button. Closing the box falls to Cancel and not to No, so it is not taken as
// a wish to drop the changes.
SaveAnswer QtDialogs::AskSaveChanges(const std::string& text) {
    auto answer = QMessageBox::question(parent_, kTitle, Q(text),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                        QMessageBox::Yes);
    if (answer == QMessageBox::Yes) return SaveAnswer::Yes;
    if (answer == QMessageBox::No) return SaveAnswer::No;
    return SaveAnswer::Cancel;
}

// Only the ways out that the question offers get a button; the pointers of the others stay null.
// With no other orientation, a smaller scale of "1:20 000" and 4 pages, the box shows the scale,
// "На 4 листах", printing as is and cancel.
PrintFitAnswer QtDialogs::AskPrintFit(const PrintFitQuestion& question) {
    QMessageBox box(QMessageBox::Warning, kTitle, Q(question.Text), QMessageBox::NoButton, parent_);
    QPushButton* turn = question.OfferOtherOrientation
                            ? box.addButton("Повернуть лист", QMessageBox::AcceptRole)
                            : nullptr;
    QPushButton* smaller =
        question.SmallerScale.empty()
            ? nullptr
            : box.addButton(Q("Масштаб " + question.SmallerScale), QMessageBox::AcceptRole);
    QPushButton* pages =
        question.Pages > 1
            ? box.addButton(Q("На " + std::to_string(question.Pages) + " листах"),
                            QMessageBox::AcceptRole)
            : nullptr;
    QPushButton* asIs = box.addButton("Печатать как есть", QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton("Отмена", QMessageBox::RejectRole);
    // Enter takes the turned sheet if offered, then the smaller scale, then printing as is;
    // several pages are never the default.
    box.setDefaultButton(turn ? turn : smaller ? smaller : asIs);
    box.setEscapeButton(cancel);
    box.exec();
    // The null tests matter: without them a missing click would equal a button that was not
    // offered.
    const QAbstractButton* c = box.clickedButton();
    if (c != nullptr && c == turn) return PrintFitAnswer::OtherOrientation;
    if (c != nullptr && c == smaller) return PrintFitAnswer::SmallerScale;
    if (c != nullptr && c == pages) return PrintFitAnswer::SeveralPages;
    if (c != nullptr && c == asIs) return PrintFitAnswer::AsIs;
    return PrintFitAnswer::Cancel;
}

std::string QtDialogs::OpenMapFileName(const std::string& filter) {
    return Remember(QFileDialog::getOpenFileName(parent_, QString(), StartFolder(), Q(filter)));
}

std::string QtDialogs::SaveMapFileName(const std::string& filter) {
    return Remember(QFileDialog::getSaveFileName(parent_, QString(), StartFolder(), Q(filter)));
}

namespace {

// Qt's file dialog in the folder of `suggested`, its name in the name box shown from its
// start (a long name would otherwise show its end, where the cursor stands).
QString FileNameAt(QWidget* parent, bool save, const QString& filter, const QString& suggested,
                   const QString& fallbackFolder) {
    const QFileInfo file(suggested);
    // If the folder of the suggestion is gone, its file name is dropped as well and the dialog
    // opens in the fallback folder.
    const bool placed = !suggested.isEmpty() && file.absoluteDir().exists();
    QFileDialog dialog(parent, QString(), placed ? file.absolutePath() : fallbackFolder, filter);
    // Qt's own dialog is needed, as the name box is looked up among its child widgets below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (placed) dialog.selectFile(file.fileName());
    // The zero timer fires once exec runs the event loop, when the name is already in the box;
    // tied to the dialog, it cannot fire after the dialog is gone.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) name->setCursorPosition(0);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace

std::string QtDialogs::OpenFileNameAt(const std::string& filter, const std::string& suggested) {
    return Remember(FileNameAt(parent_, false, Q(filter), Q(suggested), StartFolder()));
}

std::string QtDialogs::SaveFileNameAt(const std::string& filter, const std::string& suggested) {
    return Remember(FileNameAt(parent_, true, Q(filter), Q(suggested), StartFolder()));
}

std::string QtDialogs::SaveDxfFileName(const std::string& defaultPath) {
    return S(QFileDialog::getSaveFileName(parent_, QString(), Q(defaultPath),
                                          "Чертежи AutoCAD (*.dxf);;Все файлы (*)"));
}

std::string QtDialogs::SaveExportFileName(const std::string& caption, const std::string& filter,
                                          const std::string& suggested) {
    QString chosen;
    QString path =
        QFileDialog::getSaveFileName(parent_, Q(caption), Q(suggested), Q(filter), &chosen);
    if (path.isEmpty()) return {};
    // A name typed without an extension takes the one of the chosen filter ("(*.gpkg)").
    if (QFileInfo(path).suffix().isEmpty()) {
        // The first pattern of the filter counts: "plan" saved under "(*.tif *.tiff)" becomes
        // "plan.tif", while "(*)" has no extension to give and leaves the name alone.
        const QRegularExpressionMatch m = QRegularExpression("\\*(\\.\\w+)").match(chosen);
        if (m.hasMatch()) path += m.captured(1);
    }
    return S(path);
}

std::string QtDialogs::OpenRasterFileName(const std::string& filter) {
    return Remember(QFileDialog::getOpenFileName(parent_, QString(), StartFolder(), Q(filter)));
}

LayerChoice QtDialogs::ChooseObjectLayer(int current) {
    TSloiObjFrm dialog(parent_);
    dialog.Select(current);
    // The result of exec is not used here either; Choice answers for each way of closing.
    dialog.exec();
    return dialog.Choice();
}

void QtDialogs::ShowImageProperties(int width, int height) {
    TForm3 dialog(width, height, parent_);
    dialog.exec();
}

bool QtDialogs::ChooseColor(std::uint32_t& color) {
    // Without the alpha channel option the dialog offers opaque (solid) colours only.
    const QColor chosen = QColorDialog::getColor(ToQColor(color), parent_);
    // A cancelled dialog returns an invalid colour, and the caller's value is kept.
    if (!chosen.isValid()) return false;
    color = FromQColor(chosen);
    return true;
}

void QtDialogs::ShowAboutBox() {
    TAboutBox box(parent_);
    box.exec();
}

}  // namespace travik
