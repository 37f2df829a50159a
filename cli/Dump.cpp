// dump MAP: the whole map as JSON, keyed by the field names of the records. Doubles are
// printed with 17 significant digits so that they read back to the same bits.
#include <cmath>
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "cli/InfoMapFiles.h"

namespace travik {

namespace {

// Turns one loaded map into a single JSON object on stdout. CmdDump loads the map, walks its lists
// and passes the records to the Dump functions, which append to one shared Json writer. The text
// gathers in memory and is written in one go at the end, so no JSON reaches stdout until all of it
// is built. The writer places the commas itself, but matching each Open with its Close, and
// following a Key with exactly one value, is left to the callers.
constexpr const char* kUsage =
    "usage: travik-cli dump MAP\n"
    "  Prints the map (objects, names, nodes, orientation) as JSON in UTF-8.\n"
    "  Names and Nodes are empty and Orientation is null when their files are missing.\n";

// Keeps no stack of open containers: one flag, fresh_, is enough, because a container that has
// just closed is itself an element of its parent, so whatever follows it there needs a comma.
class Json {
public:
    std::string out;

    void Key(const char* k) {
        Sep();
        // Quoted rather than Str, which would run Sep a second time and put a comma between this
        // separator and the key.
        Quoted(k);
        out += ':';
        // The value after the colon must get no comma. Two fields in a row come out as
        // "X":1,"Y":2.
        fresh_ = true;
    }
    void Str(const std::string& s) {
        Sep();
        Quoted(s);
    }
    void Quoted(const std::string& s) {
        out += '"';
        // Read as unsigned so that bytes from 0x80 up, as in UTF-8 Cyrillic, are not negative and
        // do not fall into the control-character branch; they pass through unchanged.
        for (unsigned char c : s) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out += buf;
                    } else {
                        out += static_cast<char>(c);
                    }
            }
        }
        out += '"';
    }
    void Int(long long v) {
        Sep();
        out += std::to_string(v);
    }
    // JSON has no NaN or infinity: those are written as null.
    void Dbl(double v) {
        Sep();
        if (!std::isfinite(v)) {
            out += "null";
            return;
        }
        char buf[32];
        // 0.1 comes out as 0.10000000000000001. The longest results, such as
        // -1.7976931348623157e+308, have 24 characters and fit the buffer.
        std::snprintf(buf, sizeof buf, "%.17g", v);
        out += buf;
    }
    void Null() {
        Sep();
        out += "null";
    }
    void Open(char c) {
        Sep();
        out += c;
        fresh_ = true;
    }
    void Close(char c) {
        out += c;
        // Needed for empty containers: after "Chars":[] the flag would still be set from Open, and
        // the next key would lose its comma.
        fresh_ = false;
    }
    void Pair(double x, double y) {
        Open('[');
        Dbl(x);
        Dbl(y);
        Close(']');
    }
    // Takes numbers, bools and enums; whatever is not floating point is cast to long long, so a
    // bool is written as 0 or 1. Strings go to the overload below.
    template <typename T>
    void Field(const char* k, T v) {
        Key(k);
        if constexpr (std::is_floating_point_v<T>)
            Dbl(v);
        else
            Int(static_cast<long long>(v));
    }
    void Field(const char* k, const std::string& v) {
        Key(k);
        Str(v);
    }
    // The key, then an array with item(*this, e) written for every element e of `items`.
    template <typename Items, typename Item>
    void Array(const char* k, const Items& items, Item item) {
        Key(k);
        Open('[');
        for (const auto& e : items) item(*this, e);
        Close(']');
    }

private:
    void Sep() {
        if (!fresh_) out += ',';
        fresh_ = false;
    }
    // Starts true so that the outermost brace gets no comma before it.
    bool fresh_ = true;
};

// A point is a two-element array, X first, not an object with named fields.
void DumpPoint(Json& j, const TXY& p) { j.Pair(p.X, p.Y); }

void DumpChars(Json& j, const TChars& c) {
    j.Open('{');
    j.Field("CharKind", c.CharKind);
    j.Field("CharText", c.CharText);
    j.Field("Placement", c.Placement);
    j.Field("X1", c.X1);
    j.Field("Y1", c.Y1);
    j.Field("X2", c.X2);
    j.Field("Y2", c.Y2);
    j.Field("FontName", c.FontName);
    // Any nonzero value becomes 1 here, while DumpName passes its font flags on as stored.
    j.Field("FontBold", c.FontBold ? 1 : 0);
    j.Field("FontItalic", c.FontItalic ? 1 : 0);
    j.Field("FontColor", c.FontColor);
    j.Field("FontSize", c.FontSize);
    j.Close('}');
}

