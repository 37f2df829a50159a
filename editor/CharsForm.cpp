// The characteristic dialog's rules, apart from its widgets.
#include "editor/CharsForm.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Codec.h"

namespace travik {

namespace {

constexpr int kFontNameLimit = 25;
constexpr int kMaxDialogFontSize = 30;

// These tables have static storage, so the spans CharsKindEdits returns stay valid after the call.
// Their order is the storage order: changing it would put the values of texts already stored into
// other boxes.
constexpr std::array<int, 1> kKind1{1};
constexpr std::array<int, 2> kKind2{2, 3};
constexpr std::array<int, 1> kKind3{4};
constexpr std::array<int, 2> kKind4{5, 6};
constexpr std::array<int, 5> kKind5{7, 8, 9, 10, 11};
// Right of the anchor Edit16 over Edit17, then leftward Edit15, the fraction Edit13 over
// Edit14, and Edit12 leftmost.
constexpr std::array<int, 6> kKind6{16, 17, 15, 13, 14, 12};

int DialogKind(const CharsDialogData& d) { return (d.Kind >= 1 && d.Kind <= 6) ? d.Kind : 1; }

// Every value gets its separator, the last one too: kind 2 with "12" and "5" gives "12;5;".
std::string JoinedText(const CharsDialogData& d) {
    std::string text;
    for (int e : CharsKindEdits(DialogKind(d))) text += d.Edit[e] + ";";
    return text;
}

}  // namespace

std::span<const int> CharsKindEdits(int kind) {
    switch (kind) {
        case 1:
            return kKind1;
        case 2:
            return kKind2;
        case 3:
            return kKind3;
        case 4:
            return kKind4;
        case 5:
            return kKind5;
        case 6:
            return kKind6;
        default:
            return {};
    }
}

// Nothing is checked here, so AskChars calls this only once CharsDialogProblem has returned
// nullopt.
void OkBtnClick(const CharsDialogData& d, TChars& c) {
    c.CharKind = static_cast<std::uint8_t>(DialogKind(d));
    c.CharText = JoinedText(d);
    c.Placement = d.Arbitrary ? 2 : 1;
}

CharsDialogData Pokaz(const TChars& c) {
    CharsDialogData d;
    d.Kind = (c.CharKind >= 1 && c.CharKind <= 6) ? c.CharKind : 1;
    // Starting with one empty value keeps back() valid and gives a text without ";" to the first
    // box.
    std::vector<std::string> values(1);
    for (char ch : c.CharText) {
        if (ch == ';')
            values.emplace_back();
        else
            values.back() += ch;
    }
    const std::span<const int> edits = CharsKindEdits(d.Kind);
    // The trailing ";" leaves an extra empty value: "12;5;" splits into three, and the two boxes
    // of kind 2 end the loop before the third. A shorter text leaves the remaining boxes as they
    // were constructed.
    for (std::size_t i = 0; i < edits.size() && i < values.size(); ++i)
        d.Edit[edits[i]] = values[i];
    d.Arbitrary = c.Placement == 2;
    return d;
}

std::optional<std::string> CharsDialogProblem(const CharsDialogData& d) {
    // This comes before joining, since afterwards a typed ";" looks like a separator. Boxes of
    // other kinds are not stored and so not checked.
    for (int e : CharsKindEdits(DialogKind(d)))
        if (d.Edit[e].find(';') != std::string::npos)
            return "Значение характеристики не может содержать \";\".";
    const std::string text = JoinedText(d);
    if (!fitsCp1251(text)) return "Текст содержит знаки, которые нельзя сохранить в файлах карты.";
    // Separators count towards the limit: the six of kind 6 leave 249 characters for its values.
    if (charCount(text) > kMaxCharText)
        return "Характеристика длиннее " + std::to_string(kMaxCharText) + " знаков.";
    return std::nullopt;
}

void ApplyDefaultFont(const Workspace& ws, TChars& c, Canvas* canvas) {
    const DefaultFont& f = ws.font;
    c.FontName = leftChars(f.DefaultFontName, kFontNameLimit);
    c.FontBold = f.DefaultFontBold;
    c.FontItalic = f.DefaultFontItalic;
    c.FontColor = f.DefaultFontColor;
    c.FontSize = f.DefaultFontSize;
    if (canvas) {
        // Taken from the record, so the canvas gets the shortened name.
        canvas->SetFontName(c.FontName);
        canvas->SetFontBold(c.FontBold);
        canvas->SetFontItalic(c.FontItalic);
        canvas->SetFontColor(c.FontColor);
        canvas->SetFontSize(c.FontSize);
    }
}

void TakeDialogFont(const FontDialogData& font, DefaultFont& out) {
    out.DefaultFontName = font.Name;
    const bool plainStyle = !font.Underline && !font.StrikeOut;
    out.DefaultFontBold = plainStyle && font.Bold;
    out.DefaultFontItalic = plainStyle && font.Italic;
    // Clamped before narrowing to eight bits: 300 becomes 30, where a bare cast would give 44.
    out.DefaultFontSize = static_cast<std::uint8_t>(std::clamp(font.Size, 1, kMaxDialogFontSize));
    out.DefaultFontColor = font.Color < 0 ? 0 : static_cast<TColor>(font.Color & 0x00FFFFFF);
}

}  // namespace travik
