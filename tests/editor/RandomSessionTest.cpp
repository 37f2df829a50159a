// Randomized editing sessions: every command, press, move and key the operator can give, in
// random order, over a small map, with a window that answers every question and dialog at
// random (Cancel, empty, numbers, garbage, text cp1251 cannot hold). After every step the
// map and the editor's state must still hold together. The sessions are seeded, so a
// failure names the seed and step that reproduce it. The faults they found follow, each
// reduced to the few steps that showed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "editor/Editor.h"
#include "editor/EditorUi.h"
#include "model/ObjectIndex.h"
#include "model/View.h"
#include "model/Workspace.h"
#include "platform/RecordingCanvas.h"
#include "tests/editor/ScenarioUi.h"
#include "tests/editor/StepFingerprint.h"
#include "tests/model/FindAgreement.h"

namespace travik::test {
namespace {

// A small deterministic generator (splitmix64), the same on every library.
class Rng {
public:
    // The seed goes through the mixer first: neighbouring seeds must not give sequences
    // that are one another shifted by a step.
    explicit Rng(std::uint64_t seed) : state_(Mix(seed ^ 0x5DEECE66Dull)) {}
    std::uint64_t Next() { return Mix(state_ += 0x9E3779B97F4A7C15ull); }
    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(Below(static_cast<int>(v.size())))];
    }

private:
    std::uint64_t state_;
};

// What an operator might type into any box.
std::string RandomText(Rng& r) {
    static const std::vector<std::string> texts = {
        "",       "0",     "12",      "-3.5",     "1e3",     "  7 ",  "12,5",       "abc",
        "Река",   "1e400", "nan",     "-0",       "255",     "300",   "2130",       "99999999999",
        "日本語", "€",     "Ω",       "1.5.2",    ";",       "-",     ".",          "4000000",
        "6500000", "54",   "30",      "15.25",    "-1",      "  ",    "100",        "0.001"};
    if (r.Chance(3)) return std::string(static_cast<size_t>(r.Between(250, 400)), 'x');
    return r.Pick(texts);
}

// The window: every answer comes from the session's generator. Buttons that stay down keep
// their state here, as the tool bar keeps it.
class RandomUi : public EditorUi, public EditorDialogs {
public:
    explicit RandomUi(Rng& r) : rng(r) {}
    Rng& rng;
    std::map<UiButton, bool> down;
    int asked = 0;  // questions of the step in hand
    std::vector<std::string> messages;

    // Some boxes are asked again until they get a value (the elevation of a new elevation
    // point or contour), so an operator who never gives in would loop: after many
    // questions in one step input boxes get "1" and every other question is cancelled.
    bool GiveUp() { return ++asked > 60; }

    // Everything the editor tells or asks the window, with what it was answered, while a
    // fingerprint of the session is written; null otherwise.
    std::ostream* journal = nullptr;
    template <class... T>
    void Note(const T&... parts) {
        if (!journal) return;
        ((*journal << parts << ' '), ...);
        *journal << '\n';
    }
    template <class T>
    T Answer(const char* what, T answer) {
        Note(what, "->", answer);
        return answer;
    }

    void ShowMessage(const std::string& t) override {
        Note("message", t);
        Keep(t);
    }
    void ShowInformation(const std::string& t) override {
        Note("information", t);
        Keep(t);
    }
    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& def) override {
        Note("input", caption, prompt, def);
        std::optional<std::string> answer;
        if (GiveUp())
            answer = "1";
        else if (rng.Chance(20))
            answer = std::nullopt;
        else if (rng.Chance(10))
            answer = def;
        else
            answer = RandomText(rng);
        Note("input ->", answer ? "'" + *answer + "'" : std::string("cancel"));
        return answer;
    }
    void SetStatus1(int p, const std::string& t) override { Note("status1", p, t); }
    void SetStatus2(int p, const std::string& t) override { Note("status2", p, t); }
    void SetStatusTip1(int p, const std::string& t) override { Note("tip1", p, t); }
    std::string StatusText1(int) const override { return {}; }
    std::string StatusText2(int) const override { return {}; }
    void SetButtonDown(UiButton b, bool d) override {
        Note("button", static_cast<int>(b), d);
        down[b] = d;
    }
    bool IsButtonDown(UiButton b) const override {
        auto it = down.find(b);
        return it != down.end() && it->second;
    }
    void SetButtonEnabled(UiButton b, bool e) override { Note("enabled", static_cast<int>(b), e); }
    // The 25 commands on a found object are greyed out until the editor offers them.
    bool objectCommands = false;
    void EnableObjectCommands(bool e) override {
        Note("object commands", e);
        objectCommands = e;
    }
    void EnableNodeCommands() override { Note("node commands"); }
    void SetCursor(UiCursor c) override { Note("cursor", static_cast<int>(c)); }
    void Repaint() override { Note("repaint"); }
    void Redraw() override { Note("redraw"); }
    void MapChanged() override { Note("map changed"); }
    void NamesChanged() override { Note("names changed"); }
    void NodesChanged() override { Note("nodes changed"); }
    void NamesSaved() override { Note("names saved"); }
    void NodesSaved() override { Note("nodes saved"); }
    void ShowSnapMarker(const SnapTarget& t) override {
        Note("snap marker", static_cast<int>(t.Kind), t.Pixel.x, t.Pixel.y);
    }
    ObjectTypeAnswer AskObjectType() override {
        return ObjectTypeAnswer{Answer("object type", rng.Chance(50))};
    }
    bool AskName(NameDialogData& d) override {
        Note("name", d.OldName, d.NewName, d.NameLayer);
        d.NameLayer = rng.Between(-1, 7);
        if (GiveUp() || rng.Chance(25)) return Answer("name ->", false);
        if (rng.Chance(70)) d.OldName = RandomText(rng);
        if (rng.Chance(50)) d.NewName = RandomText(rng);
        Note("name ->", d.OldName, d.NewName, d.NameLayer);
        return true;
    }
    bool EditChars(CharsDialogData& d) override {
        NoteChars("chars", d);
        if (GiveUp() || rng.Chance(25)) return Answer("chars ->", false);
        d.Kind = rng.Between(1, 6);
        for (int i = 1; i <= 17; ++i)
            if (rng.Chance(60)) d.Edit[static_cast<size_t>(i)] = RandomText(rng);
        d.Arbitrary = rng.Chance(50);
        NoteChars("chars ->", d);
        return true;
    }
    bool ChooseFont(FontDialogData& f) override {
        Note("font", f.Name, f.Size, f.Bold, f.Italic, f.Underline, f.StrikeOut, f.Color);
        if (GiveUp() || rng.Chance(30)) return Answer("font ->", false);
        static const std::vector<std::string> names = {"Arial", "", "Times New Roman",
                                                       "Шрифт", std::string(40, 'F')};
        f.Name = rng.Pick(names);
        f.Size = rng.Chance(90) ? rng.Between(1, 72) : rng.Between(73, 400);
        f.Bold = rng.Chance(50);
        f.Italic = rng.Chance(50);
        f.Color = rng.Chance(90) ? static_cast<std::int64_t>(rng.Next() & 0xFFFFFF) : -5;
        Note("font ->", f.Name, f.Size, f.Bold, f.Italic, f.Color);
        return true;
    }
    bool AskControlPoint(OrnDialogData& d) override {
        NoteEdits("control point", d.Edit);
        d.TypedKind = rng.Between(0, 2);
        for (int i = 1; i <= 8; ++i)
            if (rng.Chance(60)) d.Edit[static_cast<size_t>(i)] = RandomText(rng);
        const bool ok = !GiveUp() && rng.Chance(75);
        NoteEdits("control point ->", d.Edit);
        return Answer("control point ok", ok);
    }
    bool AskSheet(SheetChoice& s) override {
        Note("sheet", s.System, s.Scale, s.Nomenclature);
        return false;
    }
    void ShowOrientationResults(OrnResultsData& d) override {
        d.AcceptFirst = Answer("orientation results", rng.Chance(50));
    }
    void ShowResidualList(const std::vector<std::string>& lines) override {
        for (const std::string& l : lines) Note("residual", l);
    }
    void ShowSemChange(SemChangeSession&) override { Note("semantics change"); }
    void ZoomToRectangle(TGn, TGn) override {}
    void MoveImageBy(int, int) override {}
    void ScrollBy(int, int) override {}
    int ClientWidth() const override { return 800; }
    int ClientHeight() const override { return 600; }

