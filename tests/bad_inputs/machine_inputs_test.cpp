// SPDX-License-Identifier: MIT
// Bad inputs to the machine model and to filever's image files, run against
// the built programs: each row states the one line on standard error, the exit
// code, and that nothing was lost (a machine file that breaks its rule counts
// as absent: the run ends as it does without the file; the machine's files
// and the block are as such a run leaves them).
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/blackbox/private_tmpfs.h"
#include "tests/blackbox/runner.h"
#include "tests/case_name.h"

namespace fs = std::filesystem;

namespace {

// The sample machine's files, which every row starts from.
std::map<std::string, std::string> sample_machine() {
    // Read anew from the source tree on each call, so a test changes its own copy and leaves the
    // examples as they are.
    std::map<std::string, std::string> files;
    for (const char* name : {"flash.bin", "rom.bin", "cpuid", "pci.cfg", "nvram.bin"})
        files[name] = blackbox::read_file(blackbox::source_path("examples/machine/") + name);
    return files;
}

// The regular files of a directory and their bytes (only the size of a file
// too big to be any machine file's).
std::map<std::string, std::string> regular_files(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        // symlink_status does not follow links, so a link to /dev/zero is passed over like a FIFO
        // or a directory. Reading either the device or a FIFO without a writer would not come to
        // an end.
        if (!fs::is_regular_file(fs::symlink_status(e.path())))
            continue;
        const uintmax_t size = fs::file_size(e.path());
        // 0x1000000 is 16 MB, the largest flash size the rules allow, and a file of just that size
        // is still read whole. The 1 GB sparse flash.bin is recorded as "1073741824 bytes" instead
        // of being loaded into memory.
        files[e.path().filename().string()] = size > 0x1000000
                                                  ? std::to_string(size) + " bytes"
                                                  : blackbox::read_file(e.path().string());
    }
    return files;
}

// A machine directory that the user nobody may read and search (a TempDir is
// its owner's alone).
struct MachineDir {
    blackbox::TempDir dir;
    MachineDir() {
        for (const auto& [name, bytes] : sample_machine())
            blackbox::write_file(dir.path + "/" + name, bytes);
        // Others may list and enter the directory but not create files in it.
        chmod(dir.path.c_str(), 0755);
    }
};

using Make = std::function<void(const std::string& path)>;

// The makers return closures that capture by value, since a row keeps its closure long after the
// call that built it has returned.
Make bytes(size_t n, char fill = '\0') {
    return [=](const std::string& p) { blackbox::write_file(p, std::string(n, fill)); };
}
Make text(const std::string& t) {
    return [=](const std::string& p) { blackbox::write_file(p, t); };
}
// Growing the empty file by resize_file writes no data, so on a file system with holes the 1 GB
// rows cost next to no disk space or time.
Make sparse(uintmax_t n) {
    return [=](const std::string& p) {
        blackbox::write_file(p, "");
        fs::resize_file(p, n);
    };
}
Make fifo() {
    return [](const std::string& p) {
        // The sample's copy may already stand at this path, and mkfifo fails on a name that
        // exists. Where nothing is there, as in the output rows, remove just returns false.
        fs::remove(p);
        // ASSERT_EQ leaves the enclosing function with a plain return, so it needs a lambda that
        // returns void.
        ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
    };
}
// The target is not checked, so a dangling link can be made. A relative target such as "gone.bin"
// is looked up in the link's own directory.
Make link_to(const std::string& target) {
    return [=](const std::string& p) {
        fs::remove(p);
        fs::create_symlink(target, p);
    };
}
Make directory() {
    return [](const std::string& p) {
        fs::remove(p);
        fs::create_directory(p);
    };
}
// The bytes stay and just the permissions go. Root passes such permission checks, so a row with
// this maker must also set unprivileged.
Make mode_000() {
    return [](const std::string& p) { chmod(p.c_str(), 0); };
}

// One row: a machine directory whose `file` is replaced by what `make` makes.
struct Row {
    std::string name;
    const char* program;
    const char* file;
    Make make;
    std::string err; // standard error; $M is the machine directory
    // The expected exit code, or a negative number where it depends on the host. The cpuid rows
    // use -1 because the host's processor answers there, and the test then compares with the run
    // without the file alone.
    int exit_code;
    // Runs the program as a user whom file permissions bind.
    bool unprivileged = false;
};

