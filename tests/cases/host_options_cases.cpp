// SPDX-License-Identifier: MIT
// --help and --version, and imgbuild's script named on the command line: the
// host answers them as its other command-line programs do, while the DOS
// executables read the same arguments exactly as they always have.
#include "tests/cases/tables.h"
#include "tests/cases/usage_texts.h"

namespace cases {

namespace {

// The line that --version adds on the host: the kit's name and version from
// the build ("fwkit 1.0").
const std::string kKitLine = std::string(FWKIT_KIT_NAME) + " " + FWKIT_KIT_VERSION + "\n";

struct Program {
    const char* name;
    const std::string& usage;
    const std::string& exit_codes;
    int output_failure_exit; // in place of 0 when standard output cannot be written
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
        {"filever", usage_texts::kFilever, usage_texts::kFileverExitCodes, 255},
        {"flashinv", usage_texts::kFlashinv, usage_texts::kFlashinvExitCodes, 1},
        {"lvlshow", usage_texts::kLvlshow, usage_texts::kLvlshowExitCodes, 255},
        {"imgbuild", usage_texts::kImgbuild, usage_texts::kImgbuildExitCodes, 255},
        {"ucload", usage_texts::kUcload, usage_texts::kUcloadExitCodes, 255},
        {"romprobe", usage_texts::kRomprobe, usage_texts::kRomprobeExitCodes, 255},
        {"cpustep", usage_texts::kCpustep, usage_texts::kCpustepExitCodes, 255},
        {"tonea", usage_texts::kTonea, usage_texts::kTonesExitCodes, 255},
        {"toneb", usage_texts::kToneb, usage_texts::kTonesExitCodes, 255},
    };
    std::vector<Case> t;
    for (const Program& p : programs) {
        Case help = make_case(std::string(p.name) + "_help", p.name, {"--help"});
        help.out = usage_texts::help_of(p.usage, p.exit_codes);
        help.err = "";
        help.where = Where::host_only;
        t.push_back(help);
        Case version = make_case(std::string(p.name) + "_version", p.name, {"--version"});
        version.out = usage_texts::version_of(p.usage) + kKitLine;
        version.err = "";
        version.where = Where::host_only;
        t.push_back(version);
        // A failed write of standard output fails the run.
        Case full = make_case(std::string(p.name) + "_help_to_a_full_disk", p.name, {"--help"});
        full.stdout_path = "/dev/full";
        full.err =
            std::string(p.name) + ": standard output: cannot be written: No space left on device\n";
        full.exit_code = p.output_failure_exit;
        full.where = Where::host_only;
        t.push_back(full);
        if (std::string(p.name) != "lvlshow") {
            t.push_back(on_dos(p.name, "--help"));
            t.push_back(on_dos(p.name, "--version"));
        }
    }
    {
        // Only as the one argument: beside another it is an argument as
        // before, which filever passes over (the host names it).
        Case c = make_case("filever_help_not_alone", "filever", {"--help", "--version"});
        c.err = "";
        c.where = Where::dos_only;
        t.push_back(c);
        c.name = "filever_help_not_alone_named";
        c.err = "filever: --help: is not a PREFIX:file argument; it is passed over\n"
                "filever: --version: is not a PREFIX:file argument; it is passed over\n";
        c.where = Where::host_only;
        t.push_back(c);
    }
    {
        // An argument the program does not use: one line each on the host,
        // standard output and exit code as under DOS.
        const std::string ignored = ": is an extra argument (none is taken); it is ignored\n";
        const struct {
            const char* program;
            std::vector<std::string> args;
            int exit_code;
        } extra[] = {{"romprobe", {"-x", "y"}, 2},
                     {"cpustep", {"-x"}, 0x52},
                     {"tonea", {"-x"}, 0},
                     {"toneb", {"/?"}, 0}};
        for (const auto& e : extra) {
            Case c = make_case(std::string(e.program) + "_extra_arguments", e.program, e.args);
            c.env = {"FWKIT_MACHINE=."}; // the working directory: no ROM, this processor
            c.files = {{"cpuid", "0652\n"}};
            c.err = "";
            for (const std::string& a : e.args)
                *c.err += e.program + (": " + a) + ignored;
            c.exit_code = e.exit_code;
            c.where = Where::host_only;
            t.push_back(c);
        }
        Case f = make_case("filever_arguments_without_prefix", "filever",
                           {"--hlep", "-h", "mainbios.bin"});
        f.err = "filever: --hlep: is not a PREFIX:file argument; it is passed over\n"
                "filever: -h: is not a PREFIX:file argument; it is passed over\n"
                "filever: mainbios.bin: is not a PREFIX:file argument; it is passed over\n";
        f.where = Where::host_only;
        t.push_back(f);
    }
    {
        // Written, then lost: a success becomes the failure code, while a
        // failure of the program's own keeps its code.
        Case ok = make_case("lvlshow_table_to_a_full_disk", "lvlshow", {"MB"});
        ok.stdout_path = "/dev/full";
        ok.err = "lvlshow: standard output: cannot be written: No space left on device\n";
        ok.exit_code = 255;
        ok.where = Where::host_only;
        t.push_back(ok);
        Case failed = make_case("filever_failure_to_a_full_disk", "filever", {"MB:IMAGE.BIN"});
        failed.files = {{"IMAGE.BIN", "@(#)1.00\n"}};
        failed.stdout_path = "/dev/full";
        failed.err = "filever: FWKIT_ENVBLK: is not set (it names the environment block file, 1 "
                     "to 32768 bytes)\n"
                     "filever: standard output: cannot be written: No space left on device\n";
        failed.exit_code = 4;
        failed.where = Where::host_only;
        t.push_back(failed);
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
