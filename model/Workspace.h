// The program's shared state: the open map, the view, the current selections and the
// display switches. The main window owns one Workspace and passes it by reference;
// tests build one in a line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geodesy/OrientationRecord.h"
#include "model/EditHistory.h"
#include "model/MapNotices.h"
#include "model/Nazv.h"
#include "model/Obj.h"
#include "model/Uzel.h"

namespace travik {

class ObjectIndex;

// Where a map keeps the find's spatial index (model/ObjectIndex.h) once it has one; it
// moves with the map. It follows the map's notices: an opened map wants a new index, and
// the objects an undo or redo changed in place are looked at again.
struct ObjectIndexSlot : MapListener {
    ObjectIndexSlot();
    ~ObjectIndexSlot() override;
    ObjectIndexSlot(ObjectIndexSlot&&) noexcept;
    ObjectIndexSlot& operator=(ObjectIndexSlot&&) noexcept;
    std::unique_ptr<ObjectIndex> Index;
    // The map wants an index: the first search builds it (model/ObjectIndex.h), so a command
    // that never searches never pays for one.
    bool Wanted = false;

    void MapOpened(MapState& map) override;
    void MapChanged(MapState& map, const MapChange& change) override;
};

// The open map. Current* pointers never own; every removal from a list clears them.
struct MapState {
    ObjectListT ObjectList;  // drawing order: first drawn first
    NameListT NameList;
    NodeListT NodeList;
    std::vector<TGn> PointList;   // screen positions of the vertices of one object
    std::vector<TObj*> GroupList;  // objects picked for a composite object

    TObj* CurrentObject = nullptr;
    TChars* CurrentChars = nullptr;
    TNazv* CurrentName = nullptr;
    TUzel* CurrentNode = nullptr;

    std::string MapFileName;    // empty: no map
    std::string NamesFileName;
    std::int32_t ObjectCounter = -1;  // number given to the last object created
    std::int32_t NodeCount = -1;

    // The edit steps of the map and its recovery journal; changed only through
    // MapDocument.
    EditHistory History;
    // Wanted when the map is opened and built by the first search; the searches use it
    // while it is there.
    ObjectIndexSlot FindIndex;
    // Who is told of the map's changes besides the index and the journal (model/MapNotices.h).
    MapListeners Listeners;
};

struct ViewState {
    double XMax = 0, XMin = 0, YMax = 0, YMin = 0;  // view bounds, metres
    long double ViewScale = 0;  // image pixels per metre
    double ScaleDenominator = 0;
    bool RasterMode = false;
    OrientationRecord Orientation;  // held for the whole run
    std::uint8_t CoordKind = 0;     // copies of the record's fields
    double AxialMeridian = 0;
    // The window onto the view: the pixel of the view's whole picture (the bounds at
    // ViewScale, or over a scan the scan at RasterZoom) at the window's top-left corner.
    // Every pixel the editor and the drawing speak of is a window pixel.
    int OriginX = 0, OriginY = 0;
    double RasterZoom = 1;  // over a scan: window pixels per scan pixel
};

struct Selection {
    std::int32_t CurrentSemCode = -1;
    std::uint8_t CurrentKind = 0;
    std::uint8_t CurrentFigure = 0;
    std::int32_t CurrentLayer = -1;
    std::string CurrentLayerName;  // text of the chosen object layer
    std::int32_t CurrentStartNode = -1;
    std::int32_t CurrentEndNode = -1;
    TColor CurrentPenColor = 0;
    std::int32_t CurrentPenWidth = 0;
    std::uint8_t CurrentPenStyle = 0;
    std::uint8_t CurrentBrushStyle = 0;
    TColor CurrentBrushColor = 0;

    // The five Current* style fields as one value, and back.
    ObjectStyle CurrentStyle() const {
        return {CurrentPenColor, CurrentPenStyle, CurrentPenWidth, CurrentBrushStyle,
                CurrentBrushColor};
    }
    void SetCurrentStyle(const ObjectStyle& s) {
        CurrentPenColor = s.PenColor;
        CurrentPenStyle = s.PenStyle;
        CurrentPenWidth = s.PenWidth;
        CurrentBrushStyle = s.BrushStyle;
        CurrentBrushColor = s.BrushColor;
    }
};

struct DisplaySwitches {
    bool CharsVisible = false;
    bool CodeFilterOn = false;
    TSk CodeFilter;
    bool NoAreaFill = false;
    bool NamesHidden = false;
    int ProgressPercent = 0;
    bool BlinkOn = false;
    int BlinkPhase = 0;
};

struct DefaultFont {
    std::string DefaultFontName = "Ariel";
    bool DefaultFontBold = false;
    bool DefaultFontItalic = true;
    TColor DefaultFontColor = 0;
    std::uint8_t DefaultFontSize = 8;
};

struct Workspace {
    MapState map;
    ViewState view;
    Selection sel;
    DisplaySwitches display;
    DefaultFont font;

    std::uint8_t ScaleRange = 5;  // 5: 1:500..1:5000; 10: 1:10 000..1:500 000
    std::string ProgramDir;
    // Where the layer lists and their codes files are written and read first: ProgramDir
    // when it is writable, else a folder of the user's own, so a read-only install keeps
    // layers; what it does not hold is read from ProgramDir (LayerFoldersOf). Empty:
    // ProgramDir.
    std::string LayerDir;
    std::string SemanticsFileName;  // ProgramDir + "/sem5n.smn"
    std::string PicturesFileName;   // ProgramDir + "/sem5n.ris"
    std::string TitlePrefix = "TRAVIK - Векторизатор ";

    const std::string& LayerFolder() const { return LayerDir.empty() ? ProgramDir : LayerDir; }
};

}  // namespace travik