// googletest finds this by the argument's namespace and prints the row's name in a failure, not
// the bytes of the whole struct. It has to stay in the same namespace as Row.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// Both runs of a comparison are built here, so they differ in the machine directory alone unless
// the caller changes a field afterwards.
blackbox::Run job(const char* program, const std::string& machine) {
    blackbox::Run run;
    run.program = program;
    run.machine = machine;
    run.with_envblk = true;
    // The block starts with entries in it, so a run that drops or alters one shows up when the
    // blocks are compared.
    run.envblk = blackbox::block({"KEEP=1", "MBVN=old"}, 1024);
    run.timeout_seconds = 20; // a FIFO must not hold the program
    // The update file is ucload's input; the other programs are run without it.
    if (std::string(program) == "ucload")
        run.files = {
            {"ZOK.BIN", blackbox::read_file(blackbox::source_path("examples/updates/ZOK.BIN"))}};
    return run;
}

std::vector<Row> rule_rows() {
    // 1073741824 is 1u << 30, the size that the sparse rows make. It is a std::string so that +
    // can join it to the literal that follows.
    const std::string huge = "holds 1073741824 bytes, not ";
    // The sizes sit just outside the rules or between the allowed values: 0x40000 is 262144, twice
    // 128 KB; 100000 lies between 64 KB and 16 MB but is no power of two; pci.cfg gets 10 + 40 =
    // 50 bytes where 32 are allowed; cpuid gets 4 + 4093 = 4097, one more than 4096. Each exit
    // code is the one for a missing part, so a bad pci.cfg still ends with 0 while a bad flash.bin
    // ends with 2.
    return {
        {"rom.bin truncated", "romprobe", "rom.bin", bytes(4105),
         "romprobe: $M/rom.bin: holds 4105 bytes, not 64 KB or 128 KB; it is left unmapped\n", 2},
        {"rom.bin oversized", "romprobe", "rom.bin", bytes(0x40000),
         "romprobe: $M/rom.bin: holds 262144 bytes, not 64 KB or 128 KB; it is left unmapped\n", 2},
        {"rom.bin a FIFO", "romprobe", "rom.bin", fifo(),
         "romprobe: $M/rom.bin: is a FIFO, not a regular file; it is left unmapped\n", 2},
        {"rom.bin linked to /dev/zero", "romprobe", "rom.bin", link_to("/dev/zero"),
         "romprobe: $M/rom.bin: is a character device, not a regular file; it is left "
         "unmapped\n",
         2},
        {"rom.bin a directory", "romprobe", "rom.bin", directory(),
         "romprobe: $M/rom.bin: is a directory, not a regular file; it is left unmapped\n", 2},
        {"rom.bin unreadable", "romprobe", "rom.bin", mode_000(),
         "romprobe: $M/rom.bin: cannot be opened: Permission denied; it is left unmapped\n", 2,
         true},
        {"rom.bin a dangling link", "romprobe", "rom.bin", link_to("gone.bin"),
         "romprobe: $M/rom.bin: cannot be opened: No such file or directory; it is left "
         "unmapped\n",
         2},
        // romprobe never reads flash: a flash.bin of any kind is not opened.
        {"1 GB flash.bin, unused", "romprobe", "flash.bin", sparse(1u << 30), "", 2},
        {"flash.bin a FIFO, unused", "romprobe", "flash.bin", fifo(), "", 2},
        {"1 GB flash.bin", "flashinv", "flash.bin", sparse(1u << 30),
         "flashinv: $M/flash.bin: " + huge +
             "a power of two from 64 KB to 16 MB; it is left "
             "unmapped\n",
         2},
        {"flash.bin truncated", "flashinv", "flash.bin", bytes(100000, '\xFF'),
         "flashinv: $M/flash.bin: holds 100000 bytes, not a power of two from 64 KB to 16 MB; it "
         "is left unmapped\n",
         2},
        {"flash.bin empty", "flashinv", "flash.bin", bytes(0),
         "flashinv: $M/flash.bin: holds 0 bytes, not a power of two from 64 KB to 16 MB; it is "
         "left unmapped\n",
         2},
        {"flash.bin linked to /dev/zero", "flashinv", "flash.bin", link_to("/dev/zero"),
         "flashinv: $M/flash.bin: is a character device, not a regular file; it is left "
         "unmapped\n",
         2},
        {"flash.bin a directory", "flashinv", "flash.bin", directory(),
         "flashinv: $M/flash.bin: is a directory, not a regular file; it is left unmapped\n", 2},
        {"flash.bin a FIFO", "flashinv", "flash.bin", fifo(),
         "flashinv: $M/flash.bin: is a FIFO, not a regular file; it is left unmapped\n", 2},
        {"pci.cfg a FIFO", "flashinv", "pci.cfg", fifo(),
         "flashinv: $M/pci.cfg: is a FIFO, not a regular file; the bridge's registers start at "
         "0\n",
         0},
        {"pci.cfg oversized", "flashinv", "pci.cfg", text("0x00030000" + std::string(40, ' ')),
         "flashinv: $M/pci.cfg: holds 50 bytes, not at most 32 bytes; the bridge's registers "
         "start at 0\n",
         0},
        {"cpuid oversized", "cpustep", "cpuid", text("0652" + std::string(4093, ' ')),
         "cpustep: $M/cpuid: holds 4097 bytes, not at most 4096 bytes; the host's processor "
         "answers\n",
         -1},
        {"cpuid a FIFO", "cpustep", "cpuid", fifo(),
         "cpustep: $M/cpuid: is a FIFO, not a regular file; the host's processor answers\n", -1},
        {"cpuid linked to /dev/zero", "cpustep", "cpuid", link_to("/dev/zero"),
         "cpustep: $M/cpuid: is a character device, not a regular file; the host's processor "
         "answers\n",
         -1},
        {"nvram.bin linked to /dev/zero", "ucload", "nvram.bin", link_to("/dev/zero"),
         "ucload: $M/nvram.bin: is a character device, not a regular file\n", 255},
        {"nvram.bin a FIFO", "ucload", "nvram.bin", fifo(),
         "ucload: $M/nvram.bin: is a FIFO, not a regular file\n", 255},
    };
}

