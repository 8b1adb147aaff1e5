// SPDX-License-Identifier: MIT
#include "tests/bochs/bochs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/blackbox/runner.h"
#include "tools/imagegen/image_description.h"

namespace fs = std::filesystem;

namespace bochs {

namespace {

// Boots a check program from a floppy image in the Bochs emulator and makes its console output
// available to tests. run() writes the floppy, the ROM, the debugger commands and the
// configuration into a temporary directory, starts bochs through the shell under a time limit and
// keeps the console lines that begin with a known keyword. Run::result, step and all look things
// up in those lines, while text_screen decodes memory dumps from the whole console text. rom_image
// prepares a ROM with test records that a caller can hand to run().
constexpr size_t kFloppySize = 1474560; // 1.44 MB
constexpr size_t kSector = 512;
constexpr size_t kMaxProgramSectors = 127; // 1000h:0100h up to 1000h:FF00h
constexpr size_t kSectorCountAt = 0x1FC;   // the boot sector's count word
constexpr size_t kBiosSize = 0x20000;
// The end is exclusive. The BIOS's last byte lies at FFFFFFFFh, so its base is FFFE0000h and the
// area covers FFFF9D96h to FFFFCBFFh.
constexpr size_t kZeroAreaStart = 0x19D96, kZeroAreaEnd = 0x1CC00; // in the BIOS

const char* const kKeywords[] = {"BEGIN", "RESULT", "STEP",  "OUT",  "ERR",
                                 "ENV",   "NOTE",   "FAULT", "EXIT", "DONE"};

std::string share_dir() {
    return FWKIT_BOCHS_SHARE;
}

std::string floppy(const std::string& program) {
    std::string boot = blackbox::read_file(std::string(FWKIT_BOCHS_BIN_DIR) + "/boot_sector.bin");
    std::string code = blackbox::read_file(std::string(FWKIT_BOCHS_BIN_DIR) + "/" + program);
    EXPECT_EQ(boot.size(), kSector) << "boot sector";
    EXPECT_FALSE(code.empty()) << "no check program " << program;
    // Rounded up: 513 bytes take 2 sectors.
    const size_t sectors = (code.size() + kSector - 1) / kSector;
    EXPECT_LE(sectors, kMaxProgramSectors) << program << " does not fit its segment";
    // The EXPECT checks above do not stop the test, so this makes sure that the count word lies
    // inside the string even when the boot sector was not read.
    boot.resize(kSector);
    // The count is stored low byte first, as the processor reads a word.
    boot[kSectorCountAt] = static_cast<char>(sectors & 0xFF);
    boot[kSectorCountAt + 1] = static_cast<char>(sectors >> 8);
    std::string image = boot + code;
    // Zeros fill the image up to the full size of the disk type that run() configures.
    image.resize(kFloppySize, '\0');
    return image;
}

// The keyword has to be a whole word: "OUT x" and a bare "OUT" count, "OUTPUT" does not.
bool starts_with_keyword(const std::string& line) {
    for (const char* k : kKeywords) {
        const std::string key = k;
        if (line.compare(0, key.size(), key) == 0 &&
            (line.size() == key.size() || line[key.size()] == ' '))
            return true;
    }
    return false;
}

// What follows "KEYWORD " on a line of that keyword.
bool after(const std::string& line, const std::string& keyword, std::string* rest) {
    // The space is part of the comparison, so a bare keyword such as "DONE" does not match.
    if (line.compare(0, keyword.size() + 1, keyword + " ") != 0)
        return false;
    *rest = line.substr(keyword.size() + 1);
    return true;
}

// What follows "KEYWORD NAME " on the first such line, or "".
std::string value_of(const Run& run, const std::string& keyword, const std::string& name) {
    // For "RESULT a 5", all("RESULT") yields "a 5" and the name "a" leaves "5". A name with
    // nothing after it gives "", as a missing one does.
    std::string rest;
    for (const std::string& v : run.all(keyword))
        if (after(v, name, &rest))
            return rest;
    return "";
}

} // namespace

std::string Run::result(const std::string& name) const {
    return value_of(*this, "RESULT", name);
}

std::string Run::step(const std::string& name) const {
    return value_of(*this, "STEP", name);
}

std::vector<std::string> Run::all(const std::string& keyword) const {
    std::vector<std::string> found;
    std::string rest;
    for (const std::string& l : lines)
        if (after(l, keyword, &rest))
            found.push_back(rest);
    return found;
}

std::string bios() {
    return blackbox::read_file(share_dir() + "/BIOS-bochs-latest");
}

std::string description(const std::string& name) {
    return blackbox::read_file(blackbox::source_path("tests/bochs/images/" + name));
}

std::string rom_image(const std::string& lower_description,
                      const std::string& zero_area_description) {
    std::string lower, zero_area, error;
    // ADD_FAILURE marks the test as failed but lets it run on, so each failure here also returns
    // "".
    if (!build_image(lower_description, &lower, &error) ||
        !build_image(zero_area_description, &zero_area, &error)) {
        ADD_FAILURE() << "description: " << error;
        return "";
    }
    std::string upper = bios();
    if (upper.size() != kBiosSize || lower.size() != kBiosSize ||
        zero_area.size() != kZeroAreaEnd - kZeroAreaStart) {
        ADD_FAILURE() << "sizes: BIOS " << upper.size() << ", lower part " << lower.size()
                      << ", zero area " << zero_area.size();
        return "";
    }
    // In an area of zeros the search finds a byte at or after the end, or npos, which is larger
    // than any offset; either way the test is false.
    if (upper.find_first_not_of('\0', kZeroAreaStart) < kZeroAreaEnd) {
        ADD_FAILURE() << "Bochs's BIOS has code in FFFF9D96h-FFFFCBFFh: this BIOS cannot hold "
                         "the records there";
        return "";
    }
    upper.replace(kZeroAreaStart, zero_area.size(), zero_area);
    // The BIOS has to be the upper half, because the ROM ends at the top of the address space,
    // where the processor starts.
    return lower + upper;
}

Run run(const Machine& machine) {
    // Removed on return, so everything the caller needs is read into the Run before that.
    blackbox::TempDir dir;
    const std::string d = dir.path;
    blackbox::write_file(d + "/floppy.img", machine.floppy_image.empty()
                                                ? floppy(machine.program)
                                                : blackbox::read_file(machine.floppy_image));
    std::string rom = machine.rom_image;
    // An empty rom_image, which is also what rom_image() returns after a failure, stands for the
    // plain BIOS with 128 KB of FFh below it.
    if (rom.empty())
        rom = std::string(kBiosSize, '\xFF') + bios();
    blackbox::write_file(d + "/rom.bin", rom);
    blackbox::write_file(d + "/commands", machine.debugger_commands);
    std::ostringstream conf;
    conf << "megs: 16\n"
         << "romimage: file=" << d << "/rom.bin\n"
         << "vgaromimage: file=" << share_dir() << "/VGABIOS-lgpl-latest\n"
         << "floppya: 1_44=" << d << "/floppy.img, status=inserted\n"
         << "boot: floppy\n"
         << "display_library: sdl2\n"
         << "port_e9_hack: enabled=1\n"
         << "log: " << d << "/bochs.log\n"
         << machine.cpu;
    blackbox::write_file(d + "/bochsrc", conf.str());

    // The dummy SDL drivers do without a display or sound device, and /dev/null gives the debugger
    // an end of file where it would wait for a key. timeout sends SIGTERM at the limit and SIGKILL
    // 2 seconds later.
    const std::string cmd = "cd \"" + d +
                            "\" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 2 " +
                            std::to_string(machine.timeout_seconds) +
                            " bochs -q -f bochsrc -rc commands < /dev/null > console.txt 2> "
                            "stderr.txt";
    const int status = std::system(cmd.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    // 127 is the code for a command that was not found.
    if (code == 127)
        ADD_FAILURE() << "bochs did not start (scripts/setup-deps installs it): "
                      << blackbox::read_file(d + "/stderr.txt");
    Run r;
    // timeout exits with 124 when the limit struck and 137 (128 + 9) when it took SIGKILL; -1
    // means that the shell itself did not exit normally.
    r.timed_out = code == 124 || code == 137 || code == -1;
    r.console = blackbox::read_file(d + "/console.txt");
    std::istringstream in(r.console);
    for (std::string line; std::getline(in, line);)
        if (starts_with_keyword(line))
            r.lines.push_back(line);
    // DONE has to be the last line kept, so a program that stops halfway, or reports more after
    // it, is not done.
    r.done = !r.lines.empty() && r.lines.back() == "DONE";
    // The copy gets a name of its own beside the directory, out of reach of the TempDir's removal.
    if (const char* keep = std::getenv("FWKIT_BOCHS_KEEP"); keep && *keep == '1') {
        const std::string copy = d + "-kept";
        fs::copy(d, copy, fs::copy_options::recursive);
        std::fprintf(stderr, "Bochs run kept in %s\n", copy.c_str());
    }
    return r;
}

// Joins the bytes of the dump lines in console order, so the debugger commands must dump the text
// memory from its start. Fewer than 4000 bytes give ""; beyond that, only the first 4000 are used.
std::string text_screen(const Run& run) {
    constexpr size_t kScreenBytes = 80 * 25 * 2; // a character and its attribute
    std::string cells;
    std::istringstream in(run.console);
    for (std::string line; std::getline(in, line);) {
        // "0x00000000000b8000 <bogus+       0>:\t0x42\t0x0b ..."
        const size_t colon = line.find(">:");
        if (line.compare(0, 7, "0x00000") != 0 || colon == std::string::npos)
            continue;
        // Reading starts behind ">:" and ends at the first word that is not a number; std::hex
        // accepts the 0x prefix.
        std::istringstream bytes(line.substr(colon + 2));
        for (unsigned value; bytes >> std::hex >> value;)
            cells += static_cast<char>(value);
    }
    if (cells.size() < kScreenBytes)
        return "";
    std::string screen;
    for (size_t row = 0; row < 25; ++row) {
        std::string text;
        // Only the even bytes are characters: row 1, column 0 is byte 160, and 161 is its
        // attribute.
        for (size_t col = 0; col < 80; ++col)
            text += cells[(row * 80 + col) * 2];
        // In a row of spaces find_last_not_of gives npos, and npos + 1 is 0, so the whole row is
        // erased and leaves an empty line.
        text.erase(text.find_last_not_of(' ') + 1);
        screen += text + "\n";
    }
    return screen;
}

} // namespace bochs
