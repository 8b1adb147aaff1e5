// SPDX-License-Identifier: MIT
// imgbuild: scripts as DOS hands them over, CR LF line ends and a Ctrl-Z at
// the end; every message on standard error.
#include "tests/cases/tables.h"

namespace cases {

std::vector<Case> imgbuild_cases() {
    std::vector<Case> t;
    {
        Case c = make_case("crlf_lines_counted", "imgbuild");
        c.stdin_data = "BUFFER 0 2\r\n\r\nMOV 0 WORD 0x4241\r\nOUTPUT \"O.BIN\"\r\nfoo\r\n";
        c.err = "syntax error on line 5\n";
        c.expect_files = {{"O.BIN", "AB"}};
        t.push_back(c);
    }
    {
        Case c = make_case("ctrl_z_ends_input", "imgbuild");
        c.stdin_data = "BUFFER 0 1\r\nOUTPUT \"O.BIN\"\r\n\x1aOUTPUT \"P.BIN\"\r\n";
        c.err = "";
        c.expect_files = {{"O.BIN", std::string(1, '\0')}};
        t.push_back(c);
    }
    {
        Case c = make_case("ctrl_z_inside_a_line", "imgbuild");
        c.stdin_data = "BUFFER 0 1\r\nOUTPUT \"O.BIN\"\x1a\r\n";
        c.err = "syntax error on line 2\n";
        c.exit_code = 1;
        t.push_back(c);
    }
    {
        Case c = make_case("lone_cr_is_no_line_end", "imgbuild");
        c.stdin_data = "BUFFER 0\r1\r\n";
        c.err = "syntax error on line 1\n";
        t.push_back(c);
    }
    {
        Case c = make_case("verbose_fill_and_sum", "imgbuild", {"-v"});
        c.stdin_data = "BUFFER 0xF0000 - 0xF000F\r\nMOV 0xF0000 16 WORD 0x1234\r\n"
                       "SUB 0xF000F BYTESUM 0xF0000 16\r\nOUTPUT \"S.BIN\"\r\n\x1a";
        std::string image;
        for (int i = 0; i < 8; ++i)
            image += "\x34\x12";
        image[15] = static_cast<char>(0x12 - 0x30); // the 16 bytes now sum to 0
        c.expect_files = {{"S.BIN", image}};
        c.out = "IMGBUILD  Revision:   1.4  \n"
                "Allocating buffer of 16 bytes.\n"
                "Buffer corresponds to 0xf0000 through 0xf000f.\n"
                "Moving 0x1234 into locations 0xf0000-0xf000f.\n"
                "Subtracting 0x30 from location 0xf000f.\n"
                "Writing file S.BIN, 16 bytes\n"
                "from buffer address 0xf0000 to 0xf000f\n";
        c.err = "";
        t.push_back(c);
    }
    {
        // The new file is written beside the old one and swapped in (on DOS:
        // the old one renamed aside first); nothing is left behind.
        Case c = make_case("output_replaces_a_file", "imgbuild");
        c.stdin_data = "BUFFER 0 3\r\nMOV 0 3 BYTE 0x41\r\nOUTPUT \"OLD.BIN\"\r\n";
        c.files = {{"OLD.BIN", std::string(5000, 'z')}};
        c.err = "";
        c.expect_files = {{"OLD.BIN", "AAA"}};
        c.absent_files = {"IMGBUILD.$$$", "FWKOLD.$$$"};
        t.push_back(c);
    }
    {
        // Files of the user's that carry the names the swap uses are left
        // alone: the next free name is taken instead.
        Case c = make_case("output_replace_spares_the_users_files", "imgbuild");
        c.stdin_data = "BUFFER 0 3\r\nMOV 0 3 BYTE 0x41\r\nOUTPUT \"OLD.BIN\"\r\n";
        c.files = {{"OLD.BIN", std::string(5000, 'z')},
                   {"FWKOLD.$$$", "mine"},
                   {"IMGBUILD.$$$", "also mine"}};
        c.err = "";
        c.expect_files = {
            {"OLD.BIN", "AAA"}, {"FWKOLD.$$$", "mine"}, {"IMGBUILD.$$$", "also mine"}};
        c.absent_files = {"IMGBUILD.$$1", "FWKOLD.$$1"};
        t.push_back(c);
    }
    {
        // With every temporary name taken, the output fails before it
        // touches anything: the old file and the user's files stay. (The
        // host names the cause first; the DOS executable never does.)
        Case c = make_case("output_with_every_temporary_name_taken", "imgbuild");
        c.stdin_data = "BUFFER 0 3\r\nOUTPUT \"OLD.BIN\"\r\n";
        c.files = {{"OLD.BIN", std::string(5000, 'z')}};
        for (const char* name :
             {"IMGBUILD.$$$", "IMGBUILD.$$1", "IMGBUILD.$$2", "IMGBUILD.$$3", "IMGBUILD.$$4",
              "IMGBUILD.$$5", "IMGBUILD.$$6", "IMGBUILD.$$7", "IMGBUILD.$$8", "IMGBUILD.$$9"})
            c.files.push_back({name, name});
        c.expect_files = c.files;
        c.err = "FATAL ERROR on line 2: Cannot open file.\n";
        c.exit_code = 255;
        c.where = Where::dos_only;
        t.push_back(c);
        // The host's new file then takes a name of its own: names left by
        // runs that were killed never stop the output for good.
        c.name = "output_with_every_temporary_name_taken_host";
        c.err = "imgbuild: OLD.BIN: every name for its new file is taken, the first by "
                "IMGBUILD.$$$ (left by a run that could not remove it?); the new file takes a "
                "name of its own instead\n";
        c.exit_code = 0;
        c.expect_files[0].bytes = std::string(3, '\0');
        c.where = Where::host_only;
        t.push_back(c);
    }
    {
        // Line numbers are counted in 32 bits.
        Case c = make_case("line_numbers_beyond_16_bits", "imgbuild");
        for (int i = 0; i < 65536; ++i)
            c.stdin_data += "\r\n";
        c.stdin_data += "foo\r\n";
        c.err = "syntax error on line 65537\n";
        t.push_back(c);
    }
    {
        // A device is written to directly, never replaced.
        Case c = make_case("output_to_the_nul_device", "imgbuild");
        c.stdin_data = "BUFFER 0 16\r\nOUTPUT \"NUL\"\r\n";
        c.err = "";
        c.absent_files = {"NUL", "IMGBUILD.$$$"};
        c.where = Where::dos_only;
        t.push_back(c);
    }
    return t;
}

} // namespace cases
