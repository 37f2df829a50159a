// The two independent DXF readers every drawing the tests write is checked with: GDAL's
// ogrinfo and Python's ezdxf (read normally and in recover mode, both audited).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "cli/CliRun.h"

namespace travik::test {

inline CliRun Shell(const std::string& cmd, const TempDir& dir) { return RunShell(cmd, dir.path); }

inline std::string Q(const std::string& s) { return "'" + s + "'"; }

// Facts ezdxf printed ("type LINE 12" -> facts["type LINE"] = "12", texts and layers listed).
struct EzdxfView {
    int status = -1;
    std::map<std::string, std::string> facts;
    std::vector<std::string> texts, layers, errors;
    std::string raw;
};

inline EzdxfView ReadWithEzdxf(const std::string& dxf, const TempDir& dir) {
    const CliRun r = Shell(Q(TRAVIK_PYTHON3) + " " + Q(std::string(TRAVIK_SOURCE_DIR) +
                                                   "/tests/read_dxf.py") + " " + Q(dxf),
                        dir);
    EzdxfView v;
    v.status = r.status;
    v.raw = r.out + r.err;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("text ", 0) == 0) v.texts.push_back(line.substr(5));
        else if (line.rfind("layer ", 0) == 0) v.layers.push_back(line.substr(6));
        else if (line.rfind("audit-error ", 0) == 0 || line.rfind("recover-error ", 0) == 0)
            v.errors.push_back(line);
        else if (line.rfind("type ", 0) == 0) {
            const auto sp = line.rfind(' ');
            v.facts[line.substr(0, sp)] = line.substr(sp + 1);
        } else {
            const auto sp = line.find(' ');
            if (sp != std::string::npos) v.facts[line.substr(0, sp)] = line.substr(sp + 1);
        }
    }
    return v;
}

// ogrinfo's listing of every feature.
inline CliRun ReadWithOgr(const std::string& dxf, const TempDir& dir) {
    return Shell(Q(TRAVIK_OGRINFO) + " -ro -al " + Q(dxf), dir);
}

// Both readers open the drawing without an error of their own and see its entities: ezdxf
// every one, ogrinfo every one but the shapes, which it leaves out.
inline void ExpectReadersOpen(const std::string& dxf, const TempDir& dir, int entities,
                              int shapes = 0) {
    EzdxfView ez = ReadWithEzdxf(dxf, dir);
    ASSERT_EQ(ez.status, 0) << ez.raw;
    EXPECT_EQ(ez.facts["audit-errors"], "0") << ez.raw;
    EXPECT_EQ(ez.facts["recover-errors"], "0") << ez.raw;
    EXPECT_EQ(ez.facts["entities"], std::to_string(entities)) << ez.raw;
    const CliRun ogr = ReadWithOgr(dxf, dir);
    ASSERT_EQ(ogr.status, 0) << ogr.err;
    int features = 0;
    for (std::size_t p = ogr.out.find("OGRFeature("); p != std::string::npos;
         p = ogr.out.find("OGRFeature(", p + 1))
        ++features;
    EXPECT_EQ(features, entities - shapes) << ogr.out;
}

}  // namespace travik::test
