// The dialog "Замена семантики" (TSemChangeFrm) as rules: the old and the new code chosen
// from the classifier's names, the captions that show them, and "Заменить", which gives
// every object of the old code the new one as one edit step. The window's dialog hands
// each choice and press on to it and shows its captions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace travik {

struct Classifier;
struct Workspace;
class EditorDialogs;
class EditorUi;

class SemChangeSession {
public:
    SemChangeSession(Workspace& ws, const Classifier& classifier, EditorDialogs& dialogs, EditorUi& ui);

    // The items of both boxes: the classifier's names in its order.
    const std::vector<std::string>& Names() const;
    // A choice in ComboBox1 (the old code) or ComboBox2 (the new one); -1: no item.
    void ComboBox1Click(int index);
    void ComboBox2Click(int index);
    // "Заменить".
    void Button1Click();

    const std::string& StaticText1() const { return caption1_; }
    const std::string& StaticText2() const { return caption2_; }
    std::int32_t OldCode() const { return old_; }
    std::int32_t NewCode() const { return new_; }

private:
    void Choose(int index, std::int32_t& code, std::string& caption);

    Workspace& ws_;
    const Classifier& classifier_;
    EditorDialogs& dialogs_;
    EditorUi& ui_;
    std::int32_t old_ = -1, new_ = -1;
    std::string caption1_ = "Старая:", caption2_ = "Новая:";
};

}  // namespace travik