class AFileThatBreaksItsRule : public testing::TestWithParam<Row> {};

// Runs the program twice, on a directory without the file and on one with the bad file, and takes
// the first run as the standard for output, exit code, block and remaining files. The line on
// standard error is the one permitted difference.
TEST_P(AFileThatBreaksItsRule, CountsAsAbsentAfterOneLine) {
    const Row& row = GetParam();
    // The same run without the file: what the program does for an absent part.
    MachineDir absent;
    // The file has to go before the snapshot below is taken, so that `before` lists just the files
    // that both directories share.
    fs::remove(absent.dir.path + "/" + row.file);
    const std::map<std::string, std::string> before = regular_files(absent.dir.path);
    blackbox::Result want = blackbox::run(job(row.program, absent.dir.path));

    MachineDir bad;
    const std::string path = bad.dir.path + "/" + row.file;
    row.make(path);
    blackbox::Run run = job(row.program, bad.dir.path);
    // The comparison run keeps its default user; nothing in it depends on permissions.
    run.unprivileged = row.unprivileged;
    blackbox::Result r = blackbox::run(run);

    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.err, blackbox::replace_all(row.err, "$M", bad.dir.path));
    // A part that is simply missing is not reported, so the line expected above comes from the bad
    // file and not from its absence.
    EXPECT_EQ(want.err, "");
    EXPECT_EQ(r.exit_code, want.exit_code);
    // The fixed code guards against both runs going wrong in the same way, which the comparison
    // above would not notice.
    if (row.exit_code >= 0) {
        EXPECT_EQ(r.exit_code, row.exit_code);
    }
    EXPECT_EQ(r.out, want.out);
    EXPECT_EQ(r.envblk, want.envblk);
    std::map<std::string, std::string> after = regular_files(bad.dir.path);
    // The bad file may itself be a regular file, such as a truncated rom.bin, and has no
    // counterpart in the other directory. It is erased on this side alone, so a run that creates
    // the missing file by itself fails the comparison.
    after.erase(row.file);
    std::map<std::string, std::string> absent_after = regular_files(absent.dir.path);
    EXPECT_EQ(after, absent_after) << "the machine's files as a run without the file leaves";
    // Comparing the two directories would miss a change made in both, so the files are also held
    // against their state before the run. The log and the recording are outputs and are left out.
    std::map<std::string, std::string> kept = before;
    kept.erase("ports.log");
    kept.erase("speaker.wav");
    // after[name] yields an empty string for a name that is gone, so a deleted file is reported as
    // changed as long as it had content.
    for (const auto& [name, content] : kept)
        EXPECT_EQ(after[name], content) << name << " changed";
}

