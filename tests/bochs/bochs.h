// SPDX-License-Identifier: MIT
// Headless Bochs runs of the harness's check programs (see harness/harness.h
// for the line protocol and README.md for the machine).
//
// One run is one emulated PC: a 256 KB ROM image at FFFC0000h-FFFFFFFFh
// (Bochs's BIOS in its upper half), a processor model, and a boot floppy with
// the harness's boot sector and one check program. It runs under timeout, so
// a hang is a failure. FWKIT_BOCHS_KEEP=1 keeps each run's directory (its
// bochsrc, floppy, ROM image, standard output and bochs.log).
#ifndef FWKIT_TESTS_BOCHS_BOCHS_H
#define FWKIT_TESTS_BOCHS_BOCHS_H

#include <string>
#include <vector>

namespace bochs {

struct Machine {
    std::string program;   // a check program: "inventory" (build/<preset>/bochs/INVENTORY.BIN)
    std::string rom_image; // 256 KB; "" for Bochs's BIOS alone in the upper half
    std::string cpu = "cpu: model=bx_generic\n"; // bochsrc lines for the processor
    int timeout_seconds = 60;
    // A whole floppy image (a file) to boot in place of the harness's floppy
    // with `program`, and the debugger's commands (by default: continue).
    std::string floppy_image = "";
    std::string debugger_commands = "c\n";
};

struct Run {
    bool timed_out = false;
    bool done = false;              // DONE was reached
    std::vector<std::string> lines; // the protocol lines, in order
    std::string console;            // Bochs's whole standard output

    // The value of "RESULT name value" ("" when absent).
    std::string result(const std::string& name) const;
    // How step `name` ended: "RETURN", "EXIT 2", "FAULT 0D" ("" when absent).
    std::string step(const std::string& name) const;
    // The texts of every line with this keyword (OUT, ENV, ...), in order.
    std::vector<std::string> all(const std::string& keyword) const;
};

Run run(const Machine& machine);

// The text screen in the debugger's dump of B8000h-B8F9Fh ("xp /4000bx
// 0xb8000" in Machine::debugger_commands): 25 lines of 80 characters with
// their trailing blanks cut, "" when the dump is missing.
std::string text_screen(const Run& run);

// Bochs's BIOS (BIOS-bochs-latest, 128 KB).
std::string bios();
// The 256 KB ROM image: the lower 128 KB from `lower_description` (an
// imagegen description of FFFC0000h-FFFDFFFFh), then Bochs's BIOS with its
// zero area FFFF9D96h-FFFFCBFFh replaced by `zero_area_description`.
// Fails the test (and returns "") when a description does not build or the
// BIOS no longer has that zero area.
std::string rom_image(const std::string& lower_description,
                      const std::string& zero_area_description);
// A description file of tests/bochs/images/.
std::string description(const std::string& name);

} // namespace bochs

#endif
