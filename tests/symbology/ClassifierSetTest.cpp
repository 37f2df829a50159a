// Switching the classifier set between the two scale ranges.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "model/Workspace.h"
#include "platform/Error.h"
#include "platform/Rtf.h"
#include "symbology/Classifier.h"
#include "symbology/ClassifierSet.h"
#include "symbology/Pictures.h"

namespace travik {
namespace {

// Runs SwitchScaleRange against real classifier and picture files and checks that the workspace,
// the Classifier and the PictureFile move to the other range together or not at all. Each test
// first switches to the large range, so there is loaded state to lose, then asks for the small
// one. The first test lets the second switch succeed and looks at what survives in the selection.
// The second makes it fail twice, once for each file, and compares with values saved beforehand.
TEST(ScaleRangeSwitch, LoadsTheOtherSetAndLeavesNoSemanticsChosen) {
    Workspace ws;
    ws.ProgramDir = TRAVIK_DATA_DIR;
    Classifier classifier;
    PictureFile pictures;
    SwitchScaleRange(ws, kLargeScaleRange, classifier, pictures);
    EXPECT_EQ(ws.ScaleRange, 5);
    EXPECT_EQ(ws.SemanticsFileName, std::string(TRAVIK_DATA_DIR) + "/sem5n.smn");
    EXPECT_EQ(pictures.Path(), std::string(TRAVIK_DATA_DIR) + "/sem5n.ris");
    ASSERT_FALSE(classifier.empty());

    SelectSemantics(ws, classifier, 1);
    // Without a real code here, the later check for -1 would pass even if the switch never touched
    // the selection.
    ASSERT_NE(ws.sel.CurrentSemCode, -1);
    const TColor pen = ws.sel.CurrentPenColor;

    SwitchScaleRange(ws, kSmallScaleRange, classifier, pictures);
    EXPECT_EQ(ws.ScaleRange, 10);
    EXPECT_EQ(ws.sel.CurrentSemCode, -1);
    EXPECT_EQ(ws.sel.CurrentPenColor, pen);  // kept until another entry is chosen
    EXPECT_EQ(ws.SemanticsFileName, std::string(TRAVIK_DATA_DIR) + "/sem100n.smn");
    EXPECT_EQ(ws.PicturesFileName, std::string(TRAVIK_DATA_DIR) + "/sem100n.ris");
    EXPECT_FALSE(classifier.empty());
}

TEST(ScaleRangeSwitch, AFileThatCannotBeReadKeepsTheRangeInUse) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("travik-range-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Range 10 has only its classifier here.
    std::filesystem::copy_file(std::string(TRAVIK_DATA_DIR) + "/sem100n.smn", dir / "sem100n.smn",
                               std::filesystem::copy_options::overwrite_existing);
    Workspace ws;
    ws.ProgramDir = TRAVIK_DATA_DIR;
    Classifier classifier;
    PictureFile pictures;
    SwitchScaleRange(ws, kLargeScaleRange, classifier, pictures);
    const std::size_t lines = classifier.size();

    SelectSemantics(ws, classifier, 1);
    const std::int32_t code = ws.sel.CurrentSemCode;
    ASSERT_NE(code, -1);
    const std::size_t records = pictures.Records().size();
    // With no records loaded, the comparison after the failed switches would prove nothing.
    ASSERT_GT(records, 0u);

    // The range in use stays whole, whichever of the two files cannot be read.
    ws.ProgramDir = dir.string();
    // The classifier of range 10 can be read here and its pictures are absent, so a switch that
    // replaced the classifier before reading the pictures would be caught by the line count below.
    EXPECT_THROW(SwitchScaleRange(ws, kSmallScaleRange, classifier, pictures), TravikError);
    std::filesystem::copy_file(std::string(TRAVIK_DATA_DIR) + "/sem100n.ris", dir / "sem100n.ris");
    // Now the pictures are present and the classifier is at fault: its groups nest deeper than
    // kMaxRtfGroupDepth. The temporary stream closes at the end of the statement, so the bytes are
    // in the file before the next switch reads it.
    std::ofstream(dir / "sem100n.smn", std::ios::binary)
        << "{\\rtf1 " << std::string(kMaxRtfGroupDepth + 1, '{');
    EXPECT_THROW(SwitchScaleRange(ws, kSmallScaleRange, classifier, pictures), TravikError);
    // Checked once after both failures, since neither of them may leave a trace.
    EXPECT_EQ(ws.sel.CurrentSemCode, code);
    EXPECT_EQ(pictures.Records().size(), records);
    EXPECT_EQ(pictures.Path(), std::string(TRAVIK_DATA_DIR) + "/sem5n.ris");
    EXPECT_EQ(classifier.size(), lines);
    EXPECT_EQ(ws.ScaleRange, 5);
    EXPECT_EQ(ws.SemanticsFileName, std::string(TRAVIK_DATA_DIR) + "/sem5n.smn");
    EXPECT_EQ(ws.PicturesFileName, std::string(TRAVIK_DATA_DIR) + "/sem5n.ris");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace travik
