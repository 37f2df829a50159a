// The display and DXF layer list files and the files of their layers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Rtf.h"
#include "symbology/Classifier.h"
#include "symbology/LayerLists.h"
#include "symbology/ProgramDir.h"
#include "tests/TempDir.h"

namespace travik {
namespace {

// A temporary folder with the program's folder inside it.
struct TempDir : test::TempDir {
    TempDir() { std::filesystem::create_directories(path / "program"); }
    std::string program() const { return (path / "program").string(); }
};

TEST(LayerFilePath, NamesThatCannotBeAFileBesideTheLists) {
    const std::pair<std::string, bool> cases[] = {
        {"Гидрография", true}, {"дороги и мосты", true}, {"", false},    {".", false},
        {"..", false},         {"../escape", false},     {"a/b", false}, {"a\\b", false},
        {"tab\there", false},  {"Sloys", false},  // would overwrite the display layer list
        {"AcadSloys", false},                     // and the DXF layer list
    };
    for (const auto& [name, ok] : cases) {
        const std::optional<std::string> p = LayerFilePath("/prog", name);
        EXPECT_EQ(p.has_value(), ok) << name;
        if (ok) {
            EXPECT_EQ(*p, "/prog/" + name + ".rtf");
        }
    }
}

TEST(DisplayLayers, AddReadAndRemove) {
    TempDir dir;
    const Classifier c = ClassifierFromLines(
        {"Реки;3100;0;1;1;8;0;", "Озера; 3230;0;1;1;1;0;", "Дороги;130;0;1;1;8;0;"});
    const std::string list = dir.program() + "/Sloys.rtf";
    EXPECT_TRUE(ReadLayerList(list).empty());  // no list yet

    EXPECT_EQ(AddDisplayLayer(dir.program(), "", SelectedCodeFields(c, {0})),
              LayerEditResult::NoName);
    EXPECT_EQ(AddDisplayLayer(dir.program(), "Вода", {}), LayerEditResult::NoCodes);
    EXPECT_FALSE(FileExists(list));

    ASSERT_EQ(AddDisplayLayer(dir.program(), "Вода", SelectedCodeFields(c, {0, 1})),
              LayerEditResult::Done);
    ASSERT_EQ(AddDisplayLayer(dir.program(), "Дороги", SelectedCodeFields(c, {2})),
              LayerEditResult::Done);
    EXPECT_EQ(ReadLayerList(list), (std::vector<std::string>{"Вода", "Дороги"}));
    EXPECT_EQ(ReadTextListFile(dir.program() + "/Вода.rtf"),
              (std::vector<std::string>{"3100", " 3230"}));  // the code fields as written
    EXPECT_EQ(ReadLayerCodes(dir.program() + "/Вода.rtf"), (std::vector<std::int32_t>{3100, 3230}));

    // The same name again: listed twice, its codes file replaced.
    ASSERT_EQ(AddDisplayLayer(dir.program(), "Вода", SelectedCodeFields(c, {1})),
              LayerEditResult::Done);
    EXPECT_EQ(ReadLayerList(list), (std::vector<std::string>{"Вода", "Дороги", "Вода"}));
    EXPECT_EQ(ReadLayerCodes(dir.program() + "/Вода.rtf"), (std::vector<std::int32_t>{3230}));

    RemoveLayer(dir.program(), kDisplayLayerList, "Вода");
    EXPECT_FALSE(FileExists(dir.program() + "/Вода.rtf"));
    EXPECT_EQ(ReadLayerList(list), (std::vector<std::string>{"Дороги", "Вода"}));

    // A selection that is not a whole layer name leaves the list as it is.
    RemoveLayer(dir.program(), kDisplayLayerList, "Дор");
    EXPECT_EQ(ReadLayerList(list), (std::vector<std::string>{"Дороги", "Вода"}));
}

TEST(DisplayLayers, UnsafeNameIsListedButWritesNoFile) {
    TempDir dir;
    EXPECT_EQ(AddDisplayLayer(dir.program(), "../Sloys", {"3100"}), LayerEditResult::NoFileForName);
    EXPECT_EQ(ReadLayerList(dir.program() + "/Sloys.rtf"), (std::vector<std::string>{"../Sloys"}));
    EXPECT_FALSE(FileExists((dir.path / "Sloys.rtf").string()));
    RemoveLayer(dir.program(), kDisplayLayerList, "../Sloys");
    EXPECT_TRUE(ReadLayerList(dir.program() + "/Sloys.rtf").empty());
}

TEST(LayerCodes, PlainTextAndFaults) {
    TempDir dir;
    const std::string path = dir.program() + "/plain.rtf";
    std::ofstream(path, std::ios::binary) << "2130\r\n 2131 \r\n\r\n";
    EXPECT_EQ(ReadLayerCodes(path), (std::vector<std::int32_t>{2130, 2131}));

    std::ofstream(path, std::ios::binary) << "2130\r\nclRed\r\n2131\r\n";
    try {
        ReadLayerCodes(path);
        FAIL() << "no error";
    } catch (const TravikError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find(path), std::string::npos) << msg;
        EXPECT_NE(msg.find("line 2"), std::string::npos) << msg;
    }
    EXPECT_THROW(ReadLayerCodes(dir.program() + "/missing.rtf"), TravikError);
}

TEST(DxfLayers, ColourThenCodes) {
    TempDir dir;
    const Classifier c =
        ClassifierFromLines({"Горизонтали;2130;0;1;1;8;0;", "Реки;3100;0;1;1;8;0;"});
    EXPECT_EQ(AddDxfLayer(dir.program(), "Рельеф", "", {"2130"}), LayerEditResult::NoColor);
    EXPECT_EQ(AddDxfLayer(dir.program(), "", "clRed", {"2130"}), LayerEditResult::NoName);
    EXPECT_EQ(AddDxfLayer(dir.program(), "Рельеф", "clRed", {}), LayerEditResult::NoCodes);
    ASSERT_EQ(AddDxfLayer(dir.program(), "Рельеф", "clOlive", SelectedCodeFields(c, {0, 1})),
              LayerEditResult::Done);
    EXPECT_EQ(ReadLayerList(dir.program() + "/AcadSloys.rtf"),
              (std::vector<std::string>{"Рельеф"}));
    DxfLayerFile f = ReadDxfLayerFile(dir.program() + "/Рельеф.rtf");
    EXPECT_EQ(f.ColorName, "clOlive");
    EXPECT_EQ(f.Codes, (std::vector<std::int32_t>{2130, 3100}));

    EXPECT_TRUE(ChangeDxfLayerColor(dir.program(), "Рельеф", "clNavy"));
    f = ReadDxfLayerFile(dir.program() + "/Рельеф.rtf");
    EXPECT_EQ(f.ColorName, "clNavy");
    EXPECT_EQ(f.Codes, (std::vector<std::int32_t>{2130, 3100}));

    // A layer without a file gets none: nothing to change the colour of.
    EXPECT_FALSE(ChangeDxfLayerColor(dir.program(), "Нет такого", "clRed"));
    EXPECT_FALSE(FileExists(dir.program() + "/Нет такого.rtf"));
}

// The codes of the ticked display layers: each layer's codes after the previous one's, and
// every way the collection stops with the message the dialog shows.
TEST(CodeFilter, CollectedFromTickedLayers) {
    TempDir dir;
    const std::string p = dir.program();
    WriteTextListFile(p + "/Вода.rtf", {"3100", " 3230", ""});
    WriteTextListFile(p + "/Дороги.rtf", {"130", "3100"});
    WriteTextListFile(p + "/Пусто.rtf", {""});
    WriteTextListFile(p + "/Плохой.rtf", {"130", "12x"});
    struct Case {
        std::vector<std::string> ticked;
        std::vector<std::int32_t> codes;
        std::string message;  // a fragment of it; empty: success
    } cases[] = {
        {{"Вода"}, {3100, 3230}, ""},
        {{"Дороги", "Вода"}, {130, 3100, 3100, 3230}, ""},  // 3100 of both layers twice
        {{}, {}, kNoLayersChosen},
        {{"Пусто"}, {}, kNoLayersChosen},
        {{"Вода", "Нет"}, {}, "Файл " + p + "/Нет.rtf не существует."},
        {{"a/b"}, {}, "Файл " + p + "/a/b.rtf не существует."},
        {{"Вода", "Плохой"}, {}, "line 2"},
        {{"Плохой"}, {}, "Плохой.rtf"},
    };
    for (const Case& k : cases) {
        const CodeFilterChoice got = CollectCodeFilter(p, k.ticked);
        const std::string label = ::testing::PrintToString(k.ticked);
        EXPECT_EQ(got.Codes, k.codes) << label;
        if (k.message.empty()) {
            EXPECT_EQ(got.Message, "") << label;
        } else {
            EXPECT_NE(got.Message.find(k.message), std::string::npos) << label << ": " << got.Message;
        }
    }
}

// The layer folder: the program's own when files can be made there, else the user's (made
// when missing), else none. The folder running as root can always write into an existing
// folder, so the read-only case is a program folder that cannot be written as a folder.
TEST(ChooseLayerDir, ProgramFolderWhenWritableElseTheUsers) {
    TempDir dir;
    const std::string prog = dir.program(), user = (dir.path / "user" / "travik").string();
    const std::string aFile = (dir.path / "plain").string();
    WriteTextListFile(aFile, {"x"});
    const struct {
        std::string program, user, expected;
    } cases[] = {
        {prog, user, prog},
        {aFile, user, user},           // not a folder: nothing can be made in it
        {"", user, user},
        {aFile, aFile + "/sub", ""},   // the user's folder cannot be made either
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseLayerDir(c.program, c.user), c.expected) << c.program << " | " << c.user;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(c.expected) / ".travik-write-probe"));
    }
    EXPECT_TRUE(std::filesystem::is_directory(user));
}

}  // namespace
}  // namespace travik
