// SPDX-License-Identifier: MIT
// --help and --version, and imgbuild's script named on the command line: the
// host answers them as its other command-line programs do, while the DOS
// executables read the same arguments exactly as they always have.
#include "tests/cases/tables.h"
#include "tests/cases/usage_texts.h"

namespace cases {

namespace {

struct Program {
    const char* name;
    const std::string& usage;
};

// What the DOS executable does with `arg` as its only argument (DOSBox's
// machine: a normal BIOS, CPUID 0402h, nothing in flash).
Case on_dos(const std::string& program, const std::string& arg) {
    Case c = make_case(program + "_dos" + (arg == "--help" ? "_help" : "_version"), program, {arg});
    c.where = Where::dos_only;
    if (program == "flashinv") {
        c.out = usage_texts::kFlashinv; // not "/D": the usage
        c.exit_code = 1;
    } else if (program == "ucload") {
        c.out = "\nERROR: Invalid switch '-'\n\n" + usage_texts::kUcload;
        c.exit_code = 255;
    } else if (program == "romprobe" || program == "cpustep") {
        c.exit_code = 2; // normal BIOS; model 0, stepping 2
    }
    // filever passes over an argument without a colon; imgbuild reads its
    // (empty) standard input; the tones play. lvlshow's row is in its table.
    return c;
}

} // namespace

std::vector<Case> host_options_cases() {
    const Program programs[] = {
        {"filever", usage_texts::kFilever}, {"flashinv", usage_texts::kFlashinv},
        {"lvlshow", usage_texts::kLvlshow}, {"imgbuild", usage_texts::kImgbuild},
        {"ucload", usage_texts::kUcload},   {"romprobe", usage_texts::kRomprobe},
        {"cpustep", usage_texts::kCpustep}, {"tonea", usage_texts::kTonea},
        {"toneb", usage_texts::kToneb},
    };
    std::vector<Case> t;
    for (const Program& p : programs) {
        Case help = make_case(std::string(p.name) + "_help", p.name, {"--help"});
        help.out = p.usage;
        help.err = "";
        help.where = Where::host_only;
        t.push_back(help);
        Case version = make_case(std::string(p.name) + "_version", p.name, {"--version"});
        version.out = usage_texts::version_of(p.usage);
        version.err = "";
        version.where = Where::host_only;
        t.push_back(version);
        if (std::string(p.name) != "lvlshow") {
            t.push_back(on_dos(p.name, "--help"));
            t.push_back(on_dos(p.name, "--version"));
        }
    }
    {
        // Only as the one argument: beside another it is an argument as before.
        Case c = make_case("filever_help_not_alone", "filever", {"--help", "--version"});
        c.err = "";
        t.push_back(c);
    }

    // imgbuild's script: a file argument on the host; under DOS the argument
    // is ignored and standard input (empty here) is the script.
    const std::string script = "BUFFER 0 2\r\nMOV 0 WORD 0x4241\r\nOUTPUT \"O.BIN\"\r\n";
    {
        Case c = make_case("imgbuild_script_file", "imgbuild", {"-v", "S.SCR"});
        c.files = {{"S.SCR", script}};
        c.out = "IMGBUILD  Revision:   1.4  \n"
                "Allocating buffer of 2 bytes.\n"
                "Buffer corresponds to 0x0 through 0x1.\n"
                "Moving 0x4241 into locations 0x0-0x1.\n"
                "Writing file O.BIN, 2 bytes\n"
                "from buffer address 0x0 to 0x1\n";
        c.err = "";
        c.expect_files = {{"O.BIN", "AB"}};
        c.where = Where::host_only;
        t.push_back(c);
    }
    {
        Case c = make_case("imgbuild_dash_is_standard_input", "imgbuild", {"-"});
        c.stdin_data = script;
        c.err = "";
        c.expect_files = {{"O.BIN", "AB"}};
        c.where = Where::host_only;
        t.push_back(c);
    }
    // Under DOS every argument but a first -v is ignored.
    struct Ignored {
        const char* name;
        std::vector<std::string> args;
    };
    const Ignored ignored[] = {{"imgbuild_dos_ignores_a_script_name", {"S.SCR"}},
                               {"imgbuild_dos_ignores_a_second_v", {"S.SCR", "-v"}},
                               {"imgbuild_dos_ignores_an_unknown_option", {"-vv"}}};
    for (const Ignored& i : ignored) {
        Case c = make_case(i.name, "imgbuild", i.args);
        c.files = {{"S.SCR", script}};
        c.err = "";
        c.absent_files = {"O.BIN"};
        c.where = Where::dos_only;
        t.push_back(c);
    }
    struct Refused {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    };
    const Refused refused[] = {
        {"imgbuild_missing_script",
         {"NONE.SCR"},
         "imgbuild: NONE.SCR: cannot be opened: No such file or directory\n"},
        {"imgbuild_directory_script",
         {"-v", "."},
         "imgbuild: .: cannot be opened: Is a directory\n"},
        {"imgbuild_extra_argument",
         {"A.SCR", "B.SCR"},
         "imgbuild: B.SCR: is an extra argument (one script file at most)\n" +
             usage_texts::kImgbuild},
        {"imgbuild_unknown_option",
         {"-x"},
         "imgbuild: -x: is not an option\n" + usage_texts::kImgbuild},
    };
    for (const Refused& r : refused) {
        Case c = make_case(r.name, "imgbuild", r.args);
        c.err = r.err;
        c.exit_code = 255;
        c.where = Where::host_only;
        t.push_back(c);
    }
    return t;
}

} // namespace cases
