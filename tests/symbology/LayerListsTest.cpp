// The display and DXF layer list files and the files of their layers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/BinaryIO.h"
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

// A name that cannot be a codes file adds nothing at all: the list would name a layer
// without codes. Names are measured as the file system measures them, in bytes.
TEST(DisplayLayers, ANameThatCannotBeAFileAddsNothing) {
    auto letters = [](const char* utf8, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += utf8;
        return s;
    };
    const struct {
        std::string name;
        bool added;
    } cases[] = {
        {"../Sloys", false},
        {"Sloys", false},
        {"AcadSloys", false},
        {"..", false},
        {"a\\b", false},
        {letters("Ж", 130), false},  // 260 bytes
        {letters("Ж", 118), true},          // 236 bytes + ".rtf" = 240, with room to save
        {letters("Ж", 118) + "a", false},   // 241: one byte too many
        {letters("Ж", 119), false},
        {std::string(236, 'a'), true},
        {std::string(237, 'a'), false},
    };
    for (const auto& c : cases) {
        for (bool dxf : {false, true}) {
            TempDir dir;
            const char* listName = dxf ? kDxfLayerList : kDisplayLayerList;
            const std::string list = dir.program() + "/" + listName;
            WriteLayerList(list, {"Дороги"});
            const LayerEditResult r = dxf ? AddDxfLayer(dir.program(), c.name, "clRed", {"3100"})
                                          : AddDisplayLayer(dir.program(), c.name, {"3100"});
            std::vector<std::string> expected = {"Дороги"};
            if (c.added) expected.push_back(c.name);
            EXPECT_EQ(r, c.added ? LayerEditResult::Done : LayerEditResult::NoFileForName)
                << c.name.size() << " bytes";
            EXPECT_EQ(ReadLayerList(list), expected) << c.name.size() << " bytes";
            if (c.added) {
                EXPECT_EQ(ReadLayerCodes(dir.program() + (dxf ? "/AcadSloys/" : "/") + c.name +
                                             ".rtf",
                                         dxf ? 1 : 0),
                          std::vector<std::int32_t>{3100});
            }
        }
    }
    // The list file itself was never overwritten by codes, nor a file made outside.
    TempDir dir;
    AddDisplayLayer(dir.program(), "../Sloys", {"3100"});
    EXPECT_FALSE(FileExists((dir.path / "Sloys.rtf").string()));
}

// A display layer and a DXF layer of one name are two layers: adding, reading and deleting
// one leaves the other's file, also for a DXF layer of a set written when both kinds shared
// the file beside the lists.
TEST(LayerKinds, ADisplayLayerAndADxfLayerOfOneNameKeepFilesOfTheirOwn) {
    for (bool legacy : {false, true}) {
        SCOPED_TRACE(legacy ? "DXF layer beside the list" : "DXF layer in its folder");
        TempDir dir;
        const LayerFolders folders(dir.program());
        if (legacy) {
            WriteLayerList(dir.program() + "/" + kDxfLayerList, {"Дороги"});
            WriteTextListFile(dir.program() + "/Дороги.rtf", {"clRed", "41", "42"});
        } else {
            ASSERT_EQ(AddDxfLayer(folders, "Дороги", "clRed", {"41", "42"}), LayerEditResult::Done);
        }
        ASSERT_EQ(AddDisplayLayer(folders, "Дороги", {"300"}), LayerEditResult::Done);
        const auto dxfFile = DxfLayerFileToRead(folders, "Дороги");
        ASSERT_TRUE(dxfFile);
        const DxfLayerFile dxf = ReadDxfLayerFile(*dxfFile);
        EXPECT_EQ(dxf.ColorName, "clRed");
        EXPECT_EQ(dxf.Codes, (std::vector<std::int32_t>{41, 42}));
        EXPECT_EQ(CollectCodeFilter(folders, {"Дороги"}).Codes, std::vector<std::int32_t>{300});

        // The display layer goes: the DXF layer stays whole.
        RemoveLayer(folders, kDisplayLayerList, "Дороги");
        EXPECT_EQ(ReadDxfLayerFile(*DxfLayerFileToRead(folders, "Дороги")).Codes,
                  (std::vector<std::int32_t>{41, 42}));
        // And the other way round.
        ASSERT_EQ(AddDisplayLayer(folders, "Дороги", {"300"}), LayerEditResult::Done);
        RemoveLayer(folders, kDxfLayerList, "Дороги");
        EXPECT_FALSE(FileExists(*DxfLayerFileToRead(folders, "Дороги")));
        EXPECT_EQ(CollectCodeFilter(folders, {"Дороги"}).Codes, std::vector<std::int32_t>{300});
    }
}

