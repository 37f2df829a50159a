#include "geodesy/Nomenclature.h"

#include "geodesy/Angles.h"

namespace travik {

namespace {

const char* const kMsgFirstLetter = "Первая буква должна быть латинская";
const char* const kMsgMillion = "Ошибка в номенклатуре масштаба 1:1 000 000";
const char* const kMsgScale = "Номенклатура не соответствует масштабу";
const char* const kMsgCapital = "Буква должна быть русская(А,Б,В,Г-заглавная";
const char* const kMsgRange36 = "Номер листа должен быть в пределах 1..36.";
const char* const kMsgScale100 = "Номенклатура не соответствует масштабу 1:100 000";
const char* const kMsgRange144 = "Номер листа должен быть в пределах 1..144.";
const char* const kMsgSmall = "Буква должна быть русская(а,б,в,г)";
const char* const kMsgRange4 = "Номер листа должен быть в пределах 1..4.";
const char* const kMsg1963 = "Ошибка в номенклатуре масштаба 1:100 000";

// UTF-8 to code points; a malformed byte becomes U+FFFD, which matches no letter.
std::u32string Decode(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 2) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
        } else {
            out.push_back(cp);
            i += len;
        }
    }
    return out;
}

// A run of decimal digits as a number; false for anything else (or an absurd length).
bool ReadNumber(std::u32string_view s, int& n) {
    if (s.empty() || s.size() > 6) return false;
    n = 0;
    for (char32_t c : s) {
        if (c < U'0' || c > U'9') return false;
        n = n * 10 + static_cast<int>(c - U'0');
    }
    return true;
}

// The sheet's edges, kept as whole (or half) arc seconds, which every level of the
// division is made of, so no rounding builds up between the levels.
struct Edges {
    double South = 0, North = 0, West = 0, East = 0;
};

constexpr double kDegSec = 3600;
constexpr double kMinSec = 60;

// Reads the text component by component; each component ends with "-".
class Components {
public:
    explicit Components(std::u32string t) : text_(std::move(t)) {}
    void Drop(size_t n) { pos_ = n >= text_.size() - pos_ ? text_.size() : pos_ + n; }
    std::u32string_view Next() const {
        const size_t end = text_.find(U'-', pos_);
        return std::u32string_view(text_).substr(
            pos_, end == std::u32string::npos ? std::u32string::npos : end - pos_);
    }
    void DropComponent() { Drop(Next().size() + 1); }
    std::u32string_view Chars(size_t from, size_t count) const {  // 1-based positions
        if (from - 1 >= text_.size()) return {};
        return std::u32string_view(text_).substr(from - 1, count);
    }

private:
    std::u32string text_;
    size_t pos_ = 0;
};

// Which quarter a component names at one level of the division, from the four symbols
// that stand for the north-west, north-east, south-west and south-east quarters.
// A component must be exactly one symbol: "АБ" names no quarter and is refused.
int Quarter(std::u32string_view comp, const char32_t (&symbols)[4]) {
    if (comp.size() != 1) return -1;
    for (int i = 0; i < 4; ++i)
        if (comp[0] == symbols[i]) return i;
    return -1;
}

// Takes the quarter of the sheet that `which` (0 NW, 1 NE, 2 SW, 3 SE) names.
void TakeQuarter(Edges& e, int which, double height, double width) {
    switch (which) {
        case 0:
            e.South = e.North - height;
            e.East = e.West + width;
            break;
        case 1:
            e.South = e.North - height;
            e.West = e.West + width;
            break;
        case 2:
            e.North = e.South + height;
            e.East = e.West + width;
            break;
        default:
            e.North = e.South + height;
            e.West = e.East - width;
            break;
    }
}

// The levels below 1:100 000: quarters of 10' x 15', 5' x 7'30" and 2'30" x 3'45".
// Returns the message of a fault, or nullptr.
const char* DivideBelow100000(int scale, Components& c, Edges& e) {
    if (scale != 50000 && scale != 25000 && scale != 10000) return nullptr;
    c.DropComponent();
    std::u32string_view comp = c.Next();
    if (comp.empty()) return kMsgScale;
    int q = Quarter(comp, {U'А', U'Б', U'В', U'Г'});
    if (q < 0) return kMsgCapital;
    TakeQuarter(e, q, 10 * kMinSec, 15 * kMinSec);
    if (scale == 50000) return nullptr;

    c.DropComponent();
    comp = c.Next();
    if (comp.empty()) return kMsgScale;
    q = Quarter(comp, {U'а', U'б', U'в', U'г'});
    if (q < 0) return kMsgSmall;
    TakeQuarter(e, q, 5 * kMinSec, 7 * kMinSec + 30);
    if (scale == 25000) return nullptr;

    c.DropComponent();
    comp = c.Next();
    if (comp.empty()) return kMsgScale;
    q = Quarter(comp, {U'1', U'2', U'3', U'4'});
    if (q < 0) return kMsgRange4;
    TakeQuarter(e, q, 2 * kMinSec + 30, 3 * kMinSec + 45);
    return nullptr;
}

NomenclatureResult Fault(const char* message) {
    NomenclatureResult r;
    r.Message = message;
    return r;
}

