// The join dialog "Объединить файлы" (the orientation files of the maps to join, several at
// a time, and the joined map's name) and the file information window.
#pragma once

#include <QDialog>
#include <string>

#include "app/WindowDialogs.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace travik {

class TJoinForm : public QDialog {
public:
    // Opens on `folder`.
    explicit TJoinForm(const QString& folder, QWidget* parent = nullptr);

    // Lists the folder's ".orm" files by name.
    void ShowFolder(const QString& folder);
    // The folder chooser of "Папка...", opened on `start`; empty when cancelled.
    static QString ChooseFolder(QWidget* parent, const QString& start);
    // The folder of the first file, its picked files and the name, as a previous showing
    // left them.
    void Load(const JoinDialogData& data);
    // The picked files (the folder and the name), in the list's order, and the name.
    JoinDialogData Result() const;

    QLineEdit* FolderEdit = nullptr;
    QPushButton* FolderButton = nullptr;
    QListWidget* FileListBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QDoubleSpinBox* SnapEdit = nullptr;  // metres, 0: off
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TInfoFileFrm : public QDialog {
public:
    TInfoFileFrm(int objects, int names, QWidget* parent = nullptr);
    QLabel* ObjectsLabel = nullptr;
    QLabel* NamesLabel = nullptr;
};

}  // namespace travik