// A DXF layer saved again under a name listed keeps its place in the list and takes the new
// colour and codes.
TEST(LayerKinds, ADxfLayerSavedAgainIsReplacedInPlace) {
    TempDir dir;
    const LayerFolders folders(dir.program());
    AddDxfLayer(folders, "Вода", "clBlue", {"31"});
    AddDxfLayer(folders, "Дороги", "clRed", {"41"});
    AddDxfLayer(folders, "Вода", "clAqua", {"3101"});
    EXPECT_EQ(ReadLayerList(dir.program() + "/" + kDxfLayerList),
              (std::vector<std::string>{"Вода", "Дороги"}));
    const DxfLayerFile f = ReadDxfLayerFile(*DxfLayerFileToRead(folders, "Вода"));
    EXPECT_EQ(f.ColorName, "clAqua");
    EXPECT_EQ(f.Codes, std::vector<std::int32_t>{3101});
}

// A codes file that cannot be written leaves the list as it was.
TEST(DisplayLayers, ACodesFileThatCannotBeWrittenLeavesTheListAlone) {
    TempDir dir;
    const std::string list = dir.program() + "/" + kDisplayLayerList;
    WriteLayerList(list, {"Дороги"});
    std::filesystem::create_directory(dir.program() + "/Вода.rtf");  // a folder stands there
    EXPECT_THROW(AddDisplayLayer(dir.program(), "Вода", {"3100"}), TravikError);
    EXPECT_EQ(ReadLayerList(list), std::vector<std::string>{"Дороги"});
}

