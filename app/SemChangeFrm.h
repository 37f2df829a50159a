// The dialog "Замена семантики": the old and the new semantics chosen from the classifier's
// names, and "Заменить", which replaces the old code by the new one throughout the map. The
// rules are the session's (editor/SemChange.h); the dialog shows its captions.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace travik {

class SemChangeSession;

class TSemChangeFrm : public QDialog {
public:
    explicit TSemChangeFrm(SemChangeSession& session, QWidget* parent = nullptr);

    QLabel* StaticText1 = nullptr;  // "Старая:" and the names chosen
    QComboBox* ComboBox1 = nullptr;
    QLabel* StaticText2 = nullptr;  // "Новая:" and the names chosen
    QComboBox* ComboBox2 = nullptr;
    QPushButton* Button1 = nullptr;  // "Заменить"
    QPushButton* BitBtn1 = nullptr;  // "&Закрыть"

    void ComboBox1Click();
    void ComboBox2Click();
    void Button1Click();

private:
    void ShowCaptions();

    SemChangeSession& session_;
};

}  // namespace travik