INSTANTIATE_TEST_SUITE_P(BadMachineInputs, AFileThatBreaksItsRule, testing::ValuesIn(rule_rows()),
                         case_name<Row>);

// What a wave file of the tone players must be: a 44-byte header whose two
// sizes agree with the file's length. "" when it is, else what is wrong.
std::string wav_inconsistency(const std::string& wav) {
    // The length is tested first, which keeps the reads below, the last of them at bytes 40 to 43,
    // inside the string.
    if (wav.size() < 44 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0)
        return "no wave header in " + std::to_string(wav.size()) + " bytes";
    // Reads four bytes, lowest first: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300. The cast to
    // uint8_t matters where char is signed, since a byte such as 0xFF would otherwise widen to a
    // negative number.
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(wav[at])) | uint32_t(uint8_t(wav[at + 1])) << 8 |
               uint32_t(uint8_t(wav[at + 2])) << 16 | uint32_t(uint8_t(wav[at + 3])) << 24;
    };
    // The first size leaves out the 8 bytes up to its own end, the second the whole header. A file
    // of 1044 bytes must therefore say 1036 and 1000, and a bare header with 36 and 0 passes as an
    // empty recording.
    if (u32(4) != wav.size() - 8 || u32(40) != wav.size() - 44)
        return "header sizes " + std::to_string(u32(4)) + "/" + std::to_string(u32(40)) + " for " +
               std::to_string(wav.size()) + " bytes";
    return "";
}

// The port log expected of a complete run, kept as <program>.ports.log among the tests' data.
std::string trace_of(const char* program) {
    return blackbox::read_file(blackbox::source_path("tones/tests/testdata/") + program +
                               ".ports.log");
}

// The tone players' two outputs, each made unwritable in turn.
struct OutputRow {
    std::string name;
    const char* program;
    const char* file; // "" for the directory itself
    Make make;
    std::string err;
    bool unprivileged = false;
    // The default sets no limit; a row uses RLIMIT_FSIZE to make a write fail partway through a
    // file.
    blackbox::ResourceLimit limit = {};
    bool sound_kept = false; // speaker.wav holds a shorter, whole recording
};

void PrintTo(const OutputRow& row, std::ostream* os) {
    *os << row.name;
}

std::vector<OutputRow> output_rows() {
    // "No such device or address" is ENXIO, which a non-blocking open for writing gives on a FIFO
    // without a reader; a blocking open would wait instead. The row with mode 0555 expects two
    // lines, the log's first, and needs the unprivileged user because root could still write.
    // Under the limit of 8192 bytes toneb's log still fits, so the recording alone is cut short.
    return {
        {"ports.log a directory", "tonea", "ports.log", directory(),
         "tonea: $M/ports.log: cannot be appended to: Is a directory; the port log ends here\n"},
        {"ports.log linked to /dev/full", "tonea", "ports.log", link_to("/dev/full"),
         "tonea: $M/ports.log: cannot be appended to: No space left on device; the port log ends "
         "here\n"},
        {"ports.log a FIFO nobody reads", "tonea", "ports.log", fifo(),
         "tonea: $M/ports.log: cannot be appended to: No such device or address; the port log "
         "ends here\n"},
        {"speaker.wav linked to /dev/full", "tonea", "speaker.wav", link_to("/dev/full"),
         "tonea: $M/speaker.wav: cannot be written: No space left on device; the sound is not "
         "recorded\n"},
        {"speaker.wav a directory", "toneb", "speaker.wav", directory(),
         "toneb: $M/speaker.wav: cannot be written: Is a directory; the sound is not recorded\n"},
        {"speaker.wav a FIFO nobody reads", "toneb", "speaker.wav", fifo(),
         "toneb: $M/speaker.wav: cannot be written: No such device or address; the sound is not "
         "recorded\n"},
        {"an unwritable machine directory", "tonea", "",
         [](const std::string& p) { chmod(p.c_str(), 0555); },
         "tonea: $M/ports.log: cannot be appended to: Permission denied; the port log ends here\n"
         "tonea: $M/speaker.wav: cannot be written: Permission denied; the sound is not "
         "recorded\n",
         true},
        {"a full disk under speaker.wav",
         "toneb",
         "",
         [](const std::string&) {},
         "toneb: $M/speaker.wav: cannot be written: File too large; it holds the sound up to "
         "there\n",
         false,
         {RLIMIT_FSIZE, 8192},
         true},
    };
}

