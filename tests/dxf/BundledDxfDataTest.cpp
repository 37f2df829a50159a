// The DXF layer set and the shape source the build puts into the data folder: a new user
// exports every code of the bundled classifier, and every point sign finds its own shape.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "dxf/DxfExport.h"
#include "dxf/DxfObjects.h"
#include "symbology/Classifier.h"
#include "symbology/LayerLists.h"

namespace travik {
namespace {

const std::string kData = TRAVIK_DATA_DIR;

std::vector<std::int32_t> ClassifierCodes() {
    std::vector<std::int32_t> codes;
    for (const char* file : {"sem5n.smn", "sem100n.smn"}) {
        const Classifier c = LoadClassifier(kData + "/" + file);
        for (const std::string& line : c.Lines)
            if (auto code = ParseClassifierInt(ClassifierField(line, 1))) codes.push_back(*code);
    }
    return codes;
}

TEST(BundledDxfData, EveryClassifierCodeIsOnALayerWithAKnownColour) {
    const DxfLayerListT layers =
        BuildDxfLayerList(kData, ReadLayerList(kData + "/" + kDxfLayerList));
    ASSERT_FALSE(layers.empty());
    std::set<std::string> gridNames;
    for (const GridColor& g : ColorGridColors()) gridNames.insert(g.Name);
    for (const TSloy& s : layers) EXPECT_TRUE(gridNames.count(s.ColorName)) << s.LayerName;
    const std::vector<std::int32_t> codes = ClassifierCodes();
    ASSERT_GT(codes.size(), 100u);
    for (std::int32_t code : codes) EXPECT_NE(ALayer(layers, code), nullptr) << code;
    // Names are exported on "Zemlya": the set defines that layer.
    bool zemlya = false;
    for (const TSloy& s : layers) zemlya |= s.LayerName == kNamesLayer;
    EXPECT_TRUE(zemlya);
}

TEST(BundledDxfData, ShapeSourceHasAShapeForEveryPointSign) {
    std::ifstream in(kData + "/" + kShapeSourceName, std::ios::binary);
    ASSERT_TRUE(in);
    const ShapeNames shapes(std::string((std::istreambuf_iterator<char>(in)), {}));
    for (const char* k : {"K1", "K3", "K6"}) EXPECT_EQ(shapes.Lookup(k), k);
    for (std::int32_t code : ClassifierCodes()) {
        const std::string wanted = WantedShapeName(code);
        EXPECT_EQ(shapes.Lookup(wanted), wanted) << code;
    }
    // A name that is no sign still falls back to K3.
    EXPECT_EQ(shapes.Lookup("no such sign"), "K3");
}

}  // namespace
}  // namespace travik