// A layer's file and the list that names it change together: a list that cannot be written
// (a folder where the user's list goes) leaves the layer's file of the user as it was, the
// codes of a layer added anew as well as the file of a layer removed.
TEST(LayerFolders, AListThatCannotBeWrittenLeavesTheLayersFileAsItWas) {
    TempDir dir;
    const std::string prog = dir.program(), user = (dir.path / "user").string();
    std::filesystem::create_directories(user);
    const LayerFolders folders(user, prog);
    for (const char* list : {kDisplayLayerList, kDxfLayerList}) {
        WriteLayerList(prog + "/" + list, {"Реки"});
        std::filesystem::create_directory(user + "/" + list);
    }
    const std::string own = user + "/Реки.rtf";
    WriteTextListFile(own, {"clBlue", "3101"});
    const Bytes before = ReadWholeFile(own);
    const struct {
        const char* what;
        std::function<void()> edit;
    } edits[] = {
        {"display layer added", [&] { AddDisplayLayer(folders, "Реки", {"41"}); }},
        {"DXF layer added", [&] { AddDxfLayer(folders, "Реки", "clRed", {"41"}); }},
        {"display layer removed", [&] { RemoveLayer(folders, kDisplayLayerList, "Реки"); }},
        {"DXF layer removed", [&] { RemoveLayer(folders, kDxfLayerList, "Реки"); }},
    };
    for (const auto& e : edits) {
        EXPECT_THROW(e.edit(), TravikError) << e.what;
        ASSERT_TRUE(FileExists(own)) << e.what;
        EXPECT_EQ(ReadWholeFile(own), before) << e.what;
        EXPECT_FALSE(FileExists(own + ".bak")) << e.what;
    }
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
    DxfLayerFile f = ReadDxfLayerFile(dir.program() + "/AcadSloys/Рельеф.rtf");
    EXPECT_EQ(f.ColorName, "clOlive");
    EXPECT_EQ(f.Codes, (std::vector<std::int32_t>{2130, 3100}));

    EXPECT_TRUE(ChangeDxfLayerColor(dir.program(), "Рельеф", "clNavy"));
    f = ReadDxfLayerFile(dir.program() + "/AcadSloys/Рельеф.rtf");
    EXPECT_EQ(f.ColorName, "clNavy");
    EXPECT_EQ(f.Codes, (std::vector<std::int32_t>{2130, 3100}));

    // A layer without a file gets none: nothing to change the colour of.
    EXPECT_FALSE(ChangeDxfLayerColor(dir.program(), "Нет такого", "clRed"));
    EXPECT_FALSE(FileExists(dir.program() + "/AcadSloys/Нет такого.rtf"));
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

// The user's folder is read first and is the only one written; the lists that came with
// the program are read for what it does not hold, so an installed program finds its
// layers, and the user's changes never touch the program's files.
TEST(LayerFolders, TheUsersFolderFirstThenTheProgramsOwnLists) {
    TempDir dir;
    const std::string prog = dir.program(), user = (dir.path / "user").string();
    std::filesystem::create_directories(user);
    WriteLayerList(prog + "/" + kDisplayLayerList, {"Реки", "Дороги"});
    WriteTextListFile(prog + "/Реки.rtf", {"3101"});
    WriteTextListFile(prog + "/Дороги.rtf", {"41"});
    WriteLayerList(prog + "/" + kDxfLayerList, {"Вода"});
    WriteTextListFile(prog + "/Вода.rtf", {"clBlue", "31"});
    auto bytesOf = [](const std::string& path) { return ReadWholeFile(path); };
    std::vector<std::pair<std::string, Bytes>> shipped;
    for (const char* f : {"Sloys.rtf", "AcadSloys.rtf", "Реки.rtf", "Дороги.rtf", "Вода.rtf"})
        shipped.emplace_back(prog + "/" + f, bytesOf(prog + "/" + f));
    const LayerFolders folders(user, prog);
    const std::string ownList = user + "/" + kDisplayLayerList;

    // Nothing of the user's yet: everything comes from the program's folder.
    EXPECT_EQ(LayerListToRead(folders, kDisplayLayerList), prog + "/" + kDisplayLayerList);
    EXPECT_EQ(CollectCodeFilter(folders, {"Реки", "Дороги"}).Codes, (std::vector<std::int32_t>{3101, 41}));
    EXPECT_EQ(ReadDxfLayerFile(*DxfLayerFileToRead(folders, "Вода")).ColorName, "clBlue");

    // A layer added goes to the user's list, which starts from the program's.
    ASSERT_EQ(AddDisplayLayer(folders, "Леса", {"71"}), LayerEditResult::Done);
    EXPECT_EQ(ReadLayerList(ownList), (std::vector<std::string>{"Реки", "Дороги", "Леса"}));
    EXPECT_EQ(LayerListToRead(folders, kDisplayLayerList), ownList);
    EXPECT_EQ(CollectCodeFilter(folders, {"Реки", "Леса"}).Codes, (std::vector<std::int32_t>{3101, 71}));
    // A layer of the program's made anew by the user: the user's codes are read.
    ASSERT_EQ(AddDisplayLayer(folders, "Реки", {"3102"}), LayerEditResult::Done);
    EXPECT_EQ(CollectCodeFilter(folders, {"Реки"}).Codes, (std::vector<std::int32_t>{3102}));
    // Removing a layer that came with the program takes it off the user's list only.
    RemoveLayer(folders, kDisplayLayerList, "Дороги");
    EXPECT_EQ(ReadLayerList(ownList), (std::vector<std::string>{"Реки", "Леса", "Реки"}));
    // A layer in neither folder is named by the user's file.
    EXPECT_EQ(CollectCodeFilter(folders, {"Нет"}).Message, "Файл " + user + "/Нет.rtf не существует.");

    // The DXF colour of a program's layer is changed in a copy of the user's.
    EXPECT_TRUE(ChangeDxfLayerColor(folders, "Вода", "clNavy"));
    EXPECT_EQ(ReadTextListFile(user + "/AcadSloys/Вода.rtf"),
              (std::vector<std::string>{"clNavy", "31"}));
    EXPECT_EQ(*DxfLayerFileToRead(folders, "Вода"), user + "/AcadSloys/Вода.rtf");
    EXPECT_FALSE(ChangeDxfLayerColor(folders, "Нет", "clNavy"));
    EXPECT_EQ(AddDxfLayer(folders, "Дороги", "clRed", {"41"}), LayerEditResult::Done);
    EXPECT_EQ(ReadLayerList(user + "/" + kDxfLayerList), (std::vector<std::string>{"Вода", "Дороги"}));

    for (const auto& [path, bytes] : shipped) EXPECT_EQ(bytesOf(path), bytes) << path;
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