private:
    template <size_t N>
    void NoteEdits(const char* what, const std::array<std::string, N>& edits) {
        if (!journal) return;
        *journal << what;
        for (const std::string& e : edits) *journal << " '" << e << "'";
        *journal << '\n';
    }
    void NoteChars(const char* what, const CharsDialogData& d) {
        Note(what, d.Kind, d.Arbitrary);
        NoteEdits(what, d.Edit);
    }
    void Keep(const std::string& t) {
        if (messages.size() < 4) messages.push_back(t);
    }
};

std::unique_ptr<TObj> Make(int number, std::uint8_t kind, int code, std::vector<TXY> v) {
    auto o = std::make_unique<TObj>();
    o->Number = number;
    o->Kind = kind;
    o->SemCode = code;
    o->Layer = 3;
    o->PenColor = 0x00123456;
    o->PenWidth = 1;
    o->Vertices = std::move(v);
    return o;
}

TChars Chars(double x, double y, const std::string& text) {
    TChars c;
    c.CharKind = 1;
    c.CharText = text;
    c.Placement = 1;
    c.X1 = x;
    c.Y1 = y;
    c.X2 = x - 20;
    c.Y2 = y + 30;
    c.FontName = "Arial";
    c.FontSize = 8;
    return c;
}

// The session: a 400 x 400 metre sheet at one pixel a metre (pixel (x, y) is X = 400 - y,
// Y = x) with lines tied to nodes, areas, a composite area, points with characteristics and
// elevations, a contour, a circle, and two names.
class Session {
public:
    Session(std::uint64_t seed, const std::filesystem::path& dir)
        : rng(seed), ui(rng), editor(ws, ui, ui), dir_(dir), presses_(seed ^ 0xF1ADull) {
        ws.view.XMin = 0;
        ws.view.XMax = 400;
        ws.view.YMin = 0;
        ws.view.YMax = 400;
        ws.view.ViewScale = 1;
        ws.ScaleRange = 5;
        ws.map.MapFileName = (dir / "sheet.bim").string();
        editor.SetCanvas(&canvas);

        auto& list = ws.map.ObjectList;
        auto line = Make(0, KindLine, 3101, {{350, 50}, {330, 100}, {340, 150}, {300, 200}, {310, 250}});
        line->StartNode = 0;
        line->EndNode = 1;
        line->Chars.push_back(Chars(330, 110, "12;"));
        list.push_back(std::move(line));
        auto line2 = Make(1, KindLine, 3101, {{310, 250}, {250, 260}, {200, 240}});
        line2->StartNode = 1;
        line2->EndNode = 2;
        list.push_back(std::move(line2));
        auto area = Make(2, KindArea, 7101, {{150, 50}, {150, 150}, {60, 150}, {60, 50}, {150, 50}});
        area->BrushStyle = 1;
        area->Chars.push_back(Chars(100, 100, "сосна;18;"));
        area->Chars.push_back(Chars(90, 80, "Лес;"));
        list.push_back(std::move(area));
        auto comp = Make(3, KindComposite, 7101,
                         {{140, 250}, {140, 350}, {40, 350}, {40, 250}, {140, 250}});
        comp->BrushStyle = 1;
        list.push_back(std::move(comp));
        auto picket = Make(4, KindPoint, 12, {{200, 100}});
        picket->Elevation = 123.4;
        picket->Text = "123.4";
        picket->Chars.push_back(Chars(200, 100, "5;"));
        list.push_back(std::move(picket));
        auto picket2 = Make(5, KindPoint, 12, {{220, 130}});
        picket2->Elevation = 120;
        list.push_back(std::move(picket2));
        auto contour = Make(6, KindLine, 2131, {{380, 300}, {350, 330}, {320, 320}, {300, 380}});
        contour->Elevation = 125;
        list.push_back(std::move(contour));
        auto circle = Make(7, KindLine, 3101, {{250, 330}, {250, 350}});
        circle->Figure = FigureCircle;
        list.push_back(std::move(circle));
        auto point = Make(8, KindPoint, 4101, {{270, 60}});
        list.push_back(std::move(point));
        ws.map.ObjectCounter = 8;
        for (const auto& o : list) initialNumbers_.insert(o->Number);
        seenNumbers_ = initialNumbers_;

        const TXY nodes[] = {{350, 50}, {310, 250}, {200, 240}};
        for (int i = 0; i < 3; ++i) {
            auto u = std::make_unique<TUzel>();
            u->Number = i;
            u->X = nodes[i].X;
            u->Y = nodes[i].Y;
            ws.map.NodeList.push_back(std::move(u));
        }
        ws.map.NodeCount = 3;

        auto name = std::make_unique<TNazv>();
        name->OldName = "Старица";
        name->Points = {{280, 150}, {280, 200}, {270, 250}};
        name->FontName = "Arial";
        name->FontSize = 10;
        ws.map.NameList.push_back(std::move(name));
        auto name2 = std::make_unique<TNazv>();
        name2->OldName = "Луг";
        name2->NewName = "Поле";
        name2->Points = {{30, 200}, {30, 260}};
        name2->FontName = "Arial";
        name2->FontSize = 8;
        ws.map.NameList.push_back(std::move(name2));

        ws.sel.CurrentSemCode = 3101;
        ws.sel.CurrentLayer = 3;
        ws.sel.CurrentPenColor = 0x00123456;
        ws.sel.CurrentPenWidth = 1;
        BuildObjectIndex(ws.map);  // as opening the map builds it
    }

