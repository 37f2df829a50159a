/*
 * Lets the operator pick map files from one folder, name the joined map and set a snapping
 * distance, and shows a small window of counts. ShowFolder fills the file list, Load puts an
 * earlier choice back on top of it, and Result reads the controls into a JoinDialogData. The
 * QtDialogs methods drive these windows: one runs the form and waits for an answer, another keeps
 * a disabled copy on screen while the join works.
 */
#include "app/JoinForm.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/QtDialogs.h"
#include "model/Join.h"

namespace travik {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TJoinForm::TJoinForm(const QString& folder, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Объединить файлы");
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // The folder can be typed: Enter in the box shows that folder's files (and only that;
    // the dialog's OK is for the files picked).
    FolderEdit = new QLineEdit(this);
    FolderEdit->setObjectName("FolderEdit");
    FolderEdit->setMinimumWidth(320);
    FolderEdit->installEventFilter(this);
    FolderButton = new QPushButton("Папка...", this);
    // Keeps this button from taking over as the default one when it gets the focus, a role meant
    // for OK.
    FolderButton->setAutoDefault(false);
    connect(FolderButton, &QPushButton::clicked, this, [this] {
        const QString dir = ChooseFolder(this, FolderEdit->text());
        // A cancelled chooser returns an empty string; the list and its picks then stay as they
        // were.
        if (!dir.isEmpty()) ShowFolder(dir);
    });
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName("FileListBox1");
    FileListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FileListBox1->setMinimumHeight(240);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    SnapEdit = new QDoubleSpinBox(this);
    SnapEdit->setObjectName("SnapEdit");
    SnapEdit->setRange(0, 100);
    SnapEdit->setDecimals(2);
    SnapEdit->setSingleStep(0.1);
    // Qt shows this text in place of the minimum, so a value of 0 reads as "нет".
    SnapEdit->setSpecialValueText("нет");
    OkButton = new QPushButton("OK", this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton("Отмена", this);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(FolderEdit);
    folderRow->addWidget(FolderButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(FileListBox1);
    layout->addWidget(new QLabel("Имя общего файла", this));
    layout->addWidget(Edit1);
    layout->addWidget(new QLabel("Сводить концы линий у общей рамки, м", this));
    layout->addWidget(SnapEdit);
    layout->addLayout(buttons);
    // Comes last because it writes to FolderEdit and FileListBox1, which must exist by now.
    ShowFolder(folder);
}

QString TJoinForm::ChooseFolder(QWidget* parent, const QString& start) {
    QFileDialog dialog(parent, "Папка карт", start);
    // The name box looked up below is a child widget of Qt's own dialog; a native one has none to
    // find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The name box's completion list is a pop-up that takes the next click to close itself:
    // a folder typed there would need "Выбрать" twice. Without it the first one chooses.
    if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) name->setCompleter(nullptr);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

bool TJoinForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FolderEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ShowFolder(QDir::fromNativeSeparators(FolderEdit->text().trimmed()));
            // Stops the key here: passed on, it would reach the dialog, which answers Enter by
            // pressing its default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Refilling the list drops the current picks, so anything to be selected must be selected after
// this call. A folder that does not exist leaves the list empty.
void TJoinForm::ShowFolder(const QString& folder) {
    FolderEdit->setText(QDir::toNativeSeparators(folder));
    FileListBox1->clear();
    // Name filters ignore case unless QDir::CaseSensitive is given, so "A.ORM" is listed too.
    const QStringList files =
        QDir(folder).entryList({"*.orm"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    FileListBox1->addItems(files);
}

// Files are matched by bare name within the first file's folder: "/maps/a.orm" and "/maps/b.orm"
// list "/maps" and select both rows. A name no longer there is passed over, and with no files the
// folder already listed stays.
void TJoinForm::Load(const JoinDialogData& data) {
    if (!data.Files.empty()) {
        ShowFolder(QFileInfo(Q(data.Files.front())).absolutePath());
        for (const std::string& file : data.Files) {
            const QString name = QFileInfo(Q(file)).fileName();
            for (QListWidgetItem* item : FileListBox1->findItems(name, Qt::MatchExactly))
                item->setSelected(true);
        }
    }
    Edit1->setText(Q(data.Name));
    // The box rounds to its two decimals and holds the value within 0 to 100, so 0.126 becomes
    // 0.13.
    SnapEdit->setValue(data.Snap);
}

JoinDialogData TJoinForm::Result() const {
    JoinDialogData d;
    const QString folder = QDir::fromNativeSeparators(FolderEdit->text());
    // Walking the rows from the top gives list order, whatever order they were clicked in. The
    // walk ends once kMaxJoinedMaps files are taken.
    for (int i = 0; i < FileListBox1->count() && d.Files.size() < kMaxJoinedMaps; ++i)
        if (FileListBox1->item(i)->isSelected())
            d.Files.push_back(QDir(folder).filePath(FileListBox1->item(i)->text()).toStdString());
    d.Name = Edit1->text().toStdString();
    d.Snap = SnapEdit->value();
    return d;
}

TInfoFileFrm::TInfoFileFrm(int objects, int names, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Информация о файле");
    setWindowFlag(Qt::Tool);
    ObjectsLabel = new QLabel(QString("Количество объектов: %1").arg(objects), this);
    NamesLabel = new QLabel(QString("Количество названий: %1").arg(names), this);
    auto* ok = new QPushButton("OK", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ObjectsLabel);
    layout->addWidget(NamesLabel);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    setMinimumWidth(260);
}

// `data` goes in as the form's starting state and is replaced only on OK; after a cancel it is
// unchanged.
bool QtDialogs::AskJoinMaps(JoinDialogData& data) {
    TJoinForm dialog(StartFolder(), parent_);
    dialog.Load(data);
    if (dialog.exec() != QDialog::Accepted) return false;
    data = dialog.Result();
    return true;
}

void QtDialogs::ShowJoinRunning(const JoinDialogData& data, bool running) {
    // Any form from an earlier call goes first, so a call with `running` false only closes it, and
    // repeated calls never stack two.
    joinRunning_.reset();
    if (!running) return;
    auto dialog = std::make_unique<TJoinForm>(StartFolder(), parent_);
    dialog->Load(data);
    dialog->setWindowTitle("Ждите. Создается общий файл.");
    dialog->setEnabled(false);
    // Shown without exec, so that control returns to the caller, which still has the join to do.
    dialog->show();
    // Drawn now: the join that follows does not return to the event loop until it ends.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The member keeps the form alive after this method returns; a local one would vanish at once.
    joinRunning_ = std::move(dialog);
}

void QtDialogs::ShowFileInfo(int objects, int names) {
    TInfoFileFrm frm(objects, names, parent_);
    frm.exec();
}

}  // namespace travik