class AnUnwritableLogOrWaveFile : public testing::TestWithParam<OutputRow> {};

// The machine directory starts empty, so both outputs are the program's own work. Failing to write
// one must neither change the exit code nor harm the other.
TEST_P(AnUnwritableLogOrWaveFile, IsToldAndLeftWholeOrAbsent) {
    const OutputRow& row = GetParam();
    blackbox::TempDir machine;
    chmod(machine.path.c_str(), 0755);
    // An empty file name stands for the directory, whose path then gets no slash at its end.
    const std::string path = machine.path + (row.file[0] ? "/" : "") + row.file;
    row.make(path);
    blackbox::Run run;
    run.program = row.program;
    run.machine = machine.path;
    run.unprivileged = row.unprivileged;
    run.limit = row.limit;
    // Ends a run that hangs on opening a FIFO, which the check of timed_out then reports.
    run.timeout_seconds = 20;
    blackbox::Result r = blackbox::run(run);

    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, blackbox::replace_all(row.err, "$M", machine.path));
    const std::string log = machine.path + "/ports.log";
    // A directory, FIFO or link in the log's place is not read. Where the log is a real file it
    // must be complete, also in the rows where the recording failed.
    if (fs::is_regular_file(fs::symlink_status(log))) {
        EXPECT_EQ(blackbox::read_file(log), trace_of(row.program));
    }
    const std::string wav = machine.path + "/speaker.wav";
    const bool wav_there = fs::is_regular_file(fs::symlink_status(wav));
    // A regular speaker.wav is expected in two cases: when the log was the output that failed, as
    // the sound is recorded regardless, and when the row says a shortened recording stays. In the
    // other rows a new file there would be an error.
    EXPECT_EQ(wav_there, row.sound_kept || std::string(row.file) == "ports.log");
    if (wav_there) {
        EXPECT_EQ(wav_inconsistency(blackbox::read_file(wav)), "");
    }
    // Gives back the write permission that one row takes away, without which a user other than
    // root could not delete entries from the directory. The checks above are EXPECTs, which do not
    // return early, so this line is reached when they fail.
    chmod(machine.path.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(BadMachineOutputs, AnUnwritableLogOrWaveFile,
                         testing::ValuesIn(output_rows()), case_name<OutputRow>);

// A real full file system, where one can be mounted (root, a tmpfs of 16 KB):
// speaker.wav is cut back to a whole recording, the log stays complete.
TEST(BadMachineOutputs, AFullFileSystemLeavesAWholeWaveFile) {
    blackbox::TempDir mount_point;
    // An empty string means the tmpfs is mounted; otherwise it says why not, and the test is
    // skipped.
    if (const std::string why =
            blackbox::mount_private_tmpfs(mount_point.path, "size=16k,mode=0755");
        !why.empty())
        GTEST_SKIP() << why;
    blackbox::Run run;
    run.program = "toneb";
    run.machine = mount_point.path;
    blackbox::Result r = blackbox::run(run);
    // Both files are read before the unmount, because the contents of a tmpfs vanish with it.
    const std::string wav = blackbox::read_file(mount_point.path + "/speaker.wav");
    const std::string log = blackbox::read_file(mount_point.path + "/ports.log");
    // Comes ahead of the checks and of the end of mount_point's life, as a directory cannot be
    // removed while something is mounted on it.
    umount(mount_point.path.c_str());

    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "toneb: " + mount_point.path +
                         "/speaker.wav: cannot be written: No space left on device; it holds the "
                         "sound up to there\n");
    EXPECT_EQ(wav_inconsistency(wav), "");
    EXPECT_EQ(log, trace_of("toneb"));
}