    // The pixels worth pressing: vertices, nodes, name points, characteristic anchors.
    std::vector<TGn> Targets() const {
        std::vector<TGn> t;
        for (const auto& o : ws.map.ObjectList) {
            for (const TXY& v : o->Vertices) t.push_back(WorldToScreen(ws, v));
            for (const TChars& c : o->Chars) t.push_back(WorldToScreen(ws.view, c.X1, c.Y1));
        }
        for (const auto& u : ws.map.NodeList) t.push_back(WorldToScreen(ws.view, u->X, u->Y));
        for (const auto& n : ws.map.NameList)
            for (const TXY& p : n->Points) t.push_back(WorldToScreen(ws, p));
        for (const TGn& p : ws.map.PointList) t.push_back(p);
        return t;
    }

    TGn RandomPixel() {
        if (rng.Chance(70)) {
            const std::vector<TGn> t = Targets();
            if (!t.empty()) {
                TGn p = rng.Pick(t);
                // Beside the target; a target far off the picture, its pixel at the end of
                // the int range, stays where it is rather than overflow.
                if (rng.Chance(40)) {
                    const auto beside = [this](int v) {
                        const int d = rng.Between(-2, 2);
                        const bool over = (d > 0 && v > INT32_MAX - d) || (d < 0 && v < INT32_MIN - d);
                        return over ? v : v + d;
                    };
                    p.x = beside(p.x);
                    p.y = beside(p.y);
                }
                return p;
            }
        }
        if (rng.Chance(5)) return {rng.Between(-50, 1000), rng.Between(-50, 1000)};
        return {rng.Between(0, 400), rng.Between(0, 400)};
    }

    MouseButton RandomButton() {
        const int b = rng.Below(10);
        return b < 6 ? MouseButton::Left : b < 9 ? MouseButton::Right : MouseButton::Middle;
    }

    std::string ScratchPath(const char* name) { return (dir_ / name).string(); }

    // The commands of the menus and the tool bar, and what the window itself does with
    // its latching buttons and the semantics box.
    std::vector<std::pair<const char*, std::function<void()>>> Commands() {
        Editor& e = editor;
        return {
            {"LineButtonClick", [&e] { e.Creation().LineButtonClick(); }},
            {"AreaButtonClick", [&e] { e.Creation().AreaButtonClick(); }},
            {"PointButtonClick", [&e] { e.Creation().PointButtonClick(); }},
            {"RectMenuClick", [&e] { e.Creation().RectMenuClick(); }},
            {"CircleMenuClick", [&e] { e.Creation().CircleMenuClick(); }},
            {"ArcMenuClick", [&e] { e.Creation().ArcMenuClick(); }},
            {"OtmenaCreaClick", [&e] { e.Creation().OtmenaCreaClick(); }},
            {"SostObjMenuClick", [&e] { e.Pickets().SostObjMenuClick(); }},
            {"DelLastPiketClick", [&e] { e.Creation().DelLastPiketClick(); }},
            {"PiketButtonClick", [&e] { e.Pickets().PiketButtonClick(); }},
            {"GranLineButtonClick", [&e] { e.BoundaryLine().GranLineButtonClick(); }},
            {"NachUzelButtonClick", [this] { Toggle(UiButton::NachUzelButton); editor.Creation().NachUzelButtonClick(); }},
            {"EndUzelButtonClick", [this] { Toggle(UiButton::EndUzelButton); editor.Creation().EndUzelButtonClick(); }},
            {"PiketButton1", [this] { Toggle(UiButton::PiketButton1); }},
            {"FindButtonClick", [&e] { e.Find().FindButtonClick(); }},
            {"ShowObjectInfo", [&e] { e.ShowObjectInfo(); }},
            {"CreaUzlsClick", [&e] { e.Nodes().CreaUzlsClick(); }},
            {"ShowUzlsClick", [this] { editor.Nodes().ShowUzlsClick(rng.Between(1, 3)); }},
            {"SaveUzlsClick", [&e] { e.Nodes().SaveUzlsClick(); }},
            {"SaveUzlsAsClick", [this] { editor.Nodes().SaveUzlsAsClick(rng.Chance(20) ? "" : ScratchPath("other.uzl")); }},
            {"ChangeUzlClick", [&e] { e.Nodes().ChangeUzlClick(); }},
            {"LoadUzls1Click", [this] { editor.Nodes().LoadUzls1Click(rng.Chance(50) ? ScratchPath("sheet.uzl") : ScratchPath("other.uzl")); }},
            {"OtmenaUzlMenuClick", [&e] { e.Nodes().OtmenaUzlMenuClick(); }},
            {"VosstanUzelsClick", [&e] { e.Nodes().VosstanUzelsClick(); }},
            {"NazvaniaClick", [&e] { e.Names().NazvaniaClick(); }},
            {"CreaNazvClick", [&e] { e.Names().CreaNazvClick(); }},
            {"VyvNazvClick", [this] { editor.Names().VyvNazvClick(rng.Chance(50)); }},
            {"MoveNazvClick", [&e] { e.Names().MoveNazvClick(); }},
            {"DelNazvClick", [&e] { e.Names().DelNazvClick(); }},
            {"KorrNazvClick", [&e] { e.Names().KorrNazvClick(); }},
            {"DisplDeletClick", [this] { editor.Names().DisplDeletClick(rng.Chance(50)); }},
            {"SaveNazClick", [&e] { e.Names().SaveNazClick(); }},
            {"CancelNazClick", [&e] { e.Names().CancelNazClick(); }},
            {"CreaCharsMenuClick", [&e] { e.Chars().CreaCharsMenuClick(); }},
            {"DeleteCharsMenuClick", [&e] { e.Chars().DeleteCharsMenuClick(); }},
            {"CharsChangeMenuClick", [&e] { e.Chars().CharsChangeMenuClick(); }},
            {"ChangeFontCharsClick", [&e] { e.Chars().ChangeFontCharsClick(); }},
            {"OtmenaCharsClick", [&e] { e.Chars().OtmenaCharsClick(); }},
            {"ShowCharMenuClick", [this] { editor.Chars().ShowCharMenuClick(rng.Chance(50)); }},
            {"FontButtonClick", [&e] { e.Chars().FontButtonClick(); }},
            {"GeocordButtonClick", [&e] { e.Measuring().GeocordButtonClick(); }},
            {"PrecisionClick", [&e] { e.Measuring().PrecisionClick(); }},
            {"OrnPointsCreaClick", [&e] { e.ControlPoints().OrnPointsCreaClick(); }},
            {"OrnExecuteClick", [&e] { e.ControlPoints().OrnExecuteClick(); }},
            {"OrnPresizMenuClick", [&e] { e.ControlPoints().OrnPresizMenuClick(); }},
            {"OrnSaveClick", [&e] { e.ControlPoints().OrnSaveClick(); }},
            {"OrnWorldFileClick", [this] { editor.ControlPoints().OrnWorldFileClick(rng.Chance(20) ? "" : ScratchPath("sheet.bmp")); }},
            {"DeleteButtonClick", [&e] { e.DeleteButtonClick(); }},
            {"ChangeButtonClick", [&e] { e.Move().ChangeButtonClick(); }},
            {"ParallelMenuClick", [&e] { e.Move().ParallelMenuClick(); }},
            {"DelPointButtonClick", [&e] { e.Vertex().DelPointButtonClick(); }},
            {"MovPoinButtonClick", [&e] { e.Vertex().MovPoinButtonClick(); }},
            {"UdlineClick", [&e] { e.Fragment().UdlineClick(); }},
            {"IsertFagmBittonClick", [&e] { e.Fragment().IsertFagmBittonClick(); }},
            {"ChangDirectionClick", [&e] { e.ChangDirectionClick(); }},
            {"ChangeSemClick", [&e] { e.ChangeSemClick(); }},
            {"SloiChangeMenuClick", [&e] { e.SloiChangeMenuClick(); }},
            {"zmknutClick", [&e] { e.zmknutClick(); }},
            {"RazmkMenuClick", [&e] { e.RazmkMenuClick(); }},
            {"JointUzelMenuClick", [&e] { e.TieEnd().JointUzelMenuClick(); }},
            {"TurnObjClick", [&e] { e.Turn().TurnObjClick(); }},
            {"DivideButtonClick", [&e] { e.Fragment().DivideButtonClick(); }},
            {"SuitButtonClick", [&e] { e.Find().SuitButtonClick(); }},
            {"BringToFirstClick", [&e] { e.BringToFirstClick(); }},
            {"SendToLastClick", [&e] { e.SendToLastClick(); }},
            {"PiketShowMenuClick", [&e] { e.PiketShowMenuClick(); }},
            {"DivPiketsMenuClick", [&e] { e.DivPiketsMenuClick(); }},
            {"ChangeOtmGorClick", [&e] { e.ChangeOtmGorClick(); }},
            {"LargeButtonClick", [&e] { e.LargeButtonClick(); }},
            {"OtmenaRedkClick", [&e] { e.OtmenaRedkClick(); }},
            {"ResetModes", [&e] { e.ResetModes(); }},
            {"KfUvClick", [this] { KfUvClick(); }},
            {"MoveRastrButton",
             [this] {
                 bool& drag = EditorTestAccess::Modes(editor).ImageDragMode;
                 drag = !drag;
             }},
            {"SemanticsBox", [this] { ChooseSemantics(); }},
            {"OtborObjClick", [&e] { e.Compose().OtborObjClick(); }},
            {"Add1Click", [&e] { e.Compose().Add1Click(); }},
            {"tip2Click", [&e] { e.Compose().tip2Click(); }},
            {"tip3Click", [&e] { e.Compose().tip3Click(); }},
            {"FormirClick", [&e] { e.Compose().FormirClick(); }},
            {"SaveNewObj1Click", [&e] { e.Compose().SaveNewObj1Click(); }},
            {"DeleteOldObjClick", [&e] { e.Compose().DeleteOldObjClick(); }},
            {"CancelNewObjClick", [&e] { e.Compose().CancelNewObjClick(); }},
            {"BringtofrontClick", [&e] { e.BringtofrontClick(); }},
            {"SendToBackClick", [&e] { e.SendToBackClick(); }},
            {"GrupToFrontMenuClick", [&e] { e.GrupToFrontMenuClick(); }},
            {"GrupToBackMenuClick", [&e] { e.GrupToBackMenuClick(); }},
        };
    }

