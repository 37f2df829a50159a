// What one step of an editing session left behind, as text: the canvas calls it made, the
// map with its objects, names and nodes, and the editor's modes and edit state as they can
// be read from outside. Two builds of the editor that behave alike write the same text for
// the same steps, so a change meant to keep the behaviour is checked by comparing the texts
// of many sessions before and after it. Nothing here may depend on an address or on the
// machine: the texts of two runs are compared byte for byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "model/Workspace.h"
#include "platform/RecordingCanvas.h"

namespace travik::test {

// FNV-1a, 64 bits, printed as 16 hexadecimal digits.
inline std::string TextHash(const std::string& text) {
    // The FNV-1a starting value. Empty text skips the loop, so its hash is this constant,
    // cbf29ce484222325.
    std::uint64_t h = 0xCBF29CE484222325ull;
    // The bytes are taken as unsigned because plain char is signed on some platforms. There a byte
    // above 127, as in Cyrillic text, would be sign-extended and flip the upper bits of h too,
    // giving another hash for the same text.
    for (unsigned char c : text) {
        h ^= c;
        // The product wraps modulo 2^64, which is well defined for an unsigned type and is part of
        // the algorithm. The xor has to come before the multiplication: the other order is plain
        // FNV-1 and gives different values.
        h *= 0x100000001B3ull;
    }
    // Sixteen digits and the closing zero. The 016 in the format keeps leading zeros, so the
    // length is the same for every hash.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// Doubles with every bit that tells them apart.
inline std::string Exact(double v) {
    // Ample room: the longest finite values, such as -0x1.fffffffffffffp+1023, take about 24
    // characters.
    char out[40];
    // Hexadecimal floating point loses nothing to rounding. 0.1 + 0.2 and 0.3 look alike at six
    // decimal digits but come out different here, and so do 0.0 and -0.0.
    std::snprintf(out, sizeof out, "%a", v);
    return out;
}

// Writes the calls from index `from` to the end, one line each. With the size the list had before
// a step as `from`, only that step's calls are written; a `from` at or past the end writes
// nothing.
inline void WriteCalls(std::ostream& o, const std::vector<CanvasCall>& calls, size_t from) {
    for (size_t i = from; i < calls.size(); ++i) {
        const CanvasCall& c = calls[i];
        // The operation is written as its enumerator's number, so reordering or inserting
        // enumerators changes the text even when the drawing is the same.
        o << "op" << static_cast<int>(c.Op);
        for (const CanvasPoint& p : c.Points) o << ' ' << p.x << ',' << p.y;
        o << " c" << c.Color << " t'" << c.Text << "' f" << static_cast<int>(c.Flood) << " pen"
          << c.Pen.Color << '/' << c.Pen.Width << '/' << static_cast<int>(c.Pen.Style) << '/'
          << static_cast<int>(c.Pen.Mode) << " br" << c.Brush.Color << '/'
          << static_cast<int>(c.Brush.Style) << " font'" << c.Font.Name << "'/" << c.Font.Size
          << '/' << c.Font.Bold << c.Font.Italic << '/' << c.Font.Color << '/'
          << c.Font.Escapement << '\n';
    }
}

inline void WriteChars(std::ostream& o, const TChars& c) {
    // The int casts make small fields print as numbers; a char-sized type would otherwise go to
    // the stream as a raw character. The two leading spaces set the line under the object it
    // belongs to.
    o << "  chars " << int(c.CharKind) << " '" << c.CharText << "' " << int(c.Placement) << ' '
      << Exact(c.X1) << ' ' << Exact(c.Y1) << ' ' << Exact(c.X2) << ' ' << Exact(c.Y2) << " '"
      << c.FontName << "' " << c.FontBold << c.FontItalic << ' ' << c.FontColor << ' '
      << int(c.FontSize) << '\n';
}

inline void WriteName(std::ostream& o, const TNazv& n) {
    o << "name '" << n.OldName << "' '" << n.NewName << "' '" << n.FontName << "' "
      << int(n.FontBold) << int(n.FontItalic) << ' ' << n.FontColor << ' ' << int(n.FontSize)
      << ' ' << n.NameLayer << ' ' << n.Reserved << ' ' << int(n.ReservedFlag);
    // The points follow on the same line, as many as there are, and the newline after the loop
    // ends the record.
    for (const TXY& p : n.Points) o << ' ' << Exact(p.X) << ',' << Exact(p.Y);
    o << '\n';
}

inline void WriteObject(std::ostream& o, const TObj& b) {
    o << "obj " << b.Number << " k" << int(b.Kind) << " f" << int(b.Figure) << " s" << b.SemCode
      << " l" << b.Layer << " n" << b.StartNode << '/' << b.EndNode << " r" << b.Reserved
      << " w" << Exact(b.Width) << " e" << Exact(b.Elevation) << " pen" << b.PenColor << '/'
      << int(b.PenStyle) << '/' << b.PenWidth << " br" << int(b.BrushStyle) << '/'
      << b.BrushColor << " t'" << b.Text << "' x'" << b.ExtraText << "'";
    for (const TXY& v : b.Vertices) o << ' ' << Exact(v.X) << ',' << Exact(v.Y);
    o << '\n';
    // The characteristics come after the object's own line has ended, one line each in their
    // stored order.
    for (const TChars& c : b.Chars) WriteChars(o, c);
}

// The object's place in the list (-1: none, -2: not in the list).
inline int IndexOf(const MapState& m, const TObj* obj) {
    // Null is answered before the search, so that nothing selected (-1) stays distinct from a
    // pointer the list does not hold (-2).
    if (!obj) return -1;
    for (size_t i = 0; i < m.ObjectList.size(); ++i)
        if (m.ObjectList[i].get() == obj) return static_cast<int>(i);
    return -2;
}

// The map, the view, the selections and the display switches.
inline void WriteWorkspace(std::ostream& o, const Workspace& ws, const Editor& editor) {
    // The stream must arrive with its default formatting: boolalpha, hex or a locale that groups
    // digits, left on by a caller, would change the flags and integers below.
    const MapState& m = ws.map;
    // Objects, names and nodes are written in list order, so a mere reordering shows up as a
    // difference.
    for (const auto& obj : m.ObjectList) WriteObject(o, *obj);
    for (const auto& n : m.NameList) WriteName(o, *n);
    for (const auto& u : m.NodeList) {
        o << "node " << u->Number << ' ' << Exact(u->X) << ' ' << Exact(u->Y) << ' '
          << u->LinkCount;
        for (int l : u->Links) o << ' ' << l;
        o << '\n';
    }
    o << "points";
    for (const TGn& p : m.PointList) o << ' ' << p.x << ',' << p.y;
    o << "\ngroup";
    // Selections are written as places in the list, since pointer values differ from run to run.
    for (const TObj* g : m.GroupList) o << ' ' << IndexOf(m, g);
    o << "\ncurrent object " << IndexOf(m, m.CurrentObject);
    // The characteristic by the object that holds it and its place there.
    std::string chars = m.CurrentChars ? "elsewhere" : "none";
    // A characteristic still being made is told by comparing with the tool's own pointer. A match
    // in the object loop below replaces this word, e.g. with "2:0" for the first characteristic of
    // the third object.
    if (m.CurrentChars && m.CurrentChars == editor.Chars().NewChars()) chars = "new";
    for (size_t i = 0; i < m.ObjectList.size(); ++i)
        for (size_t k = 0; k < m.ObjectList[i]->Chars.size(); ++k)
            if (&m.ObjectList[i]->Chars[k] == m.CurrentChars)
                chars = std::to_string(i) + ':' + std::to_string(k);
    o << " chars " << chars;
    std::string name = m.CurrentName ? "elsewhere" : "none";
    // The same scheme for the name: "none", "elsewhere", "new", or its index when the list holds
    // it.
    if (m.CurrentName && m.CurrentName == editor.Names().NewName()) name = "new";
    for (size_t i = 0; i < m.NameList.size(); ++i)
        if (m.NameList[i].get() == m.CurrentName) name = std::to_string(i);
    o << " name " << name;
    // The same codes as IndexOf: -1 for no node, -2 for one outside the list, replaced by the
    // index once found.
    int node = m.CurrentNode ? -2 : -1;
    for (size_t i = 0; i < m.NodeList.size(); ++i)
        if (m.NodeList[i].get() == m.CurrentNode) node = static_cast<int>(i);
    o << " node " << node << "\ncounters " << m.ObjectCounter << ' ' << m.NodeCount << " names '"
      << m.NamesFileName << "'\n";
    const ViewState& v = ws.view;
    o << "view " << Exact(v.XMin) << ' ' << Exact(v.XMax) << ' ' << Exact(v.YMin) << ' '
      << Exact(v.YMax) << ' ' << Exact(static_cast<double>(v.ViewScale)) << ' '
      << Exact(v.ScaleDenominator) << ' ' << v.RasterMode << ' ' << int(v.CoordKind) << ' '
      << Exact(v.AxialMeridian) << ' ' << v.Orientation.IsOriented() << '\n';
    const Selection& s = ws.sel;
    o << "sel " << s.CurrentSemCode << ' ' << int(s.CurrentKind) << ' ' << int(s.CurrentFigure)
      << ' ' << s.CurrentLayer << " '" << s.CurrentLayerName << "' " << s.CurrentStartNode << ' '
      << s.CurrentEndNode << ' ' << s.CurrentPenColor << ' ' << s.CurrentPenWidth << ' '
      << int(s.CurrentPenStyle) << ' ' << int(s.CurrentBrushStyle) << ' ' << s.CurrentBrushColor
      << '\n';
    const DisplaySwitches& d = ws.display;
    o << "display " << d.CharsVisible << d.CodeFilterOn << d.NoAreaFill << d.NamesHidden << ' '
      << d.ProgressPercent << ' ' << d.BlinkOn << ' ' << d.BlinkPhase << " font '"
      << ws.font.DefaultFontName << "' " << ws.font.DefaultFontBold << ws.font.DefaultFontItalic
      << ' ' << ws.font.DefaultFontColor << ' ' << int(ws.font.DefaultFontSize) << '\n';
}

// The armed tool, the modes, the press in hand and what the tools show of their state.
inline void WriteEditState(std::ostream& o, Editor& editor) {
    const EditModes md = editor.Modes();
    // The order here fixes each mode's digit in the text. With CreateMode alone set, the fifteenth
    // digit is 1; a mode inserted in the middle shifts all the digits after it.
    const bool flags[] = {
        md.StartAtNode,       md.EndAtNode,          md.NodeMoveMode,     md.MeasureMode,
        md.RotateMode,        md.DivideMode,         md.FindMode,         md.FindNextMode,
        md.GroupSelectMode,   md.ImageDragMode,      md.ImageDragging,    md.CharsCorrectMode,
        md.CharsDeleteMode,   md.CharsPlaceMode,     md.CreateMode,       md.NodeCreateMode,
        md.TieEndMode,        md.ControlPointMode,   md.ComposeMode,      md.VertexMoveMode,
        md.FragmentDeleteMode, md.FragmentInsertMode, md.VertexDeleteMode, md.ObjectMoveMode,
        md.ParallelMode,      md.NameCreateMode,     md.NameDeleteMode,   md.NameMoveMode,
        md.NameCorrectMode,   md.BoundaryLineMode};
    o << "modes ";
    for (bool f : flags) o << f;
    o << " armed " << static_cast<int>(editor.Armed()) << " state " << int(editor.State())
      << '\n';
    const ClickState& c = editor.Click();
    o << "click " << c.ClickX << ',' << c.ClickY << " anchor " << c.AnchorPixel.x << ','
      << c.AnchorPixel.y << " rubber " << c.RubberEnd.x << ',' << c.RubberEnd.y << " count "
      << editor.Presses().Value() << " pick " << c.PickIndex << ' ' << c.SecondIndex << " saved "
      << c.SavedPixel.x << ',' << c.SavedPixel.y << " found " << c.FoundNumber << "\n pixels";
    for (const TGn& p : c.ClickPixels) o << ' ' << p.x << ',' << p.y;
    o << "\n world";
    // Ground points are written besides the pixels because one does not follow from the other: a
    // snapped press keeps the target's exact ground position, which may lie off the pixel grid.
    for (const TXY& p : c.ClickWorld) o << ' ' << Exact(p.X) << ',' << Exact(p.Y);
    o << "\n work";
    for (const TGn& p : c.WorkPixels) o << ' ' << p.x << ',' << p.y;
    o << '\n';
    // WriteWorkspace at most says "new" for this name; its contents are written here. With no name
    // in the making the line is left out.
    if (const TNazv* n = editor.Names().NewName()) {
        o << "new ";
        WriteName(o, *n);
    }
    if (const TChars* ch = editor.Chars().NewChars()) {
        // No space after the word, because WriteChars begins its line with two.
        o << "new";
        WriteChars(o, *ch);
    }
    // The composed object is written in full, characteristics included, and nothing is written
    // when there is none.
    if (const TObj* obj = editor.Compose().ComposedObject()) {
        o << "composed ";
        WriteObject(o, *obj);
    }
    const ComposeMenu menu = editor.Compose().ComposeMenuState();
    o << "compose menu " << menu.Picking << menu.AddShown << menu.ComposeEnabled
      << menu.StoreEnabled << menu.RemoveOldEnabled << " group " << editor.GroupSelecting()
      << '\n';
    o << "control points";
    for (const ControlPoint& p : editor.ControlPoints().Table())
        o << ' ' << Exact(p.u) << ',' << Exact(p.v) << ',' << int(p.Kind) << ',' << Exact(p.X)
          << ',' << Exact(p.Y) << ',' << Exact(p.LongitudeDegrees);
    // Only whether a sheet is set is written, as 0 or 1, not which sheet it is.
    o << " sheet " << editor.ControlPoints().OrientationSheet().has_value() << '\n';
    const SnapTarget& snap = editor.SnapShown();
    o << "snap " << editor.SnapOn() << ' ' << editor.SnapTolerance() << ' '
      << static_cast<int>(snap.Kind) << ' ' << Exact(snap.Ground.X) << ',' << Exact(snap.Ground.Y)
      << ' ' << snap.Pixel.x << ',' << snap.Pixel.y << ' ' << snap.Index << '\n';
    // The sum is written exactly, so a change in the order of the additions that alters its last
    // bit shows as a difference.
    const MeasureTool& measure = editor.Measuring();
    o << "measure " << measure.Precision() << ' ' << Exact(measure.Sum()) << ' '
      << measure.Count();
    for (const TXY& p : measure.Points()) o << ' ' << Exact(p.X) << ',' << Exact(p.Y);
    o << "\nzoom " << editor.Zoom().CurrentStage() << " parallel " << editor.Move().Parallel() << '\n';
}

}  // namespace travik::test
