// The menu "Ориентирование": each command handed to the editor, and what the window does
// once an orientation has been computed.
#include <QAction>
#include <QImageReader>
#include <QSize>

#include "app/MainWindow.h"
#include "geodesy/WorldFile.h"
#include "gis/MapCrs.h"
#include "platform/BinaryIO.h"
#include "model/View.h"
#include "model/Passport.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

CommandRow TForm1::OrientationMenu() {
    return Menu(
        "OrntMenu", "Ориентирование",
        {
            Item("OrnPointsCrea", "Создать ориентир. точки", Ed(&Editor::ControlPoints, &ControlPointTool::OrnPointsCreaClick)),
            Item("OrnCorners", "Углы рамки по номенклатуре",
                 [this] { editor_->ControlPoints().OrnCornersClick(PassportSheet()); }),
            Item("OrnGridPoints", "Точки сетки",
                 [this] { editor_->ControlPoints().OrnGridPointsClick(PassportSheet().Scale); }),
            Item("OrnExecute", "Выполнить ориентирование", [this] { OrnExecuteClick(); }),
            // Shown once an orientation has been computed.
            Item("OrnPresizMenu", "Результаты", Ed(&Editor::ControlPoints, &ControlPointTool::OrnPresizMenuClick), Hidden),
            Separator(),
            Item("OrnWorldFile", "Сохранить привязку растра",
                 [this] { editor_->ControlPoints().OrnWorldFileClick(rasterFileName_, RasterSideFiles()); }),
        });
}

// The sheet the passport beside the map names: its nomenclature, its scale ("1:10000") and
// its system (the coordinate system entry names the year). What the passport does not say
// stays as the sheet dialog starts; the scale is 0 without a passport's scale.
SheetChoice TForm1::PassportSheet() const {
    SheetChoice sheet;
    sheet.Scale = 0;
    const std::string psp = ChangeFileExt(ws_.map.MapFileName, ".psp");
    if (ws_.map.MapFileName.empty() || !FileExists(psp)) return sheet;
    try {
        const TPassport p = ReadPassportFile(psp);
        sheet.Nomenclature = p.Entries[0];
        if (p.Entries[1].find("1963") != std::string::npos) sheet.System = 1963;
        std::string scale = p.Entries[10];
        if (const size_t colon = scale.find(':'); colon != std::string::npos)
            scale = scale.substr(colon + 1);
        std::string digits;
        for (char c : scale)
            if (c >= '0' && c <= '9') digits += c;
        if (!digits.empty() && digits.size() < 9) sheet.Scale = std::stoi(digits);
    } catch (const TravikError&) {
        // An unreadable passport offers nothing; the dialog says what is needed.
    }
    return sheet;
}

// The ".prj" of the map's coordinate system for the scan's world file; none when the
// system is not known (the world file alone still places the scan).
WorldFileSides TForm1::RasterSideFiles() const {
    WorldFileSides sides;
    try {
        const MapCrs crs = MapCrsOf(ws_.map, ws_.view);
        if (crs.Epsg) {
            sides.PrjText = EsriPrjText(crs.Epsg);
            const std::string aux = AuxXmlPath(rasterFileName_);
            std::string current;
            if (FileExists(aux)) {
                const Bytes held = ReadWholeFile(aux);
                current.assign(held.begin(), held.end());
            }
            sides.AuxXmlText = AuxXmlWithCrs(crs.Epsg, current);
        }
    } catch (const TravikError&) {
        sides.PrjText.clear();
        sides.AuxXmlText.clear();
    }
    const QSize size = QImageReader(QString::fromStdString(rasterFileName_)).size();
    sides.RasterWidth = size.isValid() ? size.width() : 0;
    sides.RasterHeight = size.isValid() ? size.height() : 0;
    return sides;
}

void TForm1::OrnExecuteClick() {
    if (!editor_->ControlPoints().OrnExecuteClick()) return;
    FitViewScale(ws_.view, screenWidth_);
    Action("UzelsMenu1")->setEnabled(true);
    Action("OrnPresizMenu")->setVisible(true);
}

}  // namespace travik