    static bool IsObjectCommand(const std::string& name) {
        static const std::set<std::string> names = {
            "DeleteButtonClick",    "ChangeButtonClick",   "ChangeSemClick",
            "MovPoinButtonClick",   "DelPointButtonClick", "UdlineClick",
            "IsertFagmBittonClick", "ChangDirectionClick", "SloiChangeMenuClick",
            "zmknutClick",          "RazmkMenuClick",      "TurnObjClick",
            "DivideButtonClick",    "SuitButtonClick",     "LargeButtonClick",
            "BringToFirstClick",    "SendToLastClick",     "PiketShowMenuClick",
            "DivPiketsMenuClick",   "ParallelMenuClick",   "JointUzelMenuClick",
            "ChangeOtmGorClick",    "CreaCharsMenuClick",  "DeleteCharsMenuClick",
            "CharsChangeMenuClick"};
        return names.count(name) != 0;
    }

    void KfUvClick() { editor.Zoom().KfUvClick(); }

    void Toggle(UiButton b) { ui.down[b] = !ui.IsButtonDown(b); }

    void ChooseSemantics() {
        static const std::vector<int> codes = {3101, 7101, 12, 50, 2130, 2134, 4101, 100, -1};
        ws.sel.CurrentSemCode = rng.Pick(codes);
        ws.sel.CurrentLayer = rng.Chance(90) ? rng.Between(0, 8) : -1;
        ws.sel.CurrentPenColor = static_cast<TColor>(rng.Next() & 0xFFFFFF);
        ws.sel.CurrentPenWidth = rng.Between(1, 4);
        ws.sel.CurrentPenStyle = static_cast<std::uint8_t>(rng.Between(0, 5));
        ws.sel.CurrentBrushStyle = static_cast<std::uint8_t>(rng.Between(0, 7));
    }

    // One step of the operator; returns what it was, for the report.
    std::string Step() {
        ui.asked = 0;
        creating_ = editor.Modes().CreateMode || editor.Modes().StartAtNode;
        const bool dividing = editor.Modes().DivideMode;
        const int what = rng.Below(100);
        std::ostringstream s;
        if (what < 14) {
            auto commands = Commands();
            // The find tool starts most editing, so the operator takes it often.
            size_t k = static_cast<size_t>(rng.Below(static_cast<int>(commands.size())));
            if (rng.Chance(25)) k = 14;
            auto& c = commands[k];
            s << c.first;
            if (!ui.objectCommands && IsObjectCommand(c.first))
                s << " (greyed out)";
            else
                c.second();
        } else if (what < 68) {
            const TGn p = RandomPixel();
            const MouseButton b = RandomButton();
            s << "press " << (b == MouseButton::Left ? "L" : b == MouseButton::Right ? "R" : "M")
              << " " << p.x << "," << p.y;
            if (rng.Chance(80)) editor.ImageMouseMove(p.x, p.y);
            editor.ImageMouseDown(b, p.x, p.y);
            if (rng.Chance(50)) editor.ImageMouseUp(b, p.x, p.y);
        } else if (what < 95) {
            const TGn p = RandomPixel();
            s << "move " << p.x << "," << p.y;
            editor.ImageMouseMove(p.x, p.y);
        } else {
            static const std::vector<EditKey> keys = {
                EditKey::PageUp, EditKey::PageDown, EditKey::Home,   EditKey::End,
                EditKey::Left,   EditKey::Right,    EditKey::Up,     EditKey::Down,
                EditKey::Escape, EditKey::Escape,   EditKey::Escape, EditKey::Other};
            const EditKey k = rng.Pick(keys);
            s << "key " << static_cast<int>(k);
            editor.FormKeyDown(k);
        }
        divided_ = dividing && !editor.Modes().DivideMode;
        return s.str();
    }