// FWKIT_MACHINE that names no usable directory: one line, the program's
// failure code, and nothing touched (the block, the file in the way).
struct MachineDirCase {
    std::string name;
    const char* program;
    int exit_code;
    std::string machine; // below the test's folder, which holds the file "machine"
    // The end of the expected line, after the program's name and the FWKIT_MACHINE setting.
    std::string rule;
    bool unprivileged;
};

void PrintTo(const MachineDirCase& c, std::ostream* os) {
    *os << c.name;
}

// Crosses 6 programs with 4 places into 24 cases, named like "romprobe_absent". flashinv fails
// with 1 and the others with 255, so the code belongs to the program and the message to the place.
std::vector<MachineDirCase> machine_dir_cases() {
    struct Program {
        const char* name;
        int exit_code;
    };
    const Program programs[] = {{"romprobe", 255}, {"cpustep", 255}, {"tonea", 255},
                                {"toneb", 255},    {"flashinv", 1},  {"ucload", 255}};
    struct Where {
        const char* what;
        const char* machine;
        const char* rule;
        bool unprivileged;
    };
    // These names must match what the test sets up: "machine" is a regular file, "locked" a
    // directory without search permission, and "none" is not created.
    const Where places[] = {
        {"absent", "none", "does not name a directory: No such file or directory", false},
        {"a_file", "machine", "does not name a directory: Not a directory", false},
        {"below_a_file", "machine/sub", "does not name a directory: Not a directory", false},
        {"not_searchable", "locked",
         "names a directory that this user may not search: Permission denied", true},
    };
    std::vector<MachineDirCase> cases;
    for (const Program& p : programs)
        for (const Where& w : places)
            cases.push_back({std::string(p.name) + "_" + w.what, p.name, p.exit_code, w.machine,
                             w.rule, w.unprivileged});
    return cases;
}

class UnusableMachineDirectory : public testing::TestWithParam<MachineDirCase> {};

TEST_P(UnusableMachineDirectory, IsAnErrorBeforeAnythingIsTouched) {
    const MachineDirCase& c = GetParam();
    blackbox::TempDir place;
    chmod(place.path.c_str(), 0755);
    const std::string file = place.path + "/machine";
    const std::string locked = place.path + "/locked";
    blackbox::write_file(file, "not a directory");
    fs::create_directory(locked);
    // Mode 0600 drops the search permission but lets the owner still list the directory, which the
    // is_empty check at the end needs. Root may search it all the same, hence the unprivileged
    // user in this case.
    chmod(locked.c_str(), 0600);
    const std::string machine = place.path + "/" + c.machine;
    blackbox::Run run = job(c.program, machine);
    run.unprivileged = c.unprivileged;
    blackbox::Result r = blackbox::run(run);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string(c.program) + ": FWKIT_MACHINE=" + machine + ": " + c.rule + "\n");
    // The block must come back byte for byte as it went in, though ucload is also given an update
    // to load.
    EXPECT_EQ(r.envblk, run.envblk);
    EXPECT_EQ(blackbox::read_file(file), "not a directory");
    EXPECT_TRUE(fs::is_empty(locked));
}

INSTANTIATE_TEST_SUITE_P(BadMachineDirectory, UnusableMachineDirectory,
                         testing::ValuesIn(machine_dir_cases()), case_name<MachineDirCase>);

// filever's image files: a warning for one it cannot read, and the scan of
// odd bytes as the version grammar defines it; standard output, the exit code
// and the block as before.
struct ImageCase {
    std::string name;
    std::string arg;   // $P: the test's folder, which holds locked.bin (mode 0)
    std::string image; // written as image.bin when arg names it
    std::string out, err;
    // In the order in which they must follow KEEP=1; empty where the file is passed over.
    std::vector<std::string> added; // entries added to the block
    bool unprivileged = false;
};

