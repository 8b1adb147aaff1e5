// SPDX-License-Identifier: MIT
// The sample update files in examples/: the committed bytes are what the
// generator writes, and an independent reader of the update format lists
// them with the signature and revision that ucload shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "tests/blackbox/runner.h"
#include "tests/case_name.h"

namespace {

// Runs the command through the shell and returns its standard output. A nonzero exit status fails
// the calling test but does not stop it, so the text gathered is still returned.
std::string command_output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char chunk[4096];
        size_t got;
        // The pipe is read to its end before pclose, so the command is not cut off or left waiting
        // on a full pipe.
        while ((got = fread(chunk, 1, sizeof chunk, p)) > 0)
            out.append(chunk, got);
        EXPECT_EQ(pclose(p), 0) << command;
    }
    return out;
}

TEST(SampleUpdates, GeneratorWritesTheCommittedFiles) {
    blackbox::TempDir out;
    // The generator writes below the directory it is given, so the committed files stay untouched.
    // Its printed text is dropped; command_output checks the exit status.
    command_output("python3 " + blackbox::source_path("examples/updates/make-updates.py") + " " +
                   out.path);
    for (const char* file : {"updates/ZOK.BIN", "updates/ZOK0683.BIN", "machine/nvram.bin"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(blackbox::read_file(out.path + "/" + file),
                  blackbox::read_file(blackbox::source_path(std::string("examples/") + file)));
    }
}

struct SampleCase {
    std::string name;
    const char* file;
    const char* signature; // as the tool prints it
    const char* revision;  // the low two digits that ucload -V shows
};

// GoogleTest finds this by its name and prints a failing case as its name instead of as raw bytes.
void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.name;
}

const SampleCase kSamples[] = {
    {"ZOK", "ZOK.BIN", "00000652", "34"},
    {"ZOK0683", "ZOK0683.BIN", "00000683", "10"},
};

class IucodeTool : public testing::TestWithParam<SampleCase> {};

TEST_P(IucodeTool, AgreesWithUcload) {
    const SampleCase& c = GetParam();
    const std::string tool = FWKIT_IUCODE_TOOL;
    // FWKIT_IUCODE_TOOL is fixed when the test is compiled. CMake's find_program leaves a value
    // with NOTFOUND in it when it finds nothing, and such a value must not be run as a command.
    ASSERT_EQ(tool.find("NOTFOUND"), std::string::npos)
        << "iucode_tool is neither on the search path nor in /usr/sbin: "
           "scripts/setup-deps --tests installs it";
    const std::string path = blackbox::source_path(std::string("examples/updates/") + c.file);
    // The quotes keep paths with spaces whole. Error output is merged in so that a failed match
    // below shows it.
    const std::string listing = command_output("'" + tool + "' -l '" + path + "' 2>&1");
    std::smatch m;
    // Group 1 is the signature, always eight digits, and group 2 the revision. The matches point
    // into listing, which therefore has to be a named string that outlives m.
    ASSERT_TRUE(std::regex_search(
        listing, m, std::regex("sig 0x([0-9a-f]{8}), .* rev 0x([0-9a-f]+), size 2048")))
        << listing;
    EXPECT_EQ(m[1].str(), c.signature);
    const std::string iucode_revision = m[2].str();

    // The same file now goes through ucload itself, whose whole output must be the one level line.
    blackbox::Run run;
    run.program = "ucload";
    run.args = {"-V", "-F:" + path};
    blackbox::Result r = blackbox::run(run);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, std::string("Patch Level ") + c.revision + "\n");
    // ucload shows only the low byte of the revision, so the last two digits are compared:
    // 0x00000034 would give 34. The pattern takes lower-case digits, so letters are raised first.
    std::string low_two = iucode_revision.substr(iucode_revision.size() - 2);
    for (char& ch : low_two)
        ch = static_cast<char>(std::toupper(ch));
    EXPECT_EQ(low_two, c.revision);
}

INSTANTIATE_TEST_SUITE_P(SampleUpdates, IucodeTool, testing::ValuesIn(kSamples),
                         case_name<SampleCase>);

} // namespace
