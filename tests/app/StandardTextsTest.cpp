// The dialogs' own buttons, labels and tool tips speak Russian, as every other text of the
// program does: no "Cancel", "Close", "Width" or "Solid" left of the platform's words.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <functional>
#include <memory>
#include <set>

#include "WindowTestSupport.h"
#include "app/AcadForms.h"
#include "app/CharsForm.h"
#include "app/ClassifierForm.h"
#include "app/ColorForm.h"
#include "app/ImagePropFrm.h"
#include "app/JoinForm.h"
#include "app/OrnDlg.h"
#include "app/PrnEshelFrm.h"
#include "app/SemChangeFrm.h"
#include "app/SloiObjFrm.h"
#include "app/SloysForms.h"
#include "app/TrapForm.h"
#include "app/VvodNazDlg.h"
#include "editor/SemChange.h"
#include "symbology/Classifier.h"

namespace travik::test {
namespace {

// The words in Latin letters a dialog shows on its buttons, labels, group boxes and tool
// tips (the window's caption aside: captions stand as they were given).
std::set<std::string> LatinWords(const QWidget& dialog) {
    QStringList texts;
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        texts << w->toolTip();
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) texts << b->text();
        if (auto* l = qobject_cast<const QLabel*>(w)) texts << l->text();
        if (auto* g = qobject_cast<const QGroupBox*>(w)) texts << g->title();
    }
    std::set<std::string> words;
    static const QRegularExpression latin("[A-Za-z]{2,}");
    for (const QString& t : texts) {
        if (t.contains('/')) continue;  // a file's path, as the file is named
        auto it = latin.globalMatch(QString(t).remove('&'));
        while (it.hasNext()) words.insert(it.next().captured().toStdString());
    }
    return words;
}

TEST(StandardTexts, TheDialogsButtonsLabelsAndHintsAreRussian) {
    App();
    Scratch scratch;
    ScriptedWindowDialogs ui;
    auto window = MakeWindow(ui, scratch.ProgramDir());
    Workspace& ws = window->ws();
    const Classifier classifier = ClassifierFromLines(SmallClassifier5());
    SemChangeSession session(ws, classifier, ui, *window);
    DisplaySwitches display;
    Selection sel;
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> dialogs = {
        {"Слои", [] { return std::make_unique<TSloiObjFrm>(); }},
        {"Вывод по слоям",
         [&] { return std::make_unique<TViewSloysFrm>(scratch.ProgramDir(), display, ui, [] {}); }},
        {"Формирование слоев",
         [&] { return std::make_unique<TSloysForm>(scratch.ProgramDir(), classifier, ui); }},
        {"Замена семантики", [&] { return std::make_unique<TSemChangeFrm>(session); }},
        {"Слои DXF", [&] { return std::make_unique<TAcadSloiFrm>(scratch.ProgramDir(), classifier, ui); }},
        {"Экспорт в AutoCad", [&] { return std::make_unique<TACadForm>(ws, ui, DxfProgressPanel{}); }},
        {"Выбор масштаба", [] { return std::make_unique<TEchelForm>(1942); }},
        {"Объединить файлы", [] { return std::make_unique<TJoinForm>(QString()); }},
        {"Названия", [] { return std::make_unique<TVvodNaz>(); }},
        {"Image Properties", [] { return std::make_unique<TForm3>(640, 480); }},
        {"Цвет", [] { return std::make_unique<TColorForm>(StyleDialogData{}, ColorChooser{}); }},
        {"Характеристики", [] { return std::make_unique<TCharsForm>(); }},
        {"Геодезические координаты", [] { return std::make_unique<TOrnDlg>(); }},
        {"Результаты ориентирования", [] { return std::make_unique<TRezOrnDlg>(); }},
        {"Масштаб печати", [] { return std::make_unique<TPrnEshelFrm>(); }},
        {"Классификатор",
         [&] {
             return std::make_unique<TForm2>(sel, scratch.Path("sem5n.ris"), ui, TForm2::MainWindowHooks{});
         }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QWidget> dialog = make();
        std::set<std::string> words = LatinWords(*dialog);
        // "OK" is Russian usage too; the residual columns, the colour names of the DXF layer
        // files and the classifier editor's note are given so.
        for (const char* allowed : {"OK", "dx", "dy", "Mouse"}) words.erase(allowed);
        std::erase_if(words, [](const std::string& w) { return w.rfind("cl", 0) == 0; });
        EXPECT_EQ(words, std::set<std::string>{});
    }
}

}  // namespace
}  // namespace travik::test