    // What must hold after every step; empty when all does.
    std::string Broken() {
        const MapState& m = ws.map;
        std::set<const TObj*> objects;
        std::set<std::int32_t> numbers;
        std::set<const TChars*> chars;
        for (const auto& o : m.ObjectList) {
            if (!o) return "a null object in ObjectList";
            objects.insert(o.get());
            if (o->Vertices.empty()) return "object " + std::to_string(o->Number) + " has no vertices";
            if (o->Kind != KindPoint && o->Kind != KindLine && o->Kind != KindArea &&
                o->Kind != KindComposite)
                return "object " + std::to_string(o->Number) + " of kind " + std::to_string(o->Kind);
            if (o->Chars.size() > 255) return "more than 255 characteristics";
            if (!numbers.insert(o->Number).second)
                return "two objects numbered " + std::to_string(o->Number);
            if (!initialNumbers_.count(o->Number) && o->Number > m.ObjectCounter)
                return "object " + std::to_string(o->Number) + " above the counter";
            // An area digitized is closed; one made by dividing or edited since need not be.
            // A press that adds a vertex also reaches the divide, so a part of an area divided
            // while digitizing is new on a step that began with creation armed.
            if (seenNumbers_.insert(o->Number).second && creating_ && !divided_ &&
                o->Kind == KindArea &&
                o->Vertices.front() != o->Vertices.back())
                return "new area " + std::to_string(o->Number) + " is not closed";
            for (const TChars& c : o->Chars) chars.insert(&c);
        }
        if (m.CurrentObject && !objects.count(m.CurrentObject)) return "CurrentObject dangles";
        if (m.CurrentChars && !chars.count(m.CurrentChars) &&
            m.CurrentChars != editor.Chars().NewChars())
            return "CurrentChars dangles";
        if (m.CurrentName && m.CurrentName != editor.Names().NewName() &&
            std::none_of(m.NameList.begin(), m.NameList.end(),
                         [&](const auto& n) { return n.get() == m.CurrentName; }))
            return "CurrentName dangles";
        if (m.CurrentNode && std::none_of(m.NodeList.begin(), m.NodeList.end(), [&](const auto& n) {
                return n.get() == m.CurrentNode;
            }))
            return "CurrentNode dangles";
        for (const TObj* g : m.GroupList)
            if (!objects.count(g)) return "GroupList holds an object not in the list";
        if (m.NodeCount != static_cast<std::int32_t>(m.NodeList.size()))
            return "NodeCount " + std::to_string(m.NodeCount) + " with " +
                   std::to_string(m.NodeList.size()) + " nodes";
        for (const auto& n : m.NameList)
            if (!n || n->Points.empty()) return "a name without points";

        // The indexes the next press or move would use.
        const ClickState& c = editor.Click();
        const EditModes& md = editor.Modes();
        const int n = editor.Presses().Value();
        if (n < 0) return "negative press count";
        // Creation realigns its two buffers at the next vertex; the finishing press reads
        // as many points of both.
        if (md.CreateMode && (n > static_cast<int>(c.ClickPixels.size()) ||
                              n > static_cast<int>(c.ClickWorld.size())))
            return "press count beyond the digitized points";
        // The fragment and turn operations test their picked indexes against the object
        // when they apply them, so a stale pick is refused there; the vertex move is checked.
        if (md.VertexMoveMode && editor.State() == VertexPicked &&
            (c.PickIndex < 0 || !m.CurrentObject ||
             c.PickIndex >= m.CurrentObject->VertexCount()))
            return "picked vertex outside the object";
        if (ui.objectCommands && m.CurrentObject && !m.PointList.empty() &&
            m.PointList.size() != m.CurrentObject->Vertices.size())
            return "PointList of " + std::to_string(m.PointList.size()) + " for an object of " +
                   std::to_string(m.CurrentObject->Vertices.size()) + " vertices";

        // The find through the map's index finds what the walk over the whole list finds,
        // whatever the step changed. The presses have a generator of their own, so that the
        // sessions stay the ones their seeds name.
        std::vector<TGn> presses;
        const std::vector<TGn> targets = Targets();
        for (int k = 0; k < 8 && !targets.empty(); ++k) {
            const TGn t = presses_.Pick(targets);
            presses.push_back({testing_support::Beside(t.x, presses_.Between(-4, 4)),
                               testing_support::Beside(t.y, presses_.Between(-4, 4))});
        }
        presses.push_back({presses_.Between(-20, 420), presses_.Between(-20, 420)});
        std::vector<const TObj*> after;
        if (!m.ObjectList.empty())
            after.push_back(m.ObjectList[static_cast<size_t>(presses_.Below(static_cast<int>(m.ObjectList.size())))].get());
        const std::string parted = testing_support::FindDisagreement(ws, presses, after);
        if (!parted.empty()) return "the indexed find parts from the walk: " + parted;
        return {};
    }

    // What one step left behind, in four parts: the window's journal (what the editor told
    // and asked it, with the answers), the canvas calls, the map and the editor's state with
    // the check after the step. The session's folder reads as "<dir>", so that runs in two
    // folders write the same text.
    struct StepPrint {
        std::string step;
        std::array<std::string, 4> parts;
    };
    StepPrint FingerprintStep() {
        StepPrint print;
        std::ostringstream journal, calls, map, state;
        ui.journal = &journal;
        print.step = Step();
        ui.journal = nullptr;
        WriteCalls(calls, canvas.Calls(), 0);
        canvas.Clear();
        WriteWorkspace(map, ws, editor);
        WriteEditState(state, editor);
        state << "broken " << Broken() << '\n';
        std::ostringstream* texts[] = {&journal, &calls, &map, &state};
        for (size_t i = 0; i < print.parts.size(); ++i) print.parts[i] = Unplaced(texts[i]->str());
        return print;
    }

    Rng rng;
    RandomUi ui;
    Workspace ws;
    RecordingCanvas canvas;
    Editor editor;

private:
    std::string Unplaced(std::string text) const {
        const std::string dir = dir_.string();
        for (size_t at = text.find(dir); at != std::string::npos; at = text.find(dir, at))
            text.replace(at, dir.size(), "<dir>");
        return text;
    }

