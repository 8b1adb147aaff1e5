// SPDX-License-Identifier: MIT
// ucload without a BIOS update service (DOSBox's BIOS, and the host without
// a machine, answer 86h), its show mode and its file errors.
#include "tests/cases/tables.h"
#include "tests/cases/usage_texts.h"

namespace cases {

namespace {

const std::string& kUsage = usage_texts::kUcload;

} // namespace

std::vector<Case> ucload_cases() {
    const std::string zok = source_file("examples/updates/ZOK.BIN");
    std::vector<Case> t;
    {
        Case c = make_case("show_level", "ucload", {"-V"});
        c.files = {{"ZOK.BIN", zok}};
        c.out = "Patch Level 34\n";
        t.push_back(c);
    }
    {
        Case c = make_case("show_level_named_file", "ucload", {"/v", "/f:OTHER.BIN"});
        c.files = {{"OTHER.BIN", zok + "trailing bytes"}};
        c.out = "Patch Level 34\n";
        t.push_back(c);
    }
    {
        Case c = make_case("load_without_service", "ucload");
        c.files = {{"ZOK.BIN", zok}};
        c.out = "\nERROR: Bios Update Function Not Implemented or not in Real Mode\n\n";
        c.exit_code = 255;
        t.push_back(c);
    }
    {
        Case c = make_case("short_file_show", "ucload", {"-V"});
        c.files = {{"ZOK.BIN", zok.substr(0, 2047)}};
        c.out = "ERROR: Invalid microcode binary file! (ZOK.BIN, 2047)\n";
        c.exit_code = 255;
        t.push_back(c);
    }
    {
        Case c = make_case("short_file_load", "ucload");
        c.files = {{"ZOK.BIN", zok.substr(0, 100)}};
        c.out = "ERROR: Invalid binary file 'ZOK.BIN;\n\nERROR: Undefined File Error\n\n";
        c.exit_code = 255;
        t.push_back(c);
    }
    {
        Case c = make_case("missing_file", "ucload", {"-V", "-F:NOSUCH.BIN"});
        c.err = "NOSUCH.BIN: No such file or directory\n";
        c.exit_code = 255;
        t.push_back(c);
    }
    {
        Case c = make_case("invalid_switch_then_argument", "ucload", {"-x", "abc"});
        c.out = "\nERROR: Invalid switch 'x'\n\n\nERROR: Invalid argument 'abc'\n\n" + kUsage;
        c.exit_code = 255;
        t.push_back(c);
    }
    {
        // The DOS C library writes the NUL byte like any other.
        Case c = make_case("lone_dash_echoes_nul", "ucload", {"-"});
        c.out = std::string("\nERROR: Invalid switch '\0'\n\n", 28) + kUsage;
        c.exit_code = 255;
        t.push_back(c);
    }
    {
        // The system's report for the empty name; the host build adds a line
        // that names it.
        Case c = make_case("empty_file_name", "ucload", {"-F:", "-V"});
        c.err = "No such file or directory\n";
        c.exit_code = 255;
        c.where = Where::dos_only;
        t.push_back(c);
        c.name = "empty_file_name_named";
        c.err = *c.err + "ucload: '': is an empty file name: No such file or directory\n";
        c.where = Where::host_only;
        t.push_back(c);
    }
    {
        Case c = make_case("help_wins_over_show", "ucload", {"-V", "-H"});
        c.out = kUsage;
        c.exit_code = 255;
        t.push_back(c);
    }
    return t;
}

} // namespace cases
