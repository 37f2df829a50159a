#include "app/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/AboutBox.h"
#include "app/ImagePropFrm.h"
#include "app/ObjTipeFrm.h"
#include "app/SloiObjFrm.h"

namespace travik {

namespace {
const QString kTitle = "TRAVIK";
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
}  // namespace

void QtDialogs::ShowMessage(const std::string& text) {
    QMessageBox::information(parent_, kTitle, Q(text));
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
    bool ok = false;
    QString text = QInputDialog::getText(parent_, Q(caption), Q(prompt), QLineEdit::Normal,
                                         Q(defaultText), &ok);
    if (!ok) return std::nullopt;
    return S(text);
}

ObjectTypeAnswer QtDialogs::AskObjectType() {
    TObjTipeFrm dialog(parent_);
    dialog.exec();
    return ObjectTypeAnswer{dialog.AreaSelected()};
}

SaveAnswer QtDialogs::AskSaveChanges(const std::string& text) {
    auto answer = QMessageBox::question(parent_, kTitle, Q(text),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                        QMessageBox::Yes);
    if (answer == QMessageBox::Yes) return SaveAnswer::Yes;
    if (answer == QMessageBox::No) return SaveAnswer::No;
    return SaveAnswer::Cancel;
}

std::string QtDialogs::OpenMapFileName(const std::string& filter) {
    return S(QFileDialog::getOpenFileName(parent_, QString(), QString(), Q(filter)));
}

std::string QtDialogs::SaveMapFileName(const std::string& filter) {
    return S(QFileDialog::getSaveFileName(parent_, QString(), QString(), Q(filter)));
}

std::string QtDialogs::SaveDxfFileName(const std::string& defaultPath) {
    return S(QFileDialog::getSaveFileName(parent_, QString(), Q(defaultPath),
                                          "Чертежи AutoCAD (*.dxf);;Все файлы (*)"));
}

std::string QtDialogs::OpenRasterFileName(const std::string& filter) {
    return S(QFileDialog::getOpenFileName(parent_, QString(), QString(), Q(filter)));
}

LayerChoice QtDialogs::ChooseObjectLayer(int current) {
    TSloiObjFrm dialog(parent_);
    dialog.Select(current);
    dialog.exec();
    return dialog.Choice();
}

void QtDialogs::ShowImageProperties(int width, int height) {
    TForm3 dialog(width, height, parent_);
    dialog.exec();
}

void QtDialogs::ShowAboutBox() {
    TAboutBox box(parent_);
    box.exec();
}

}  // namespace travik