    std::filesystem::path dir_;
    std::set<std::int32_t> initialNumbers_;
    std::set<std::int32_t> seenNumbers_;
    bool creating_ = false;  // the step began with creation armed
    bool divided_ = false;   // the step divided an object
    Rng presses_;            // where the indexed and the plain find are compared
};

class RandomSession : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("travik-random-session-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs one session; the first broken step fails the test with the steps that led to it.
    void Run(std::uint64_t seed, int steps) {
        Session s(seed, dir_);
        std::vector<std::string> trail;
        for (int i = 0; i < steps; ++i) {
            trail.push_back(s.Step());
            if (s.canvas.Calls().size() > 20000) s.canvas.Clear();
            const std::string broken = s.Broken();
            if (!broken.empty()) {
                std::ostringstream last;
                for (size_t k = trail.size() > 25 ? trail.size() - 25 : 0; k < trail.size(); ++k)
                    last << "  " << k << ": " << trail[k] << "\n";
                FAIL() << "seed " << seed << " step " << i << ": " << broken << "\n" << last.str();
            }
        }
    }

    std::filesystem::path dir_;
};

TEST_F(RandomSession, ManySeedsKeepTheMapWhole) {
    // Seeds 1 to 120, and the seeds that found the faults reduced below.
    std::vector<std::uint64_t> seeds;
    for (std::uint64_t seed = 1; seed <= 120; ++seed) seeds.push_back(seed);
    for (std::uint64_t seed : {573, 642, 759, 5829}) seeds.push_back(seed);
    for (std::uint64_t seed : seeds) {
        Run(seed, 300);
        if (HasFatalFailure() || HasFailure()) return;
    }
}


// The fingerprint of many sessions: a line for each step of each seed, with what the step
// was and a hash of each of its four parts (or the parts themselves when asked). Two builds
// that behave alike write the same bytes, so comparing the files of a build before a change
// and after it shows every step whose behaviour the change touched, and which part of it.
void WriteFingerprint(std::ostream& out, const std::vector<std::uint64_t>& seeds, int steps,
                      bool whole, const std::filesystem::path& dir) {
    static const char* const kParts[] = {"window", "canvas", "map", "state"};
    for (std::uint64_t seed : seeds) {
        // Each session starts in an empty folder: the files one saves (the nodes' among
        // them) are not there for the next to load.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Session s(seed, dir);
        for (int i = 0; i < steps; ++i) {
            const Session::StepPrint p = s.FingerprintStep();
            out << "seed " << seed << " step " << i << ": " << p.step;
            for (size_t k = 0; k < p.parts.size(); ++k)
                out << ' ' << kParts[k] << ' ' << TextHash(p.parts[k]);
            out << '\n';
            if (whole)
                for (size_t k = 0; k < p.parts.size(); ++k)
                    out << "[" << kParts[k] << "]\n" << p.parts[k];
        }
    }
}

// "1-3000,5829": the seeds in the order given.
std::vector<std::uint64_t> SeedList(const std::string& text) {
    std::vector<std::uint64_t> seeds;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        const size_t dash = item.find('-');
        const std::uint64_t first = std::stoull(item.substr(0, dash));
        const std::uint64_t last = dash == std::string::npos ? first : std::stoull(item.substr(dash + 1));
        for (std::uint64_t seed = first; seed <= last; ++seed) seeds.push_back(seed);
    }
    return seeds;
}

class RandomSessionFingerprint : public RandomSession {};

// The same seeds give the same text in another folder and in another order (a session does
// not find what the one before it saved), and the parts hold what they are for.
TEST_F(RandomSessionFingerprint, IsTheSameForTheSameSessionsOnly) {
    const auto print = [this](std::vector<std::uint64_t> seeds, const char* folder, bool whole) {
        std::filesystem::create_directories(dir_ / folder);
        std::ostringstream out;
        WriteFingerprint(out, seeds, 300, whole, dir_ / folder);
        return out.str();
    };
    // Seed 1 saves the nodes that seed 752 loads at its fourth step.
    const std::string first = print({1, 752}, "a", false);
    EXPECT_EQ(print({1, 752}, "another folder", false), first);
    const auto lines = [](const std::string& text) {
        std::multiset<std::string> set;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) set.insert(line);
        return set;
    };
    EXPECT_EQ(lines(print({752, 1}, "c", false)), lines(first));
    EXPECT_EQ(lines(first).size(), 600u);

    const std::string whole = print({1, 2}, "d", true);
    for (const char* part : {"\nop0 ", "\nstatus1 4 ", "\nobj 2 k3 ", "\nmodes ", "\nclick "})
        EXPECT_NE(whole.find(part), std::string::npos) << part;
    EXPECT_EQ(whole.find(dir_.string()), std::string::npos);
}

// Writes the fingerprint to the file TRAVIK_FINGERPRINT names (scripts/fingerprint): seeds
// TRAVIK_FINGERPRINT_SEEDS (1-3000 and the fault seeds unless given), 300 steps each unless
// TRAVIK_FINGERPRINT_STEPS says otherwise, the parts written whole when
// TRAVIK_FINGERPRINT_WHOLE is set.
TEST_F(RandomSessionFingerprint, WritesTheFileAskedFor) {
    const char* path = std::getenv("TRAVIK_FINGERPRINT");
    if (!path || !*path) GTEST_SKIP() << "no fingerprint asked for (TRAVIK_FINGERPRINT)";
    const char* seeds = std::getenv("TRAVIK_FINGERPRINT_SEEDS");
    const char* steps = std::getenv("TRAVIK_FINGERPRINT_STEPS");
    std::ofstream out(path, std::ios::binary);
    ASSERT_TRUE(out) << path;
    WriteFingerprint(out, SeedList(seeds && *seeds ? seeds : "1-3000,573,642,759,5829"),
                     steps && *steps ? std::stoi(steps) : 300,
                     std::getenv("TRAVIK_FINGERPRINT_WHOLE") != nullptr, dir_);
    out.close();
    ASSERT_TRUE(out) << path;
}



// The faults the sessions found, each reduced to the few steps that showed it.
using RandomSessionFault = EditorScenario;

// "Разомкнуть" on a found point object used to take away its only vertex, leaving an
// object that nothing could find, draw or pick again.
TEST_F(RandomSessionFault, OpeningAPointKeepsItsVertex) {
    TObj& point = addObject({At(200, 300)}, KindPoint);
    editor.Find().FindButtonClick();
    click(200, 300);
    ASSERT_EQ(ws.map.CurrentObject, &point);
    editor.RazmkMenuClick();
    EXPECT_EQ(point.Vertices, (std::vector<TXY>{At(200, 300)}));
    EXPECT_EQ(point.Kind, KindPoint);
    EXPECT_EQ(ui.mapChanges, 0);
    // A line still opens as before.
    TObj& line = addObject({At(10, 10), At(60, 10), At(60, 60)});
    editor.Find().FindButtonClick();
    click(60, 10);
    ASSERT_EQ(ws.map.CurrentObject, &line);
    editor.RazmkMenuClick();
    EXPECT_EQ(line.Vertices, (std::vector<TXY>{At(10, 10), At(60, 10)}));
    EXPECT_EQ(ui.mapChanges, 1);
}