NomenclatureResult Done(const Edges& e, double axialDeg, double zone) {
    NomenclatureResult r;
    r.Ok = true;
    // Built from seconds with zero degrees, so a negative edge keeps its sign.
    const double s = DmsToRadians(0, 0, e.South), n = DmsToRadians(0, 0, e.North);
    const double w = DmsToRadians(0, 0, e.West), east = DmsToRadians(0, 0, e.East);
    r.Sheet.Corner[0] = {s, w};
    r.Sheet.Corner[1] = {n, w};
    r.Sheet.Corner[2] = {n, east};
    r.Sheet.Corner[3] = {s, east};
    r.Sheet.SheetAxialMeridian = DmsToRadians(axialDeg, 0, 0);
    r.Sheet.SheetZone = zone;
    return r;
}

}  // namespace

bool IsSheetScale1942(int scale) {
    switch (scale) {
        case 1000000:
        case 500000:
        case 200000:
        case 100000:
        case 50000:
        case 25000:
        case 10000:
            return true;
        default:
            return false;
    }
}

bool IsSheetScale1963(int scale) {
    return scale == 100000 || scale == 50000 || scale == 25000 || scale == 10000;
}

NomenclatureResult ParseNomenclature1942(int scale, std::string_view text) {
    std::u32string t = Decode(text);
    t.push_back(U'-');
    Components c(t);

    // Row letter A..V: 4-degree belts from the equator. Anything that is not a Latin
    // letter is refused; W..Z would put the sheet beyond the pole.
    char32_t first = t[0];
    if (first >= U'a' && first <= U'z') first = first - U'a' + U'A';
    if (first < U'A' || first > U'Z') return Fault(kMsgFirstLetter);
    if (first > U'V') return Fault(kMsgMillion);
    const double p = 4 * static_cast<double>(first - U'A') * kDegSec;

    // Column 31..60 from Greenwich eastward (30 is the last one west of it).
    int col = 0;
    if (!ReadNumber(c.Chars(3, 2), col) || col < 30 || col > 60) return Fault(kMsgMillion);
    const double zone = col - 30;
    const double q = 6 * static_cast<double>(col - 31) * kDegSec;
    const double axialDeg = 6.0 * (col - 31) + 3;

    Edges e{p, p + 4 * kDegSec, q, q + 6 * kDegSec};
    if (scale == 1000000) return Done(e, axialDeg, zone);

    c.Drop(5);
    std::u32string_view comp = c.Next();
    if (scale == 500000) {
        if (comp.empty()) return Fault(kMsgScale);
        const int k = Quarter(comp, {U'А', U'Б', U'В', U'Г'});
        if (k < 0) return Fault(kMsgCapital);
        TakeQuarter(e, k, 2 * kDegSec, 3 * kDegSec);
        return Done(e, axialDeg, zone);
    }
    if (scale == 200000) {
        if (comp.empty()) return Fault(kMsgScale);
        int n = 0;
        if (!ReadNumber(comp, n) || n < 1 || n > 36) return Fault(kMsgRange36);
        const int r = 6 - n / 6 + (n % 6 == 0 ? 1 : 0);  // row counted from the south
        const int m = n % 6 != 0 ? 60 * (n - 6 * (n / 6) - 1) : 300;
        e.North = p + r * 40 * kMinSec;
        e.South = e.North - 40 * kMinSec;
        e.West = q + m * kMinSec;
        e.East = e.West + 60 * kMinSec;
        return Done(e, axialDeg, zone);
    }

    if (comp.empty()) return Fault(kMsgScale100);
    int n = 0;
    if (!ReadNumber(comp, n) || n < 1 || n > 144) return Fault(kMsgRange144);
    const int r = 12 - n / 12 + (n % 12 == 0 ? 1 : 0);
    const int m = n % 12 != 0 ? 30 * (n - 12 * (n / 12) - 1) : 330;
    e.North = p + r * 20 * kMinSec;
    e.South = e.North - 20 * kMinSec;
    e.West = q + m * kMinSec;
    e.East = e.West + 30 * kMinSec;
    if (const char* msg = DivideBelow100000(scale, c, e)) return Fault(msg);
    return Done(e, axialDeg, zone);
}

NomenclatureResult ParseNomenclature1963(int scale, std::string_view text) {
    std::u32string t = Decode(text);
    t.push_back(U'-');
    Components c(t);

    // The column (characters 4 and 5) decides the zone; a column outside the four zones
    // of the system has no axial meridian and is refused before anything is computed.
    int col = 0;
    if (!ReadNumber(c.Chars(4, 2), col)) return Fault(kMsg1963);
    double axialDeg = 0;
    if (col > 37 && col <= 45)
        axialDeg = 57;
    else if (col > 45 && col <= 57)
        axialDeg = 63;
    else if (col > 57 && col <= 69)
        axialDeg = 69;
    else if (col > 69 && col <= 75)
        axialDeg = 75;
    else
        return Fault(kMsg1963);
    const double zone = (axialDeg - 3) / 6 + 1;

    // Rows of 20' from 34 deg 50' (row 19), columns of 30' from 55 deg 59' (column 38).
    int row = 0;
    if (!ReadNumber(c.Chars(1, 2), row) || row < 19) return Fault(kMsg1963);
    Edges e;
    e.North = (34 * kDegSec + 50 * kMinSec) + 20 * kMinSec * (row - 19);
    e.South = e.North - 20 * kMinSec;
    e.West = (55 * kDegSec + 59 * kMinSec) + 30 * kMinSec * (col - 38);
    e.East = e.West + 30 * kMinSec;

    // Stand on the column component: the quarters below 1:100 000 follow it.
    c.Drop(3);
    if (const char* msg = DivideBelow100000(scale, c, e)) return Fault(msg);
    return Done(e, axialDeg, zone);
}

}  // namespace travik
