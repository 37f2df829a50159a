// The classifier and sign pictures that the build writes into the data folder: both
// ranges load, name every code the drawing, print and export rules know, and give their
// groups and styles as a topographic map draws them.
#include <gtest/gtest.h>

#include <set>

#include "platform/FileReplace.h"
#include "platform/Rtf.h"
#include "symbology/Classifier.h"
#include "symbology/LayerLists.h"
#include "symbology/Pictures.h"

namespace travik {
namespace {

// The folder is fixed at compile time by the TRAVIK_DATA_DIR macro, so the tests read real files
// from disk. The paths put a "/" after it, so the value needs no slash at its end.
const std::string kData = TRAVIK_DATA_DIR;

// Codes that some drawing rule of either range, the print signs or the DXF export name,
// with the elevation points and the contours.
const std::vector<std::int32_t> kNamedCodes = {
    // screen, 1:10 000 and smaller
    902,
    2131,
    741,
    780,
    790,
    840,
    850,
    860,
    870,
    880,
    1160,
    1650,
    1660,
    1670,
    1680,
    1690,
    1700,
    2221,
    2222,
    2290,
    2310,
    2370,
    2800,
    3150,
    3320,
    3330,
    3420,
    3430,
    4010,
    4720,
    4730,
    4750,
    930,
    940,
    2270,
    2300,
    1891,
    2410,
    2560,
    1490,
    // screen, 1:500 to 1:5000
    1581,
    1582,
    2541,
    1583,
    1161,
    1371,
    1140,
    1150,
    1152,
    1154,
    3680,
    3681,
    3710,
    3861,
    3862,
    3970,
    3971,
    4740,
    4741,
    4742,
    4743,
    // print points
    10,
    30,
    50,
    51,
    52,
    53,
    3711,
    3732,
    3733,
    70,
    80,
    4791,
    110,
    111,
    112,
    113,
    114,
    115,
    116,
    117,
    118,
    119,
    290,
    291,
    292,
    660,
    661,
    670,
    671,
    680,
    690,
    691,
    692,
    710,
    890,
    891,
    892,
    893,
    1060,
    1080,
    1081,
    4781,
    1061,
    1065,
    1066,
    1067,
    1071,
    1077,
    1227,
    3010,
    1090,
    1101,
    1104,
    1103,
    1110,
    1111,
    1112,
    1122,
    1130,
    5121,
    1170,
    1171,
    1172,
    1280,
    1281,
    1401,
    1402,
    1810,
    1811,
    2061,
    2062,
    2065,
    2069,
    2250,
    3340,
    2920,
    2950,
    2951,
    3041,
    3042,
    3070,
    3300,
    3301,
    3302,
    3481,
    4591,
    3700,
    3690,
    3790,
    3791,
    3810,
    3900,
    3901,
    3902,
    3903,
    3905,
    3908,
    3940,
    3941,
    3951,
    3980,
    3990,
    3991,
    4011,
    4350,
    4351,
    4360,
    4370,
    4380,
    4390,
    4400,
    4420,
    4430,
    4440,
    4040,
    4060,
    4090,
    4110,
    4120,
    4150,
    4160,
    4162,
    4180,
    4190,
    4220,
    4250,
    4260,
    4261,
    4270,
    4280,
    4290,
    4300,
    4322,
    4340,
    4562,
    4590,
    6001,
    // print lines and areas
    210,
    220,
    230,
    331,
    440,
    450,
    460,
    461,
    465,
    470,
    480,
    490,
    491,
    492,
    493,
    500,
    645,
    1952,
    2020,
    2140,
    2390,
    2680,
    2681,
    3294,
    240,
    420,
    430,
    2121,
    1330,
    1190,
    1191,
    1193,
    1196,
    1197,
    1225,
    1226,
    1228,
    1229,
    1752,
    1892,
    1893,
    2510,
    3293,
    3660,
    841,
    861,
    1671,
    1672,
    4753,
    4754,
    2000,
    3321,
    3350,
    4751,
    4752,
    2801,
    2802,
    4721,
    4761,
    4763,
    4770,
    4771,
    822,
    823,
    825,
    1550,
    1551,
    1552,
    1553,
    1561,
    1562,
    1563,
    1570,
    1590,
    1931,
    1932,
    1933,
    1940,
    3291,
    3492,
    4017,
    3292,
    999,
    // DXF export
    172,
    1198,
    2071,
    1820,
    1142,
    1151,
    1153,
    1155,
    1320,
    1350,
    1370,
    1500,
    1530,
    130,
    140,
    150,
    160,
    170,
    180,
    1210,
    1230,
    1300,
    1310,
    1750,
    2110,
    2170,
    2480,
    2490,
    3080,
    3100,
    3230,
    3510,
    4000,
    5110,
    5210,
    4780,
    4782,
    4790,
    4800,
    4820,
    4830,
    4860,
    4870,
    12,
    // elevation points and contours
    12,
    50,
    60,
    70,
    2130,
    2131,
    2132,
    2133,
    2134,
};

// The parameter is a file stem, not a path: a test adds ".smn" to it for the classifier and ".ris"
// for the pictures, so one stem names a pair of files that must agree with each other.
class BundledClassifier : public testing::TestWithParam<const char*> {};

TEST_P(BundledClassifier, NamesEveryCodeTheRulesUse) {
    const Classifier c = LoadClassifier(kData + "/" + GetParam() + ".smn");
    std::vector<std::int32_t> missing;
    // A few codes stand in the list twice (12, 50, 70 and 2131), since several rules name them.
    // That only repeats the lookup; if such a code were missing, it would be gathered twice.
    for (std::int32_t code : kNamedCodes)
        if (!SemanticName(c, code)) missing.push_back(code);
    // Only the first missing code is printed, so after adding it to the classifier the test may
    // fail again with the next one.
    EXPECT_TRUE(missing.empty()) << "first missing: " << (missing.empty() ? 0 : missing[0]);
}

TEST_P(BundledClassifier, EntriesAreGroupedUnderHeaders) {
    const Classifier c = LoadClassifier(kData + "/" + GetParam() + ".smn");
    // This check is fatal because the loop below would pass without testing anything on an empty
    // classifier.
    ASSERT_GT(c.size(), 100u);
    std::set<std::int32_t> codes;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const ClassifierEntry e = ParseClassifierLine(c.Lines[i]);
        // insert gives false in second when the code is already in the set, so a repeated code
        // fails at its second line and the message names it.
        EXPECT_TRUE(codes.insert(e.Code).second) << "code twice: " << e.Code;
        EXPECT_GE(e.PenWidth, 1) << c.Lines[i];
        // The shown name is looked up in the whole classifier, because for a member it depends on
        // a header line as well as on its own. The check after it is fatal since the optional is
        // dereferenced below. A member's shown name must come out longer than its own field, dots
        // included.
        const std::optional<std::string> name = SemanticName(c, e.Code);
        ASSERT_TRUE(name) << c.Lines[i];
        // Every entry is a group header or a member shown with its header's prefix.
        EXPECT_TRUE(GroupHeaderPrefix(c.Lines[i]) ||
                    (e.Name.rfind("...", 0) == 0 && name->size() > e.Name.size()))
            << c.Lines[i];
    }
}

TEST_P(BundledClassifier, StylesOfATopographicMap) {
    const Classifier c = LoadClassifier(kData + "/" + GetParam() + ".smn");
    // Parses the lines one by one and gives the first entry with the code. If there is none, the
    // failure is recorded but the test goes on with a default entry, so the style checks that
    // follow may report failures of their own; look at the "no code" message first.
    auto entry = [&](std::int32_t code) {
        for (const std::string& line : c.Lines) {
            const ClassifierEntry e = ParseClassifierLine(line);
            if (e.Code == code) return e;
        }
        ADD_FAILURE() << "no code " << code;
        return ClassifierEntry{};
    };
    // A TColor holds red in the low byte, green in the next and blue in bits 16 to 23. The contour
    // colour 0x2D52A0 is thus red 160, green 82, blue 45. Blue must be strictly above red here, so
    // greys and black do not pass.
    auto blueish = [](TColor col) { return ((col >> 16) & 0xFF) > (col & 0xFF); };
    const ClassifierEntry contour = entry(2130);
    EXPECT_EQ(contour.PenColor, 0x2D52A0u);  // brown
    EXPECT_EQ(entry(2132).PenStyle, 1);      // supplementary contours dashed
    EXPECT_TRUE(blueish(entry(3100).PenColor));
    const ClassifierEntry lake = entry(3230);
    // The fill style is checked along with the colour, because a clear brush (style 1) would leave
    // the colour unseen.
    EXPECT_EQ(lake.BrushStyle, 0);
    EXPECT_TRUE(blueish(lake.BrushColor));
    const ClassifierEntry forest = entry(3600);
    EXPECT_EQ(forest.BrushStyle, 0);
    // Green is compared with red only; the blue byte is left free.
    EXPECT_GT((forest.BrushColor >> 8) & 0xFF, forest.BrushColor & 0xFF);  // green fill
    EXPECT_EQ(entry(210).PenStyle, 1);                                     // dirt roads dashed
}

TEST_P(BundledClassifier, PicturesForThePointSigns) {
    const PictureFile pictures(kData + "/" + GetParam() + ".ris");
    const Classifier c = LoadClassifier(kData + "/" + GetParam() + ".smn");
    // A sample of point codes, not all of them. Code 12 has to stay in this list, because the spot
    // height check below uses its record without testing the pointer again.
    for (std::int32_t code : {10, 12, 30, 50, 60, 70, 1401, 3300, 6001}) {
        const PictureRecord* p = pictures.Find(code);
        ASSERT_NE(p, nullptr) << code;
        // A record of no pixels would be found and still draw nothing, so finding it is not
        // enough.
        EXPECT_GT(p->Count, 0) << code;
    }
    // The spot height is a dot on its point: its pixels surround the anchor cell.
    const PictureRecord* spot = pictures.Find(12);
    // X and Y are parallel arrays of which the first Count items are used. A pixel is on the
    // anchor only if both coordinates match at the same index, which is why they are tested
    // together for each k.
    bool anchor = false;
    for (int k = 0; k < spot->Count; ++k)
        anchor |= spot->X[k] == kPictureAnchor && spot->Y[k] == kPictureAnchor;
    EXPECT_TRUE(anchor);
    ASSERT_LE(pictures.Records().size(), kPictureIndexSize);
    // The check in the other direction: each picture in the file must belong to a code that the
    // classifier names, not only the sampled codes.
    for (const PictureRecord& r : pictures.Records())
        EXPECT_TRUE(SemanticName(c, r.Code)) << "picture of an unknown code " << r.Code;
}

// Each test above runs once for each stem. The test names end in the index, not the stem: /0 is
// sem5n and /1 is sem100n.
INSTANTIATE_TEST_SUITE_P(Ranges, BundledClassifier, testing::Values("sem5n", "sem100n"));

TEST(BundledLayerLists, DisplayListIsEmptyAndEveryDxfLayerHasItsFile) {
    // The file must exist and be empty. Its existence is checked by itself, so that a missing file
    // is not taken for an empty list, and emptiness is checked both as layer names and as plain
    // lines of text.
    const std::string display = kData + "/" + kDisplayLayerList;
    EXPECT_TRUE(FileExists(display));
    EXPECT_TRUE(ReadLayerList(display).empty()) << display;
    EXPECT_EQ(ReadTextListFile(display).size(), 0u) << display;
    // The DXF layers a new user exports with (their codes are checked with the export).
    const std::vector<std::string> dxf = ReadLayerList(kData + "/" + kDxfLayerList);
    EXPECT_GE(dxf.size(), 5u);
    for (const std::string& name : dxf) {
        // In the DXF layers' own folder, where no display layer writes.
        const auto path = DxfLayerFilePath(kData, name);
        // The path is an optional, so this has to be fatal before it is dereferenced. A name that
        // gives no path and a path without a file are reported apart.
        ASSERT_TRUE(path) << name;
        ASSERT_TRUE(FileExists(*path)) << *path;
        const DxfLayerFile f = ReadDxfLayerFile(*path);
        // rfind with position 0 matches only at the start, so "clRed" passes and "Red" does not.
        EXPECT_EQ(f.ColorName.rfind("cl", 0), 0u) << name;
        EXPECT_FALSE(f.Codes.empty()) << name;
    }
}

}  // namespace
}  // namespace travik