// The measuring tool armed while a line is being digitized took every vertex press as a
// measured point too: the two counted in one press count together, and the finished line got
// vertices at the ground origin in between its own.
TEST_F(RandomSessionFault, MeasuringDuringDigitizingLeavesTheNewLineItsOwnVertices) {
    choose(300);
    editor.Creation().LineButtonClick();
    editor.Measuring().GeocordButtonClick();
    ASSERT_TRUE(editor.Modes().MeasureMode);
    click(100, 100);
    click(200, 150);
    EXPECT_EQ(editor.Presses().Value(), 2);
    EXPECT_EQ(editor.Measuring().Sum(), 0);
    click(250, 300, Right);
    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(last().Vertices, (std::vector<TXY>{At(100, 100), At(200, 150)}));
}

// The measuring tool's button while a line is digitized or an object composed from pickets
// set their count back to nothing, though the tool takes none of their presses: the points
// collected before it were lost.
TEST_F(RandomSessionFault, MeasuringsButtonLeavesTheLineAndThePicketsTheirPoints) {
    choose(300);
    editor.Creation().LineButtonClick();
    click(100, 100);
    click(200, 150);
    editor.Measuring().GeocordButtonClick();
    ASSERT_TRUE(editor.Modes().MeasureMode);
    click(300, 100);
    click(350, 200, Right);
    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(last().Vertices, (std::vector<TXY>{At(100, 100), At(200, 150), At(300, 100)}));
    EXPECT_FALSE(editor.Modes().MeasureMode);

    addObject({At(100, 400), At(200, 400), At(300, 400)});
    editor.Pickets().SostObjMenuClick();
    click(100, 400);
    editor.Measuring().GeocordButtonClick();
    editor.Measuring().GeocordButtonClick();
    click(200, 400);
    click(300, 400);
    ui.objectTypes.push_back(false);
    click(300, 400, Right);
    ASSERT_EQ(ws.map.ObjectList.size(), 3u);
    EXPECT_EQ(last().Vertices, (std::vector<TXY>{At(100, 400), At(200, 400), At(300, 400)}));
}

// Each vertex within a millimetre of the expected one.
void ExpectNear(const std::vector<TXY>& got, const std::vector<TXY>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].X, want[i].X, 1e-3) << "vertex " << i;
        EXPECT_NEAR(got[i].Y, want[i].Y, 1e-3) << "vertex " << i;
    }
}

// A turn armed while composing from pickets keeps its own working copy: composing used to
// refill it with the pickets, and the turned object was given their points, or none.
TEST_F(RandomSessionFault, ATurnArmedWhileComposingTurnsTheObject) {
    TObj& line = addObject({At(100, 100), At(200, 100), At(300, 100)});
    choose(300);
    editor.Find().FindButtonClick();
    click(200, 100);
    ASSERT_EQ(ws.map.CurrentObject, &line);
    editor.Pickets().SostObjMenuClick();
    editor.Turn().TurnObjClick();
    ASSERT_TRUE(editor.Modes().RotateMode);
    click(100, 100, Middle);  // two pickets for the composed object
    click(300, 100, Middle);
    ui.objectTypes.push_back(false);
    click(300, 100, Right);  // the composed line is stored
    ASSERT_EQ(ws.map.ObjectList.size(), 2u);
    EXPECT_EQ(last().Vertices, (std::vector<TXY>{At(100, 100), At(300, 100)}));
    click(100, 100);  // pivot
    click(300, 100);  // handle
    ASSERT_EQ(editor.State(), RotateDragging);
    move(100, 300);
    click(100, 300);
    ExpectNear(line.Vertices, {At(100, 100), At(100, 200), At(100, 300)});
    EXPECT_FALSE(editor.Modes().RotateMode);
}

// "Вращать объект" while a line is digitized: the turn took the digitizing buffer for its
// working copy, so the line was finished from the found object's vertices, and read past
// them when the object had fewer vertices than the line had points.
TEST_F(RandomSessionFault, ATurnArmedWhileDigitizingLeavesTheLineItsPoints) {
    TObj& shortLine = addObject({At(500, 500), At(600, 500)});
    choose(300);
    editor.Find().FindButtonClick();
    click(550, 500);
    ASSERT_EQ(ws.map.CurrentObject, &shortLine);
    editor.Creation().LineButtonClick();
    click(100, 100);
    click(200, 150);
    click(300, 100);
    editor.Turn().TurnObjClick();
    ASSERT_TRUE(editor.Modes().CreateMode);
    click(400, 150);
    click(450, 200, Right);
    ASSERT_EQ(ws.map.ObjectList.size(), 2u);
    EXPECT_EQ(last().Vertices,
              (std::vector<TXY>{At(100, 100), At(200, 150), At(300, 100), At(400, 150)}));
    EXPECT_EQ(shortLine.Vertices, (std::vector<TXY>{At(500, 500), At(600, 500)}));

    // A found object with more vertices than the line has points gives it none of them.
    TObj& longLine = addObject({At(500, 700), At(600, 700), At(700, 700), At(800, 700)});
    editor.Find().FindButtonClick();
    click(650, 700);
    ASSERT_EQ(ws.map.CurrentObject, &longLine);
    editor.Creation().LineButtonClick();
    click(100, 300);
    editor.Turn().TurnObjClick();
    click(200, 300);
    click(250, 350, Right);
    EXPECT_EQ(last().Vertices, (std::vector<TXY>{At(100, 300), At(200, 300)}));
}

// The blue rubber segments drawn in not-xor an odd number of times, and so still on the
// picture.
int RubberSegmentsLeft(const RecordingCanvas& canvas) {
    std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, int> drawn;
    for (const CanvasCall& c : canvas.Calls(CanvasOp::Line)) {
        if (c.Pen.Mode != PenMode::NotXor || c.Pen.Color != 0x00FF0000) continue;
        std::pair<int, int> a{c.Points[0].x, c.Points[0].y}, b{c.Points[1].x, c.Points[1].y};
        if (a == b) continue;
        if (b < a) std::swap(a, b);
        ++drawn[{a, b}];
    }
    return static_cast<int>(std::count_if(drawn.begin(), drawn.end(),
                                          [](const auto& d) { return d.second % 2 != 0; }));
}

