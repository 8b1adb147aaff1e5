// SPDX-License-Identifier: MIT
// imgbuild under DOS against the host build: the sample script over the
// full 128 KB default window, fed as DOS hands a redirected file over
// (CR LF line ends, Ctrl-Z and junk behind it), must write the same bytes.
#include <gtest/gtest.h>

#include "tests/blackbox/runner.h"
#include "tests/cases/tables.h"
#include "tests/dos/dosbox.h"

namespace {

TEST(DosImgbuild, FullWindowMatchesTheHostBuild) {
    std::string script = cases::source_file("examples/imgbuild/upper-image.scr");
    script = blackbox::replace_all(script, "../disk/video.bin", "VIDEO.BIN");
    script = blackbox::replace_all(script, "../machine/rom.bin", "ROM.BIN");
    script = blackbox::replace_all(script, "upper.bin", "UPPER.BIN");
    script = blackbox::replace_all(script, "optrom.bin", "OPTROM.BIN");
    const std::string video = cases::source_file("examples/disk/video.bin");
    const std::string rom = cases::source_file("examples/machine/rom.bin");

    blackbox::Run host;
    host.program = "imgbuild";
    host.args = {"-v"};
    host.stdin_data = script;
    host.files = {{"VIDEO.BIN", video}, {"ROM.BIN", rom}};
    blackbox::Result h = blackbox::run(host);
    ASSERT_EQ(h.exit_code, 0) << h.err;
    ASSERT_EQ(h.file("UPPER.BIN").size(), 131072u);

    dosbox::Session s;
    int step = s.add_step();
    s.put(step, "VIDEO.BIN", video);
    s.put(step, "ROM.BIN", rom);
    s.put(step, "IN.TXT",
          cases::dos_text(script) + "\x1a"
                                    "OUTPUT \"JUNK.BIN\"\r\n");
    s.run_program(step, "IMGBUILD.COM", {"-v"});
    ASSERT_TRUE(s.run());
    dosbox::StepResult r = s.result(step);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, cases::dos_text(h.out));
    EXPECT_TRUE(s.file(step, "UPPER.BIN") == h.file("UPPER.BIN"));
    EXPECT_TRUE(s.file(step, "OPTROM.BIN") == h.file("OPTROM.BIN"));
    EXPECT_FALSE(s.has_file(step, "JUNK.BIN"));
}

} // namespace
