// The programs the package ships are built hardened, as Debian wants them: position
// independent, relocations read-only and bound at start (BIND_NOW), the stack protected and
// libc's checked functions called where the compiler saw the buffer's size.
#include <gtest/gtest.h>

#include <string>

#include "tests/TempDir.h"
#include "tests/cli/CliRun.h"

namespace travik {
namespace {

TEST(Hardening, TheShippedProgramsAreBuiltWithDebiansHardeningFlags) {
    test::TempDir scratch;
    if (test::RunShell("command -v readelf", scratch.path).status != 0)
        GTEST_SKIP() << "readelf (binutils) is not installed";
    const std::string bin = std::string(TRAVIK_DATA_DIR) + "/..";
    for (const char* program : {"travik", "travik-cli"}) {
        const std::string exe = "'" + bin + "/" + program + "'";
        const test::CliRun header = test::RunShell("readelf -h " + exe, scratch.path);
        ASSERT_EQ(header.status, 0) << header.err;
        EXPECT_NE(header.out.find("DYN (Position-Independent Executable file)"), std::string::npos)
            << program << "\n" << header.out;
        const test::CliRun dynamic = test::RunShell("readelf -d -l " + exe, scratch.path);
        ASSERT_EQ(dynamic.status, 0) << dynamic.err;
        EXPECT_NE(dynamic.out.find("GNU_RELRO"), std::string::npos) << program;
        EXPECT_TRUE(dynamic.out.find("BIND_NOW") != std::string::npos ||
                    dynamic.out.find("Flags: NOW") != std::string::npos)
            << program;
        const test::CliRun symbols = test::RunShell("readelf --dyn-syms -W " + exe, scratch.path);
        ASSERT_EQ(symbols.status, 0) << symbols.err;
        EXPECT_NE(symbols.out.find("__stack_chk_fail"), std::string::npos) << program;
#if defined(__OPTIMIZE__)
        // Fortified calls exist only where the optimizer ran (not in the debug build).
        EXPECT_NE(symbols.out.find("_chk@"), std::string::npos) << program;
#endif
    }
}

}  // namespace
}  // namespace travik
