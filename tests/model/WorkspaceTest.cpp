/*
 * Checks the values a newly built Workspace holds before any map is loaded: counters and current
 * selections at -1, no orientation, and the default font, scale range and title.
 */
#include <gtest/gtest.h>

#include "model/Workspace.h"

using namespace travik;

// The -1 in the counters stands for an empty map, so it must not be confused with 0, which is a
// valid object number.
TEST(Workspace, StartsWithTheInitialValuesOfAnEmptyProgram) {
    Workspace ws;
    EXPECT_EQ(ws.map.ObjectCounter, -1);
    EXPECT_EQ(ws.map.NodeCount, -1);
    EXPECT_EQ(ws.sel.CurrentSemCode, -1);
    EXPECT_EQ(ws.sel.CurrentLayer, -1);
    EXPECT_EQ(ws.ScaleRange, 5);
    EXPECT_EQ(ws.font.DefaultFontName, "Ariel");
    EXPECT_TRUE(ws.font.DefaultFontItalic);
    EXPECT_EQ(ws.font.DefaultFontSize, 8);
    EXPECT_FALSE(ws.view.Orientation.IsOriented());
    EXPECT_EQ(ws.TitlePrefix, "TRAVIK - Векторизатор ");
}
