/*
 * Builds the style documents as plain strings, without an XML library. LooksByCode gathers the
 * distinct pens and brushes under their codes; from that grouping LayerQml writes nested QGIS
 * rules and SldRules writes flat SLD rules. Point layers use the code's sign in place of the
 * looks: PointSignSvg records the sign on a canvas and turns its pixels into SVG, which is
 * embedded as base64. Names stay out of the grouping, their styles being fixed texts that read the
 * font from feature fields. No state is kept here between calls.
 */
#include "gis/GisStyle.h"

#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "platform/RecordingCanvas.h"
#include "symbology/Classifier.h"
#include "symbology/PictureSign.h"
#include "symbology/Pictures.h"

namespace travik {

namespace {

// Works on one input character at a time, so the ampersands it writes are not escaped again in the
// same pass. A string sent through twice would be, so callers escape only at the point where text
// goes into an attribute or element. Bytes other than the five are copied as they are, which
// leaves UTF-8 sequences whole.
std::string Xml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// "r,g,b,255" of a colour stored as 0x00BBGGRR, as QGIS writes colours.
std::string QgisColour(TColor c) {
    // Red is the lowest byte, so the bytes are taken from the bottom up: 0x00FF8040 gives
    // "64,128,255,255". The last number is the alpha and is fixed at opaque; the top byte of the
    // colour is ignored.
    return std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," +
           std::to_string((c >> 16) & 0xFF) + ",255";
}

const char* QgisPenStyle(int style) {
    // A number that matches no listed style is drawn solid. Clear needs its own case: "no" keeps
    // the layer in the symbol but draws no line, where the default would draw one.
    switch (static_cast<PenStyle>(style)) {
        case PenStyle::Dash: return "dash";
        case PenStyle::Dot: return "dot";
        case PenStyle::DashDot: return "dash dot";
        case PenStyle::DashDotDot: return "dash dot dot";
        case PenStyle::Clear: return "no";
        default: return "solid";
    }
}

// The dash pattern of a pen style for SLD, in pixels of a pen one pixel wide; empty: solid.
std::string SldDashes(int style, int width) {
    // A width below 1 counts as 1, since a factor of zero would make every dash zero long.
    const int w = std::max(1, width);
    // SLD dash lengths are absolute and do not grow with the pen, so the parts are multiplied by
    // the width here: Dash at width 3 gives "12 6".
    auto pattern = [&](std::initializer_list<int> parts) {
        std::string s;
        for (int p : parts) s += (s.empty() ? "" : " ") + std::to_string(p * w);
        return s;
    };
    // Clear ends in the default and looks the same as solid to the caller, which is why SldStroke
    // turns Clear away before it asks for dashes.
    switch (static_cast<PenStyle>(style)) {
        case PenStyle::Dash: return pattern({4, 2});
        case PenStyle::Dot: return pattern({1, 2});
        case PenStyle::DashDot: return pattern({4, 2, 1, 2});
        case PenStyle::DashDotDot: return pattern({4, 2, 1, 2, 1, 2});
        default: return {};
    }
}

const char* QgisBrushStyle(int style) {
    // As with pens, an unknown number becomes solid. "no" leaves the area unfilled while its
    // outline, set apart in FillLayerXml, is still drawn.
    switch (static_cast<BrushStyle>(style)) {
        case BrushStyle::Clear: return "no";
        case BrushStyle::Horizontal: return "horizontal";
        case BrushStyle::Vertical: return "vertical";
        case BrushStyle::FDiagonal: return "f_diagonal";
        case BrushStyle::BDiagonal: return "b_diagonal";
        case BrushStyle::Cross: return "cross";
        case BrushStyle::DiagCross: return "diagonal_x";
        default: return "solid";
    }
}

// The SLD hatch mark of a brush: a well-known mark name GeoServer and QGIS both read.
const char* SldHatch(int style) {
    // Null means only that there is no hatch: it is returned for solid, for Clear and for unknown
    // numbers alike. The caller must tell Clear apart first, or an unfilled area would be filled.
    switch (static_cast<BrushStyle>(style)) {
        case BrushStyle::Horizontal: return "shape://horline";
        case BrushStyle::Vertical: return "shape://vertline";
        case BrushStyle::FDiagonal: return "shape://backslash";
        case BrushStyle::BDiagonal: return "shape://slash";
        case BrushStyle::Cross: return "shape://plus";
        case BrushStyle::DiagCross: return "shape://times";
        default: return nullptr;
    }
}

// What one object's look is made of.
struct Look {
    TColor Pen = 0;
    int Width = 1;
    int PenStyle = 0;
    TColor Brush = 0;
    int BrushStyle = 0;
    // Ties the five fields by reference, without copying, into one ordering key. Two looks are the
    // same to a std::set exactly when these five agree, so a new field that affects drawing must
    // be added here or its variants will merge.
    auto Key() const { return std::tie(Pen, Width, PenStyle, Brush, BrushStyle); }
    bool operator<(const Look& o) const { return Key() < o.Key(); }
};

// The codes of the layer's objects, each with the looks its objects carry.
std::map<std::int32_t, std::set<Look>> LooksByCode(const MapState& map, GisLayer layer) {
    std::map<std::int32_t, std::set<Look>> out;
    for (const auto& o : map.ObjectList) {
        // Objects without vertices have no geometry to draw and are left out, so a code carried
        // only by such objects gets no rule.
        if (o->Vertices.empty() || LayerOfObject(*o) != layer) continue;
        // The values are given in the order of Look's fields. A pen width of 0 or less is raised
        // to 1, so widths 0 and 1 share one look; the rules then test pen_width against 1, and a
        // feature matches only if its field holds the raised number too. The set drops repeated
        // looks, so the style grows with the variety of looks and not with the number of objects.
        out[o->SemCode].insert({o->PenColor, std::max<int>(1, o->PenWidth), o->PenStyle,
                                o->BrushColor, o->BrushStyle});
    }
    return out;
}

std::string ClassTitle(const GisStyleSource& s, std::int32_t code) {
    // A code that has no name, or an empty one, is titled by its number alone, with no trailing
    // space: "12" rather than "12 ".
    const std::optional<std::string> name = SemanticName(s.Classes, code);
    return std::to_string(code) + (name && !name->empty() ? " " + *name : "");
}

// The filter of one look within a code, in QGIS's expression language.
std::string LookFilter(const Look& l, GisLayer layer) {
    // Field names stand in double quotes and text values in single quotes, as QGIS expressions
    // need; swapped, a value would be read as a field name. The result is raw text and must go
    // through Xml before it enters an attribute.
    std::string f = "\"pen_color\" = '" + ColourText(l.Pen) + "' AND \"pen_width\" = " +
                    std::to_string(l.Width) + " AND \"pen_style\" = " + std::to_string(l.PenStyle);
    // The fill fields are tested for areas only, as a line symbol has no fill to tell apart.
    if (layer == GisLayer::Areas)
        f += " AND \"fill_color\" = '" + ColourText(l.Brush) + "' AND \"fill_style\" = " +
             std::to_string(l.BrushStyle);
    return f;
}

std::string Prop(const char* k, const std::string& v) {
    return "<prop k=\"" + std::string(k) + "\" v=\"" + Xml(v) + "\"/>";
}

std::string LineLayerXml(const Look& l) {
    // Width is given in pixels, so the line keeps its thickness on screen at any map scale. The
    // unit has to be stated, since QGIS would otherwise take the number as millimetres.
    return "<layer class=\"SimpleLine\" enabled=\"1\" locked=\"0\" pass=\"0\">" +
           Prop("line_color", QgisColour(l.Pen)) + Prop("line_width", std::to_string(l.Width)) +
           Prop("line_width_unit", "Pixel") + Prop("line_style", QgisPenStyle(l.PenStyle)) +
           Prop("capstyle", "round") + Prop("joinstyle", "round") + "</layer>";
}

std::string FillLayerXml(const Look& l) {
    // One SimpleFill layer carries both the brush and the outline, so the pen goes into the
    // outline properties and no separate line layer is needed.
    return "<layer class=\"SimpleFill\" enabled=\"1\" locked=\"0\" pass=\"0\">" +
           Prop("color", QgisColour(l.Brush)) + Prop("style", QgisBrushStyle(l.BrushStyle)) +
           Prop("outline_color", QgisColour(l.Pen)) +
           Prop("outline_width", std::to_string(l.Width)) + Prop("outline_width_unit", "Pixel") +
           Prop("outline_style", QgisPenStyle(l.PenStyle)) + Prop("joinstyle", "round") +
           "</layer>";
}

constexpr int kSignCells = 23;  // the SVG's side: the 15 cells around the anchor both ways

std::string Base64(const std::string& s) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Takes three bytes at a time as a 24-bit number and writes it as four 6-bit letters, highest
    // first. The casts to unsigned char matter: a negative char would spread its sign over the
    // upper bits and spoil the neighbouring letters.
    for (; i + 2 < s.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(s[i]) << 16 |
                           static_cast<unsigned char>(s[i + 1]) << 8 |
                           static_cast<unsigned char>(s[i + 2]);
        for (int k = 18; k >= 0; k -= 6) out += kAlphabet[(v >> k) & 63];
    }
    // One or two bytes may be left over, and they are padded to a full group of four. "M" is 77:
    // its upper six bits give 19, T, its lower two shifted up give 16, Q, and the result is
    // "TQ=="; "Ma" gives "TWE=". Empty input, or a length divisible by three, skips this step.
    if (i < s.size()) {
        unsigned v = static_cast<unsigned char>(s[i]) << 16;
        if (i + 1 < s.size()) v |= static_cast<unsigned char>(s[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < s.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string MarkerLayerXml(const GisStyleSource& s, std::int32_t code) {
    // No picture file and no picture for this code both end as an empty string, so one test below
    // covers the two cases.
    const std::string svg = s.Pictures ? PointSignSvg(*s.Pictures, code) : std::string();
    if (svg.empty())
        // No picture of the code: the circle the window draws instead.
        return "<layer class=\"SimpleMarker\" enabled=\"1\" locked=\"0\" pass=\"0\">" +
               Prop("name", "circle") + Prop("color", "255,255,255,0") +
               Prop("outline_color", "0,0,0,255") + Prop("size", "7") +
               Prop("size_unit", "Pixel") + Prop("outline_width", "1") +
               Prop("outline_width_unit", "Pixel") + "</layer>";
    // The size in pixels equals the side of the SVG in cells, so one cell of the sign covers one
    // screen pixel. The picture travels inside the style as base64, so no SVG file has to be
    // shipped with it.
    return "<layer class=\"SvgMarker\" enabled=\"1\" locked=\"0\" pass=\"0\">" +
           Prop("name", "base64:" + Base64(svg)) + Prop("size", std::to_string(kSignCells)) +
           Prop("size_unit", "Pixel") + Prop("fixedAspectRatio", "0") +
           Prop("color", "0,0,0,255") + Prop("outline_width", "0") + "</layer>";
}

std::string SymbolXml(const std::string& type, int index, const std::string& layers) {
    // The index becomes the symbol's name, and a rule finds its symbol by that name. The number
    // passed here must be the one written in the rule's symbol attribute.
    return "<symbol type=\"" + type + "\" name=\"" + std::to_string(index) +
           "\" alpha=\"1\" clip_to_extent=\"1\" force_rhr=\"0\">" + layers + "</symbol>";
}

std::string QmlHeader() {
    // Stops inside the labelsEnabled attribute on purpose. The caller must go on at once with 1 or
    // 0, the closing quote and the bracket, as NamesQml and LayerQml do.
    return "<!DOCTYPE qgis PUBLIC 'http://mrcc.com/qgis.dtd' 'SYSTEM'>\n"
           "<qgis version=\"3.22.0\" styleCategories=\"Symbology|Labeling\" "
           "labelsEnabled=\"";
}

// Data-defined label properties, each read from a field of the names layer.
std::string LabelProperties() {
    // Left is the QGIS label property, right the layer field that feeds it for each feature. The
    // field names must match the exported attributes letter for letter, or the label falls back to
    // the fixed text style in NamesQml.
    const std::pair<const char*, const char*> fields[] = {
        {"Family", "font_family"}, {"Size", "font_size"}, {"Bold", "font_bold"},
        {"Italic", "font_italic"}, {"Color", "font_color"}};
    std::string s = "<dd_properties><Option type=\"Map\"><Option type=\"QString\" name=\"name\" "
                    "value=\"\"/><Option type=\"Map\" name=\"properties\">";
    for (const auto& [property, field] : fields)
        s += std::string("<Option type=\"Map\" name=\"") + property +
             "\"><Option type=\"bool\" name=\"active\" value=\"true\"/><Option type=\"QString\" "
             "name=\"field\" value=\"" + field +
             "\"/><Option type=\"int\" name=\"type\" value=\"2\"/></Option>";
    s += "</Option><Option type=\"QString\" name=\"type\" value=\"collection\"/></Option>"
         "</dd_properties>";
    return s;
}

// The null symbol hides the lines themselves, so only their labels are seen. Font size is in map
// units, so the lettering grows and shrinks with the map.
std::string NamesQml() {
    // Placement 3 is QGIS's curved placement along the line; flag 1 on the line itself.
    return QmlHeader() +
           "1\">\n<renderer-v2 type=\"nullSymbol\"/>\n<labeling type=\"simple\"><settings "
           "calloutType=\"simple\"><text-style fieldName=\"text\" isExpression=\"0\" "
           "fontFamily=\"DejaVu Sans\" fontSize=\"10\" fontSizeUnit=\"MapUnit\" "
           "textColor=\"0,0,0,255\" fontWeight=\"50\" fontItalic=\"0\" textOpacity=\"1\" "
           "multilineHeight=\"1\" fontLetterSpacing=\"0\" fontWordSpacing=\"0\" "
           "blendMode=\"0\" previewBkgrdColor=\"255,255,255,255\" allowHtml=\"0\"/>"
           "<text-format wrapChar=\"\" multilineAlign=\"0\" plussign=\"0\" formatNumbers=\"0\" "
           "decimals=\"3\" reverseDirectionSymbol=\"0\" leftDirectionSymbol=\"&lt;\" "
           "rightDirectionSymbol=\"&gt;\" addDirectionSymbol=\"0\" placeDirectionSymbol=\"0\"/>"
           "<placement placement=\"3\" placementFlags=\"1\" maxCurvedCharAngleIn=\"60\" "
           "maxCurvedCharAngleOut=\"-60\" distUnits=\"MM\" dist=\"0\" repeatDistance=\"0\" "
           "overrunDistance=\"0\" lineAnchorPercent=\"0.5\" lineAnchorType=\"0\" "
           "priority=\"5\"/><rendering obstacle=\"0\" displayAll=\"1\" "
           "upsidedownLabels=\"2\" labelPerPart=\"0\" mergeLines=\"0\" scaleVisibility=\"0\" "
           "fontLimitPixelSize=\"0\" drawLabels=\"1\"/>" +
           LabelProperties() + "</settings></labeling>\n</qgis>\n";
}

}  // namespace

std::string PointSignSvg(const PictureFile& pictures, std::int32_t code) {
    // The sign is drawn on a canvas that only records calls, at the origin and at scale 1, so the
    // recorded coordinates are already cell offsets from the anchor. A result of 0 from the
    // drawing routine means there is nothing to show and gives an empty string.
    RecordingCanvas canvas;
    if (DrawPictureSign(canvas, pictures, 0, 0, 1.0, code) == 0) return {};
    // The anchor cell, (0, 0) here, in the middle of the drawing.
    const int half = kSignCells / 2;
    // With a side of 23 the half is 11, so the view box starts at -11 and covers cells -11 to 11.
    // The anchor cell is then the twelfth of 23 both across and down. Cells beyond that range fall
    // outside the view box.
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    std::to_string(kSignCells) + "\" height=\"" + std::to_string(kSignCells) +
                    "\" viewBox=\"" + std::to_string(-half) + " " + std::to_string(-half) + " " +
                    std::to_string(kSignCells) + " " + std::to_string(kSignCells) +
                    "\" shape-rendering=\"crispEdges\">";
    // Each recorded pixel becomes a square of one unit, in the order drawn, so a later pixel
    // covers an earlier one at the same place. Only Pixel calls are read; anything a sign drew by
    // another operation would not appear.
    for (const CanvasCall& c : canvas.Calls(CanvasOp::Pixel)) {
        const CanvasPoint p = c.Points.at(0);
        s += "<rect x=\"" + std::to_string(p.x) + "\" y=\"" + std::to_string(p.y) +
             "\" width=\"1\" height=\"1\" fill=\"" + ColourText(c.Color) + "\"/>";
    }
    return s + "</svg>";
}

std::string LayerQml(const GisStyleSource& s, GisLayer layer) {
    // Names have no code and look rules, so they leave before the objects are scanned. This also
    // lets the type below treat whatever is neither points nor lines as areas.
    if (layer == GisLayer::Names) return NamesQml();
    const auto looks = LooksByCode(s.Map, layer);
    const std::string type =
        layer == GisLayer::Points ? "marker" : layer == GisLayer::Lines ? "line" : "fill";
    std::string rules, symbols;
    // Numbers the symbols across the whole layer, not within a code. Two looks under the first
    // code and one under the second get symbols 0, 1 and 2.
    int n = 0;
    for (const auto& [code, set] : looks) {
        // The code is tested once, in the outer rule. QGIS tries the inner rules only on features
        // that passed the outer one, so the look filters need not repeat it.
        const std::string codeFilter = "\"code\" = " + std::to_string(code);
        rules += "<rule key=\"code" + std::to_string(code) + "\" filter=\"" + Xml(codeFilter) +
                 "\" label=\"" + Xml(ClassTitle(s, code)) + "\">";
        if (layer == GisLayer::Points) {
            // A point's look is its code's sign.
            rules += "<rule key=\"sign" + std::to_string(code) + "\" symbol=\"" +
                     std::to_string(n) + "\" label=\"" + Xml(ClassTitle(s, code)) + "\"/>";
            // The number moves on only here, after the rule has used it; the same order holds for
            // the looks below. Raising it earlier would make a rule point at the next symbol.
            symbols += SymbolXml(type, n++, MarkerLayerXml(s, code));
        } else {
            for (const Look& l : set) {
                rules += "<rule key=\"look" + std::to_string(n) + "\" symbol=\"" +
                         std::to_string(n) + "\" filter=\"" + Xml(LookFilter(l, layer)) +
                         "\" label=\"" + Xml(ColourText(l.Pen) + " " + std::to_string(l.Width)) +
                         "\"/>";
                symbols += SymbolXml(type, n++, layer == GisLayer::Lines ? LineLayerXml(l)
                                                                        : FillLayerXml(l));
            }
        }
        rules += "</rule>";
    }
    // The 0 finishes the attribute left open by QmlHeader and turns labels off for this layer.
    return QmlHeader() + "0\">\n<renderer-v2 type=\"RuleRenderer\" symbollevels=\"0\" "
                         "enableorderby=\"0\" forceraster=\"0\"><rules key=\"root\">" +
           rules + "</rules><symbols>" + symbols + "</symbols></renderer-v2>\n</qgis>\n";
}

namespace {

// Only the value is escaped; the field goes in as it is, so it must be a plain XML-ready name, as
// the literals passed here are.
std::string SldEquals(const std::string& field, const std::string& value) {
    return "<ogc:PropertyIsEqualTo><ogc:PropertyName>" + field + "</ogc:PropertyName><ogc:Literal>" +
           Xml(value) + "</ogc:Literal></ogc:PropertyIsEqualTo>";
}

std::string SldCss(const char* name, const std::string& value) {
    return std::string("<CssParameter name=\"") + name + "\">" + Xml(value) + "</CssParameter>";
}

std::string SldStroke(const Look& l) {
    // For a polygon, leaving the Stroke element out is how SLD says that no outline is drawn.
    if (static_cast<PenStyle>(l.PenStyle) == PenStyle::Clear) return {};
    std::string s = "<Stroke>" + SldCss("stroke", ColourText(l.Pen)) +
                    SldCss("stroke-width", std::to_string(l.Width)) +
                    SldCss("stroke-linejoin", "round") + SldCss("stroke-linecap", "round");
    const std::string dashes = SldDashes(l.PenStyle, l.Width);
    if (!dashes.empty()) s += SldCss("stroke-dasharray", dashes);
    return s + "</Stroke>";
}

std::string SldFill(const Look& l) {
    const auto style = static_cast<BrushStyle>(l.BrushStyle);
    // Must come before the hatch test, since SldHatch answers null for Clear as well and the code
    // would go on to a solid fill.
    if (style == BrushStyle::Clear) return {};
    // The brush colour paints the hatch lines, and the gaps stay open so that what lies beneath
    // shows through. The mark is repeated as a tile of size 8.
    if (const char* hatch = SldHatch(l.BrushStyle))
        return "<Fill><GraphicFill><Graphic><Mark><WellKnownName>" + std::string(hatch) +
               "</WellKnownName><Stroke>" + SldCss("stroke", ColourText(l.Brush)) +
               SldCss("stroke-width", "1") + "</Stroke></Mark><Size>8</Size></Graphic>"
               "</GraphicFill></Fill>";
    return "<Fill>" + SldCss("fill", ColourText(l.Brush)) + "</Fill>";
}

std::string SldRules(const GisStyleSource& s, GisLayer layer) {
    std::string out;
    // One rule serves all names, as font, size and colour are read from the feature. The size
    // comes from font_size_pt, a different field from the font_size that the QML reads in map
    // units.
    if (layer == GisLayer::Names)
        return "<Rule><Name>names</Name><TextSymbolizer><Label><ogc:PropertyName>text"
               "</ogc:PropertyName></Label><Font><CssParameter name=\"font-family\">"
               "<ogc:PropertyName>font_family</ogc:PropertyName></CssParameter>"
               "<CssParameter name=\"font-size\"><ogc:PropertyName>font_size_pt"
               "</ogc:PropertyName></CssParameter></Font><LabelPlacement><LinePlacement/>"
               "</LabelPlacement><Fill><CssParameter name=\"fill\"><ogc:PropertyName>font_color"
               "</ogc:PropertyName></CssParameter></Fill><VendorOption name=\"followLine\">true"
               "</VendorOption></TextSymbolizer></Rule>";
    for (const auto& [code, set] : LooksByCode(s.Map, layer)) {
        const std::string codeText = std::to_string(code);
        if (layer == GisLayer::Points) {
            const std::string svg = s.Pictures ? PointSignSvg(*s.Pictures, code) : std::string();
            // The fallback is the same 7-pixel black circle as in the QML. A sign is embedded as a
            // data URI at one pixel per cell, so the SLD stands without picture files beside it.
            const std::string graphic =
                svg.empty() ? "<Mark><WellKnownName>circle</WellKnownName><Stroke>" +
                                  SldCss("stroke", "#000000") + "</Stroke></Mark><Size>7</Size>"
                            : "<ExternalGraphic><OnlineResource xlink:type=\"simple\" "
                              "xlink:href=\"data:image/svg+xml;base64," +
                                  Base64(svg) +
                                  "\"/><Format>image/svg+xml</Format></ExternalGraphic><Size>" +
                                  std::to_string(kSignCells) + "</Size>";
            out += "<Rule><Name>" + codeText + "</Name><Title>" + Xml(ClassTitle(s, code)) +
                   "</Title><ogc:Filter>" + SldEquals("code", codeText) +
                   "</ogc:Filter><PointSymbolizer><Graphic>" + graphic +
                   "</Graphic></PointSymbolizer></Rule>";
            continue;
        }
        for (const Look& l : set) {
            // SLD rules do not nest, so the code is tested again in every look's filter, joined by
            // And with the pen fields. Without it, objects of another code with the same pen would
            // match as well.
            std::string filter = "<ogc:And>" + SldEquals("code", codeText) +
                                 SldEquals("pen_color", ColourText(l.Pen)) +
                                 SldEquals("pen_width", std::to_string(l.Width)) +
                                 SldEquals("pen_style", std::to_string(l.PenStyle));
            if (layer == GisLayer::Areas)
                filter += SldEquals("fill_color", ColourText(l.Brush)) +
                          SldEquals("fill_style", std::to_string(l.BrushStyle));
            filter += "</ogc:And>";
            // Fill comes before Stroke because the SLD schema fixes that order, and the outline is
            // painted over the fill.
            const std::string symbolizer =
                layer == GisLayer::Lines
                    ? "<LineSymbolizer>" + SldStroke(l) + "</LineSymbolizer>"
                    : "<PolygonSymbolizer>" + SldFill(l) + SldStroke(l) + "</PolygonSymbolizer>";
            out += "<Rule><Name>" + codeText + "</Name><Title>" + Xml(ClassTitle(s, code)) +
                   "</Title><ogc:Filter>" + filter + "</ogc:Filter>" + symbolizer + "</Rule>";
        }
    }
    return out;
}

std::string SldNamedLayer(const GisStyleSource& s, GisLayer layer, const std::string& name) {
    return "<NamedLayer><Name>" + Xml(name) + "</Name><UserStyle><Name>" + Xml(name) +
           "</Name><FeatureTypeStyle>" + SldRules(s, layer) +
           "</FeatureTypeStyle></UserStyle></NamedLayer>";
}

// Leaves the root element open for the named layers; kSldTail closes it. The ogc and xlink
// prefixes used in the filters and picture links are declared here, and without them the fragments
// would not parse.
constexpr std::string_view kSldHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<StyledLayerDescriptor version=\"1.0.0\" "
    "xmlns=\"http://www.opengis.net/sld\" xmlns:ogc=\"http://www.opengis.net/ogc\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://www.opengis.net/sld "
    "http://schemas.opengis.net/sld/1.0.0/StyledLayerDescriptor.xsd\">";
constexpr std::string_view kSldTail = "</StyledLayerDescriptor>\n";

}  // namespace

void WriteMapSld(const GisStyleSource& s, const std::string (&layerNames)[4],
                 const std::function<void(std::string_view)>& write) {
    write(kSldHead);
    // The loop number is cast straight to GisLayer, so the enum's values 0 to 3 must keep the
    // order of layerNames. The view handed to write points into a temporary string that dies when
    // the call ends, so the receiver must use or copy it at once.
    for (int i = 0; i < 4; ++i) write(SldNamedLayer(s, static_cast<GisLayer>(i), layerNames[i]));
    write(kSldTail);
}

std::string MapSld(const GisStyleSource& s, const std::string (&layerNames)[4]) {
    std::string out;
    // Shares WriteMapSld's sequence, so the text in memory and the streamed text are the same byte
    // for byte.
    WriteMapSld(s, layerNames, [&out](std::string_view piece) { out += piece; });
    return out;
}

std::string LayerSld(const GisStyleSource& s, GisLayer layer, const std::string& layerName) {
    // The same head and tail around a single layer make it a full document of its own.
    std::string out(kSldHead);
    out += SldNamedLayer(s, layer, layerName);
    out += kSldTail;
    return out;
}

}  // namespace travik
