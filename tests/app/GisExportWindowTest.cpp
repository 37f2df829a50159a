// "Экспорт в ГИС..." in the real window: the save dialog, the files GDAL reads back, and
// what the operator is told.
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <QMenu>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/ChildJob.h"
#include "tests/MemoryLimit.h"
#include "tests/app/WindowTestSupport.h"

namespace travik::test {
namespace {

namespace fs = std::filesystem;

class GisExportWindowTest : public ::testing::Test {
protected:
    void SetUp() override { window = MakeWindow(ui, scratch.ProgramDir()); }
    void TearDown() override { window.reset(); }
    void OpenMap(const std::string& base) {
        ui.openNames.push_back(base + ".bim");
        window->OpenFileClick();
    }
    QAction* A(const char* name) { return window->Action(name); }
    std::string Panel1(int i) { return window->StatusBar1->Text(i).toStdString(); }

    Scratch scratch;
    ScriptedWindowDialogs ui;
    std::unique_ptr<TForm1> window;
};

TEST_F(GisExportWindowTest, TheMenuItemBesideTheDxfExport) {
    QAction* item = A("GisExportMenu");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text().remove('&').toStdString(), "Экспорт в ГИС...");
    EXPECT_TRUE(item->isEnabled());
    auto* submenu = window->findChild<QMenu*>("ExprtMenu");
    ASSERT_TRUE(submenu);
    EXPECT_EQ(submenu->title().remove('&').toStdString(), "Экспорт ");
    EXPECT_TRUE(submenu->actions().contains(item));

    // No map: refused before any dialog.
    item->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Откройте файл.");
    EXPECT_TRUE(ui.exportDialogs.empty());
}

TEST_F(GisExportWindowTest, TheOpenMapToGeoPackageInItsSystem) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 6);
    OpenMap(base);
    ui.messages.clear();

    // Cancelled: nothing written.
    A("GisExportMenu")->trigger();
    ASSERT_EQ(ui.exportDialogs.size(), 1u);
    EXPECT_EQ(ui.exportDialogs[0][0], "Экспорт в ГИС");
    EXPECT_EQ(ui.exportDialogs[0][1], kGisExportFilter);
    // The suggested name is the map's own with .gpkg in place of .bim, here sheet.gpkg; the second
    // run shows that another name is accepted too.
    EXPECT_EQ(ui.exportDialogs[0][2], base + ".gpkg");
    EXPECT_FALSE(fs::exists(base + ".gpkg"));

    const std::string out = scratch.Path("export.gpkg");
    ui.exportNames.push_back(out);
    A("GisExportMenu")->trigger();
    EXPECT_TRUE(ui.messages.empty());  // no box: the system was known
    EXPECT_EQ(Panel1(4), "Экспорт в ГИС записан: " + out);

    GDALAllRegister();
    std::unique_ptr<GDALDataset> ds(GDALDataset::Open(out.c_str(), GDAL_OF_VECTOR));
    ASSERT_TRUE(ds);
    OGRLayer* lines = ds->GetLayerByName("lines");
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->GetFeatureCount(), 6);
    // Y in this map starts at 7 400 000, and its leading 7 is the zone number: EPSG 28407 is
    // Gauss-Kruger zone 7.
    EXPECT_STREQ(lines->GetSpatialRef()->GetAuthorityCode(nullptr), "28407");
    OGRFeatureUniquePtr f(lines->GetNextFeature());
    ASSERT_TRUE(f);
    // The window's own classifier names the code.
    EXPECT_STREQ(f->GetFieldAsString("class_name"), "Дороги");
    EXPECT_EQ(f->GetFieldAsInteger("code"), 41);
    // The exported number is used as an index into ObjectList, which works while the objects stand
    // in the order of their numbers.
    const TXY& v = window->ws().map.ObjectList[size_t(f->GetFieldAsInteger("number"))]->Vertices[0];
    // Map X runs north and Y runs east, while the exported geometry puts east first, so x is
    // compared with Y and y with X.
    EXPECT_DOUBLE_EQ(f->GetGeometryRef()->toLineString()->getX(0), v.Y);
    EXPECT_DOUBLE_EQ(f->GetGeometryRef()->toLineString()->getY(0), v.X);
}

TEST_F(GisExportWindowTest, AMapWithoutAKnownSystemIsExportedAndTheOperatorTold) {
    const std::string base = scratch.Path("local");
    OrientationRecord rec;
    rec.XMin = 1000;
    rec.XMax = 2000;
    // Y values of 3000 to 4500 carry no leading zone digits, so no system can be derived from
    // them, yet the export must still go through.
    rec.YMin = 3000;
    rec.YMax = 4500;
    WriteOrientationFile(base + ".orm", rec);
    MapState map;
    map.ObjectList.push_back(Line(0, 41, {{1100, 3100}, {1200, 3300}}));
    map.ObjectCounter = 0;
    WriteMapFile(map, base + ".bim");
    OpenMap(base);
    ui.messages.clear();

    const std::string out = scratch.Path("local.geojson");
    ui.exportNames.push_back(out);
    A("GisExportMenu")->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0],
              "Система координат карты не определена (координаты Y карты без номера зоны): "
              "файлы записаны без неё.");
    // GeoJSON output goes to one file per layer: local.geojson is turned into local_lines.geojson,
    // local_names.geojson and so on.
    EXPECT_TRUE(fs::exists(scratch.Path("local_lines.geojson")));
    EXPECT_NE(Panel1(4).find(scratch.Path("local_names.geojson")), std::string::npos);

    // A format GDAL cannot name from the file is refused with the reason.
    ui.exportNames.push_back(scratch.Path("local.xyz"));
    A("GisExportMenu")->trigger();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[1].find("формат не определяется"), std::string::npos) << ui.messages[1];
}

// An export that runs out of memory ends its own process, not the window: the operator is
// told, the files an earlier export wrote stay, nothing is left beside them, and the next
// export goes as usual.
TEST_F(GisExportWindowTest, AnExportThatRunsOutOfMemoryIsToldAndTheWindowGoesOn) {
    if (!kCanLimitMemory)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process on an allocation "
                        "it cannot make instead of failing it";
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 6);
    OpenMap(base);
    const std::string out = scratch.Path("out/x.shp");
    fs::create_directories(scratch.Path("out"));
    ui.exportNames.push_back(out);
    A("GisExportMenu")->trigger();
    const auto files = [&] {
        std::map<std::string, std::string> all;
        for (const auto& e : fs::directory_iterator(scratch.Path("out"))) {
            std::ifstream in(e.path(), std::ios::binary);
            all[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    };
    const auto before = files();
    ASSERT_GT(before.size(), 4u);
    ui.messages.clear();

    ::setenv(kJobMemoryVariable, "0", 1);
    ui.exportNames.push_back(out);
    A("GisExportMenu")->trigger();
    ::unsetenv(kJobMemoryVariable);
    ASSERT_EQ(ui.messages.size(), 1u);
    // Out of memory as the export's own code met it, or the child ended where a library
    // did not take it so well: either way said, and the window goes on.
    EXPECT_TRUE(ui.messages[0] == out + ": недостаточно памяти для экспорта" ||
                ui.messages[0].rfind(out + ": экспорт прерван (сигнал ", 0) == 0)
        << ui.messages[0];
    EXPECT_TRUE(files() == before);

    ui.messages.clear();
    ui.exportNames.push_back(out);
    A("GisExportMenu")->trigger();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Panel1(4).rfind("Экспорт в ГИС записан: ", 0), 0u);
}

}  // namespace
}  // namespace travik::test