void DumpObject(Json& j, const TObj& o) {
    j.Open('{');
    j.Field("Number", o.Number);
    j.Field("StartNode", o.StartNode);
    j.Field("EndNode", o.EndNode);
    j.Field("Kind", o.Kind);
    j.Field("SemCode", o.SemCode);
    j.Field("Figure", o.Figure);
    j.Field("Layer", o.Layer);
    j.Field("Text", o.Text);
    j.Field("PenColor", o.PenColor);
    j.Field("PenStyle", o.PenStyle);
    j.Field("PenWidth", o.PenWidth);
    j.Field("BrushStyle", o.BrushStyle);
    j.Field("BrushColor", o.BrushColor);
    j.Field("Reserved", o.Reserved);
    j.Array("Chars", o.Chars, DumpChars);
    j.Field("Width", o.Width);
    j.Field("Elevation", o.Elevation);
    j.Field("ExtraText", o.ExtraText);
    j.Array("Vertices", o.Vertices, DumpPoint);
    j.Close('}');
}

void DumpName(Json& j, const TNazv& n) {
    j.Open('{');
    j.Field("OldName", n.OldName);
    j.Field("NewName", n.NewName);
    j.Field("PointCount", n.PointCount());
    j.Array("Points", n.Points, DumpPoint);
    j.Field("FontName", n.FontName);
    j.Field("FontBold", n.FontBold);
    j.Field("FontItalic", n.FontItalic);
    j.Field("FontColor", n.FontColor);
    j.Field("FontSize", n.FontSize);
    j.Field("NameLayer", n.NameLayer);
    j.Field("Reserved", n.Reserved);
    j.Field("ReservedFlag", n.ReservedFlag);
    j.Close('}');
}

void DumpNode(Json& j, const TUzel& u) {
    j.Open('{');
    j.Field("Number", u.Number);
    j.Field("X", u.X);
    j.Field("Y", u.Y);
    j.Field("LinkCount", u.LinkCount);
    j.Close('}');
}

void DumpOrientation(Json& j, const OrientationRecord& r) {
    j.Open('{');
    j.Field("XMax", r.XMax);
    j.Field("XMin", r.XMin);
    j.Field("YMax", r.YMax);
    j.Field("YMin", r.YMin);
    j.Field("MeanV", r.MeanV);
    j.Field("MeanU", r.MeanU);
    j.Field("AxialMeridian", r.AxialMeridian);
    j.Field("MeanX", r.MeanX);
    j.Field("MeanY", r.MeanY);
    j.Field("CorrA", r.CorrA);
    j.Field("CorrB", r.CorrB);
    j.Field("PixelSize", r.PixelSize);
    j.Field("CoordKind", r.CoordKind);
    j.Field("OrnState", r.OrnState);
    j.Field("StretchX", r.StretchX);
    j.Field("StretchY", r.StretchY);
    j.Close('}');
}

}  // namespace

int CmdDump(const CommandArgs& args) {
    std::string mapArg;
    // A negative result means carry on; zero or more is the exit status to return at once.
    if (int rc = ParseMapArgs(args, kUsage, mapArg); rc >= 0) return rc;
    CliMap m = LoadMapForCli(mapArg);
    const MapState& map = m.ws.map;
    Json j;
    j.out.reserve(1 << 16);
    j.Open('{');
    j.Field("ObjectCounter", map.ObjectCounter);
    j.Field("NodeCount", map.NodeCount);
    // The lists hold pointers, dereferenced here without a test, so no entry may be null.
    j.Array("Objects", map.ObjectList, [](Json& j, const auto& o) { DumpObject(j, *o); });
    j.Array("Names", map.NameList, [](Json& j, const auto& n) { DumpName(j, *n); });
    j.Array("Nodes", map.NodeList, [](Json& j, const auto& u) { DumpNode(j, *u); });
    // Written before the branch, so the key is present whether or not there is an orientation.
    j.Key("Orientation");
    if (m.HasOrientation)
        DumpOrientation(j, m.ws.view.Orientation);
    else
        j.Null();
    j.Close('}');
    j.out += '\n';
    // The flush is checked too, since fwrite may only have filled the stdio buffer; a full disk
    // could otherwise end in exit status 0 with the output cut short.
    if (std::fwrite(j.out.data(), 1, j.out.size(), stdout) != j.out.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "travik-cli dump: write error\n");
        return 1;
    }
    return 0;
}

}  // namespace travik