void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<ImageCase> image_cases() {
    // Printed once a file is being scanned, so the rows whose file cannot be opened expect no
    // output. It ends in a carriage return without a newline.
    const std::string kWait = "Please wait, scanning binaries....\r";
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes; built from a plain literal, the string would end at its
    // first byte and be empty. The text after the first marker has no version number, so the
    // second must supply it. The version ends at the comma, its ASCII letters are raised to
    // capitals and the byte E9 stays as it is.
    const std::string high =
        "\0\0\xFF\xFE@(#)\x80\x90 VERSION \xE9\0@@(#)version 1.0a.02\xE9t\xE9, x\0"s;
    // The 9.99 stands more than 200 bytes behind its marker and must not be found; the second
    // marker supplies the version. Of its 7 + 40 bytes, 7 + 12 = 19 are expected in the block.
    const std::string long_text = "@(#)" + std::string(200, 'A') + " VERSION 9.99\n@(#)VERSION " +
                                  "1.02.03" + std::string(40, 'x') + "\n";
    // Here the version follows the marker directly, without the word VERSION. Of its 7 + 60 bytes,
    // 7 + 22 = 29 are kept.
    const std::string long_version = "@(#)1.02.03" + std::string(60, 'y') + "\n";
    return {
        {"missing",
         "MB:missing.bin",
         "",
         "",
         "filever: missing.bin: cannot be opened: No such file or directory; it is passed "
         "over\n",
         {}},
        {"unreadable",
         "MB:$P/locked.bin",
         "",
         "",
         "filever: $P/locked.bin: cannot be opened: Permission denied; it is passed over\n",
         {},
         true},
        // Passed over, as under DOS, where a directory cannot be opened.
        {"a directory",
         "MB:$P",
         "",
         "",
         "filever: $P: cannot be opened: Is a directory; it is passed over\n",
         {}},
        {"NUL bytes and bytes above 127",
         "MB:image.bin",
         high,
         kWait,
         "",
         {"MBDVN=1.0A.02\xE9T\xE9", "MBRCMD=Yes"}},
        {"a marker text over 99 bytes",
         "MB:image.bin",
         long_text,
         kWait,
         "",
         {"MBDVN=1.02.03" + std::string(12, 'X'), "MBRCMD=Yes"}},
        {"a version text over 29 bytes",
         "MB:image.bin",
         long_version,
         kWait,
         "",
         {"MBDVN=1.02.03" + std::string(22, 'Y'), "MBRCMD=Yes"}},
    };
}

class BadImageFile : public testing::TestWithParam<ImageCase> {};

// The exit code is 0 in every row: a file that cannot be opened costs a warning and adds nothing
// to the block, but does not fail the run.
TEST_P(BadImageFile, IsToldOrScannedAsDefined) {
    const ImageCase& c = GetParam();
    blackbox::TempDir place;
    chmod(place.path.c_str(), 0755);
    const std::string locked = place.path + "/locked.bin";
    // The locked file holds a valid version, so if it were read after all, the extra entries in
    // the block would give it away.
    blackbox::write_file(locked, "@(#)VERSION 1.02.03\n");
    chmod(locked.c_str(), 0);
    blackbox::Run run;
    run.program = "filever";
    run.args = {blackbox::replace_all(c.arg, "$P", place.path)};
    run.env = {"MBVN=1.00"};
    run.with_envblk = true;
    run.envblk = blackbox::block({"KEEP=1"}, 1024);
    run.unprivileged = c.unprivileged;
    // Rows without image bytes get no image.bin; their argument names something else.
    if (!c.image.empty())
        run.files = {{"image.bin", c.image}};
    blackbox::Result r = blackbox::run(run);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, blackbox::replace_all(c.err, "$P", place.path));
    std::vector<std::string> want = {"KEEP=1"};
    want.insert(want.end(), c.added.begin(), c.added.end());
    // Comparing whole lists also catches a wrong order, a repeated entry or the loss of KEEP=1.
    EXPECT_EQ(blackbox::entries(r.envblk), want);
    // The scan must leave the image's bytes as they were.
    if (!c.image.empty()) {
        EXPECT_EQ(r.file("image.bin"), c.image);
    }
}

INSTANTIATE_TEST_SUITE_P(BadImageFiles, BadImageFile, testing::ValuesIn(image_cases()),
                         case_name<ImageCase>);

} // namespace