// A turn armed beside digitizing (the object found by a press that was a vertex as well)
// takes its pivot, its handle and its drop: they used to become vertices of the new line
// too. The turn's drag leaves the line's rubber end alone, so the finished line takes off
// every rubber segment it laid.
TEST_F(RandomSessionFault, DigitizingBesideADraggedTurnLeavesTheTurnItsPresses) {
    TObj& line = addObject({At(100, 100), At(200, 100), At(300, 100)});
    choose(300);
    editor.Creation().LineButtonClick();
    editor.Find().FindButtonClick();
    click(200, 100);  // a vertex of the new line, and the find of the old one
    ASSERT_EQ(ws.map.CurrentObject, &line);
    editor.Turn().TurnObjClick();
    ASSERT_TRUE(editor.Modes().CreateMode);
    click(100, 100);  // pivot
    click(300, 100);  // handle
    ASSERT_EQ(editor.State(), RotateDragging);
    move(200, 250);
    move(100, 300);
    click(100, 300);  // drop
    EXPECT_FALSE(editor.Modes().RotateMode);
    ExpectNear(line.Vertices, {At(100, 100), At(100, 200), At(100, 300)});
    click(400, 400);
    move(420, 300);
    click(450, 450, Right);
    ASSERT_EQ(ws.map.ObjectList.size(), 2u);
    EXPECT_EQ(last().Vertices, (std::vector<TXY>{At(200, 100), At(400, 400)}));
    EXPECT_EQ(RubberSegmentsLeft(canvas), 0);
}

// A turn keeps measuring's points apart too: the tool used to empty the turn's copy, and
// the turn was lost.
TEST_F(RandomSessionFault, MeasuringDuringATurnLeavesTheTurnWhole) {
    TObj& line = addObject({At(100, 100), At(200, 100), At(300, 100)});
    editor.Find().FindButtonClick();
    click(200, 100);
    editor.Turn().TurnObjClick();
    editor.Measuring().GeocordButtonClick();
    click(500, 500);
    click(600, 500);
    click(500, 500, Right);
    ASSERT_FALSE(editor.Modes().MeasureMode);
    click(100, 100);
    click(300, 100);
    ASSERT_EQ(editor.State(), RotateDragging);
    move(100, 300);
    click(100, 300);
    ExpectNear(line.Vertices, {At(100, 100), At(100, 200), At(100, 300)});
}

// Measuring armed while a fragment insertion waits for its start vertex used to empty the
// copy of the object's vertices the insertion picks from: no vertex was found after it.
TEST_F(RandomSessionFault, MeasuringBeforeAFragmentStartsLeavesItTheVertices) {
    // The same insertion into two lines alike, the second with measuring before its start.
    const std::vector<TXY> straight{At(100, 100), At(200, 100), At(300, 100), At(400, 100)};
    std::vector<TXY> inserted[2];
    for (int measured = 0; measured < 2; ++measured) {
        SCOPED_TRACE(measured);
        ws.map.ObjectList.clear();
        TObj& line = addObject(straight);
        editor.Find().FindButtonClick();
        click(250, 100);
        ASSERT_EQ(ws.map.CurrentObject, &line);
        editor.Fragment().IsertFagmBittonClick();
        if (measured) {
            editor.Measuring().GeocordButtonClick();
            click(500, 500);
            click(600, 500);
            editor.Measuring().GeocordButtonClick();
            ASSERT_FALSE(editor.Modes().MeasureMode);
        }
        click(200, 100);  // the start vertex
        EXPECT_TRUE(ui.messages.empty());
        ASSERT_EQ(editor.State(), InsertCollect);
        click(250, 50);
        click(400, 100, Right);  // the end vertex
        EXPECT_FALSE(editor.Modes().FragmentInsertMode);
        inserted[measured] = line.Vertices;
    }
    EXPECT_NE(inserted[0], straight);
    EXPECT_EQ(inserted[1], inserted[0]);
}

// "Заменить шрифт у всех характ." during a turn empties PointList; the turn then gave the
// object as many of its turned vertices as PointList had entries, that is none.
TEST_F(RandomSessionFault, ChangingTheCharacteristicsFontDuringATurnKeepsTheVertices) {
    TObj& line = addObject({At(100, 100), At(200, 100), At(300, 100)});
    editor.Find().FindButtonClick();
    click(200, 100);
    editor.Turn().TurnObjClick();
    editor.Chars().ChangeFontCharsClick();
    ASSERT_TRUE(ws.map.PointList.empty());
    click(100, 100);
    click(300, 100);
    ASSERT_EQ(editor.State(), RotateDragging);
    move(100, 300);
    click(100, 300);
    ExpectNear(line.Vertices, {At(100, 100), At(100, 200), At(100, 300)});
    EXPECT_FALSE(editor.Modes().RotateMode);
}

// The measuring tool armed while a name is placed takes the presses, and its points were
// counted as the name's: the right press then finished a name without points.
TEST_F(RandomSessionFault, MeasuringDuringNamePlacementGivesTheNameNoCount) {
    editor.Names().CreaNazvClick();
    editor.Measuring().GeocordButtonClick();
    click(100, 100);
    click(200, 100);
    editor.Find().FindButtonClick();  // the tool goes off, its count stays
    ASSERT_FALSE(editor.Modes().MeasureMode);
    const std::string refused = "Название не создано: укажите не менее двух точек.";
    click(300, 100, Right);
    EXPECT_TRUE(ws.map.NameList.empty());
    EXPECT_TRUE(editor.Modes().NameCreateMode);
    EXPECT_EQ(ui.messages, std::vector<std::string>{refused});

    // Points given before and after the tool all belong to the name, which goes on to its
    // dialog (cancelled here) with one press counted since the tool.
    ui.messages.clear();
    editor.Names().CreaNazvClick();
    click(100, 300);
    click(200, 300);
    editor.Measuring().GeocordButtonClick();
    editor.Measuring().GeocordButtonClick();
    click(300, 300);
    ASSERT_TRUE(editor.Names().NewName());
    EXPECT_EQ(editor.Names().NewName()->Points.size(), 3u);
    ui.nameAnswers.push_back({false, {}});
    click(300, 300, Right);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(editor.Modes().NameCreateMode);
}

// "Удалить точку" on an object of one vertex (a point, or the last piece of a divided line)
// used to leave it with none.
TEST_F(RandomSessionFault, DeletingTheOnlyVertexLeavesTheObject) {
    TObj& point = addObject({At(200, 300)}, KindPoint);
    editor.Find().FindButtonClick();
    click(200, 300);
    ASSERT_EQ(ws.map.CurrentObject, &point);
    editor.Vertex().DelPointButtonClick();
    click(200, 300);
    EXPECT_EQ(point.Vertices, (std::vector<TXY>{At(200, 300)}));
    EXPECT_EQ(ui.mapChanges, 0);
    EXPECT_FALSE(editor.Modes().VertexDeleteMode);
}

}  // namespace
}  // namespace travik::test
