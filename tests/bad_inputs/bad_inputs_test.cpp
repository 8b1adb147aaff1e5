// SPDX-License-Identifier: MIT
// Bad inputs to the environment block, the update file and nvram.bin, run
// against the built programs: each row states what the program prints on
// standard output and standard error, its exit code, and that nothing was
// lost (the block and the slots byte for byte as expected, links still links,
// no temporary file left behind).
//
// Rows that need file permissions to hold drop the capabilities that let
// root pass them (for the programs only: the test still reads every file);
// rows that need a full file system mount a small tmpfs in a mount namespace
// of the test's own; rows with a link that another user planted in a sticky
// world-writable directory need root and the kernel's protected-links rule.
// Where any of these cannot be had the row is skipped, saying why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/blackbox/private_tmpfs.h"
#include "tests/blackbox/protected_links.h"
#include "tests/blackbox/runner.h"
#include "tests/cases/usage_texts.h"
#include "ucload/tests/ucload_machine.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kWait = "Please wait, scanning binaries....";
const std::string kNotFound = "Environment segment not found\n";
const std::string kCannotWrite = "Cannot write back environment block\n";
const std::string kFlashinvBanner = usage_texts::version_of(usage_texts::kFlashinv);
const std::string kImage = "junk @(#)1.50\0"s;
const std::string kBlock = blackbox::block({"PATH=C:\\", "MBVN=1.40"}, 256, '~');

enum class Needs { nothing, permissions, full_fs, protected_links, protected_files };

// One scene: a directory with the block file (or what stands in its place),
// the machine directory, the update file, and what each must hold after the
// run.
struct Scene {
    blackbox::TempDir root;
    std::string fs_dir; // a full tmpfs, for Needs::full_fs
    std::string block = root.path + "/envblk";
    std::string machine = root.path + "/pc";
    std::string nvram = machine + "/nvram.bin";
    std::string files = root.path + "/files";               // update files named by -F:$FILES/...
    std::map<std::string, std::string> expect_bytes;        // path -> content after the run
    std::map<std::string, std::string> expect_links;        // link -> its target text
    std::map<std::string, std::set<std::string>> dir_names; // dir -> names before
    ~Scene() {
        if (!fs_dir.empty())
            umount2(fs_dir.c_str(), MNT_DETACH);
    }

    // Writes a file that the run must leave as it was.
    void keep(const std::string& path, const std::string& bytes, int mode = 0644) {
        blackbox::write_file(path, bytes);
        fs::permissions(path, fs::perms(mode));
        expect_bytes[path] = bytes;
    }
    void link(const std::string& target, const std::string& at) {
        fs::create_symlink(target, at);
        expect_links[at] = target;
    }
    // Remembers the names in each directory, to find leftovers after the run.
    void note_names() {
        for (const std::string& dir : {root.path, machine, fs_dir}) {
            if (dir.empty() || !fs::is_directory(dir))
                continue;
            for (const fs::directory_entry& e : fs::directory_iterator(dir))
                if (e.path().filename() != "ports.log")
                    dir_names[dir].insert(e.path().filename().string());
        }
    }
};

struct Row {
    std::string name;
    std::string program;
    std::vector<std::string> args;
    Needs needs;
    std::function<void(Scene&)> setup;
    int exit_code;
    std::string out;
    std::string err;
    // In args, out and err $BLK, $NV and $FILES stand for the scene's block
    // and nvram paths and its folder of update files.
    blackbox::ResourceLimit limit = {}; // e.g. a file size limit below the file's size
};

std::string substitute(std::string text, const Scene& s) {
    const std::pair<const char*, std::string> keys[] = {
        {"$BLK", s.block}, {"$NV", s.nvram}, {"$FILES", s.files}, {"$MACHINE", s.machine}};
    for (const auto& [key, value] : keys)
        text = blackbox::replace_all(text, key, value);
    return text;
}

// Lets the programs that this process starts meet file permissions as any
// user does: drops CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH from the bounding
// set, which a program started by root gets its capabilities from. An empty
// result means done; otherwise the reason it cannot be.
std::string obey_permissions() {
    if (geteuid() != 0)
        return "";
    if (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
        prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0)
        return "running as root without CAP_SETPCAP: file permissions cannot be made to hold";
    return "";
}

// Mounts a 64 KB tmpfs at dir (in a mount namespace of this process alone),
// puts the files there and fills what is left; an empty result means done.
std::string mount_full_fs(const std::string& dir,
                          const std::vector<std::pair<std::string, std::string>>& files) {
    if (const std::string why = blackbox::mount_private_tmpfs(dir, "size=64k"); !why.empty())
        return why;
    for (const auto& [name, bytes] : files)
        blackbox::write_file(dir + "/" + name, bytes);
    const int fd = open((dir + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string chunk(4096, 'f');
    while (write(fd, chunk.data(), chunk.size()) > 0) {
    }
    while (write(fd, chunk.data(), 1) > 0) {
    }
    close(fd);
    return "";
}

void block_at(Scene& s, const std::string& bytes, int mode = 0644) {
    s.keep(s.block, bytes, mode);
}

// The machine directory with its cpuid file; the row puts nvram.bin there.
void machine_without_nvram(Scene& s) {
    write_machine(s.machine, "0652");
}

void machine_with(Scene& s, const std::string& nvram_bytes, int mode = 0644) {
    machine_without_nvram(s);
    s.keep(s.nvram, nvram_bytes, mode);
}

// *at becomes a link to root's file `victim` (holding bytes) that user
// nobody planted in the sticky world-writable directory dir, or where
// planted_by_root is true, root's own link there.
void link_in_sticky_dir(Scene& s, const std::string& dir, std::string* at, const std::string& bytes,
                        bool planted_by_root = false) {
    const std::string victim = s.root.path + "/victim";
    s.keep(victim, bytes);
    blackbox::make_sticky_dir(dir);
    *at = dir + "/" + fs::path(*at).filename().string();
    if (planted_by_root)
        fs::create_symlink(victim, *at);
    else
        blackbox::plant_foreign_link(victim, *at);
    s.expect_links[*at] = victim;
}

// The rows. Block rows run filever (one flashinv row shows the other writer);
// update-file and nvram rows run ucload on a machine whose slot 1 holds an
// older update for its processor, with ZOK.BIN in its working directory.
std::vector<Row> rows() {
    const std::string nvram = kOther + kOlder;
    const std::string filever_out = kWait + kNotFound;
    const std::string rule = "bytes, not 1 to 32768\n";
    std::vector<Row> t;
    auto add = [&](Row r) { t.push_back(std::move(r)); };

    // The environment block.
    add({"block_read_only",
         "filever",
         {},
         Needs::permissions,
         [](Scene& s) { block_at(s, kBlock, 0444); },
         4,
         kWait + kCannotWrite,
         "filever: FWKIT_ENVBLK=$BLK: cannot be written: Permission denied\n"});
    add({"block_unreadable",
         "filever",
         {},
         Needs::permissions,
         [](Scene& s) { block_at(s, kBlock, 0200); },
         4,
         filever_out,
         "filever: FWKIT_ENVBLK=$BLK: cannot be opened: Permission denied\n"});
    add({"block_on_full_fs",
         "filever",
         {},
         Needs::full_fs,
         [](Scene& s) {
             s.block = s.fs_dir + "/envblk";
             s.expect_bytes[s.block] = kBlock;
         },
         4,
         kWait + kCannotWrite,
         "filever: FWKIT_ENVBLK=$BLK: cannot be written to the end: No space left on device\n"});
    add({"block_links_to_dev_full",
         "filever",
         {},
         Needs::nothing,
         [](Scene& s) { s.link("/dev/full", s.block); },
         4,
         filever_out,
         "filever: FWKIT_ENVBLK=$BLK: is a character device, not a regular file\n"});
    // A FIFO planted under the block's name: refused at once, never waited on.
    add({"block_is_a_fifo",
         "filever",
         {},
         Needs::nothing,
         [](Scene& s) { ASSERT_EQ(mkfifo(s.block.c_str(), 0666), 0); },
         4,
         filever_out,
         "filever: FWKIT_ENVBLK=$BLK: is a FIFO, not a regular file\n"});
    add({"block_0_bytes",
         "filever",
         {},
         Needs::nothing,
         [](Scene& s) { block_at(s, ""); },
         4,
         filever_out,
         "filever: FWKIT_ENVBLK=$BLK: holds 0 " + rule});
    add({"block_32769_bytes",
         "filever",
         {},
         Needs::nothing,
         [](Scene& s) { block_at(s, std::string(32769, '\0')); },
         4,
         filever_out,
         "filever: FWKIT_ENVBLK=$BLK: holds 32769 " + rule});
    add({"block_40000_bytes",
         "filever",
         {},
         Needs::nothing,
         [](Scene& s) { block_at(s, std::string(40000, '\0')); },
         4,
         filever_out,
         "filever: FWKIT_ENVBLK=$BLK: holds 40000 " + rule});
    add({"block_is_a_directory",
         "filever",
         {},
         Needs::nothing,
         [](Scene& s) { fs::create_directory(s.block); },
         4,
         filever_out,
         "filever: FWKIT_ENVBLK=$BLK: is a directory, not a regular file\n"});
    add({"block_is_a_directory_flashinv",
         "flashinv",
         {},
         Needs::nothing,
         [](Scene& s) {
             fs::create_directory(s.block);
             fs::create_directories(s.machine);
         },
         4,
         kFlashinvBanner + "Environment segment not found",
         "flashinv: FWKIT_ENVBLK=$BLK: is a directory, not a regular file\n"});
    add({"block_missing",
         "filever",
         {},
         Needs::nothing,
         [](Scene&) {},
         4,
         filever_out,
         "filever: FWKIT_ENVBLK=$BLK: cannot be opened: No such file or directory\n"});
    add({"block_dangling_link",
         "filever",
         {},
         Needs::nothing,
         [](Scene& s) { s.link("gone", s.block); },
         4,
         filever_out,
         "filever: FWKIT_ENVBLK=$BLK: cannot be opened: No such file or directory\n"});
    add({"block_linked",
         "filever",
         {},
         Needs::nothing,
         [](Scene& s) {
             fs::create_directory(s.root.path + "/real");
             blackbox::write_file(s.root.path + "/real/blk", kBlock);
             s.link("real/blk", s.block);
             s.expect_bytes[s.root.path + "/real/blk"] =
                 blackbox::block({"PATH=C:\\", "MBVN=1.40", "MBDVN=1.50", "MBRCMD=Yes"}, 256, '~');
         },
         0,
         kWait + "\r",
         ""});

    // The update file.
    auto update_dir = [=](Scene& s) {
        machine_with(s, nvram);
        fs::create_directories(s.files + "/dir");
    };
    // Links that the kernel refuses to follow are refused: the file they lead
    // to stays as it was. Those it follows still work.
    const std::string refused = "FWKIT_ENVBLK=$BLK: "s + blackbox::kProtectedLinkRefused + "\n";
    auto foreign_block = [](Scene& s) {
        link_in_sticky_dir(s, s.root.path + "/tmp", &s.block, kBlock);
        fs::create_directories(s.machine);
    };
    add({"block_foreign_link_in_sticky_dir",
         "filever",
         {},
         Needs::protected_links,
         foreign_block,
         4,
         filever_out,
         "filever: " + refused});
    add({"block_foreign_link_in_sticky_dir_flashinv",
         "flashinv",
         {},
         Needs::protected_links,
         foreign_block,
         4,
         kFlashinvBanner + "Environment segment not found",
         "flashinv: " + refused});
    for (const char* command : {"set", "create"})
        add({"block_foreign_link_in_sticky_dir_envblk_"s + command, "fwkit-envblk",
             command == "set"s ? std::vector<std::string>{"set", "PWNED", "yes"}
                               : std::vector<std::string>{"create", "256"},
             Needs::protected_links, foreign_block, 4, "",
             "fwkit-envblk: " + refused +
                 (command == "set"s
                      ? "fwkit-envblk: FWKIT_ENVBLK=$BLK: Environment segment not found\n"
                      : "")});
    // Another user's block file there is not written either, as the kernel
    // would not let this run open it with O_CREAT.
    add({"block_foreign_file_in_sticky_dir",
         "filever",
         {},
         Needs::protected_files,
         [](Scene& s) {
             blackbox::make_sticky_dir(s.root.path + "/tmp");
             s.block = s.root.path + "/tmp/envblk";
             blackbox::plant_foreign_file(s.block, kBlock);
             s.expect_bytes[s.block] = kBlock;
         },
         4,
         kWait + kCannotWrite,
         "filever: FWKIT_ENVBLK=$BLK: "s + blackbox::kProtectedFileRefused + "\n"});
    add({"block_own_link_in_sticky_dir",
         "fwkit-envblk",
         {"set", "B", "2"},
         Needs::protected_links,
         [](Scene& s) {
             link_in_sticky_dir(s, s.root.path + "/tmp", &s.block, kBlock, true);
             s.expect_bytes[s.root.path + "/victim"] =
                 blackbox::block({"PATH=C:\\", "MBVN=1.40", "B=2"}, 256, '~');
         },
         0,
         "",
         ""});
    // A hard link that another user made to the block (a file of root's, in a
    // directory of the user's) keeps the old bytes: the new block is a new
    // inode, and the old one is never written.
    add({"block_hard_linked",
         "filever",
         {},
         Needs::nothing,
         [](Scene& s) {
             block_at(s, kBlock);
             fs::create_directory(s.root.path + "/user");
             fs::create_hard_link(s.block, s.root.path + "/user/planted");
             s.expect_bytes[s.root.path + "/user/planted"] = kBlock;
             s.expect_bytes[s.block] =
                 blackbox::block({"PATH=C:\\", "MBVN=1.40", "MBDVN=1.50", "MBRCMD=Yes"}, 256, '~');
         },
         0,
         kWait + "\r",
         ""});
    add({"block_foreign_link_in_open_dir",
         "filever",
         {},
         Needs::protected_links,
         [](Scene& s) {
             const std::string victim = s.root.path + "/victim";
             blackbox::write_file(victim, kBlock);
             blackbox::plant_foreign_link(victim, s.block);
             s.expect_links[s.block] = victim;
             s.expect_bytes[victim] =
                 blackbox::block({"PATH=C:\\", "MBVN=1.40", "MBDVN=1.50", "MBRCMD=Yes"}, 256, '~');
         },
         0,
         kWait + "\r",
         ""});
    add({"update_file_is_a_directory",
         "ucload",
         {"-F:$FILES/dir"},
         Needs::nothing,
         update_dir,
         255,
         "ERROR: Invalid binary file '$FILES/dir;\n" + service_error("Undefined File Error"),
         "ucload: $FILES/dir: is a directory, not a regular file\n"});
    add({"update_file_is_a_directory_show",
         "ucload",
         {"-V", "-F:$FILES/dir"},
         Needs::nothing,
         update_dir,
         255,
         "ERROR: Invalid microcode binary file! ($FILES/dir, 0)\n",
         "ucload: $FILES/dir: is a directory, not a regular file\n"});
    add({"update_file_missing",
         "ucload",
         {"-F:NOSUCH.BIN"},
         Needs::nothing,
         [=](Scene& s) { machine_with(s, nvram); },
         255,
         "",
         "NOSUCH.BIN: No such file or directory\n"});
    add({"update_file_unreadable",
         "ucload",
         {"-F:$FILES/LOCKED.BIN"},
         Needs::permissions,
         [=](Scene& s) {
             machine_with(s, nvram);
             fs::create_directories(s.files);
             s.keep(s.files + "/LOCKED.BIN", kUpdate, 0200);
         },
         255,
         "",
         "$FILES/LOCKED.BIN: Permission denied\n"});

    // nvram.bin.
    add({"nvram_truncated",
         "ucload",
         {},
         Needs::nothing,
         [=](Scene& s) {
             machine_with(s, nvram + "tail");
             s.expect_bytes[s.nvram] = kOther + kUpdate + "tail";
         },
         0,
         "",
         "ucload: $NV: holds 4100 bytes, not a whole number of 2048-byte slots; the last 4 "
         "bytes are kept as they are\n"});
    add({"nvram_oversized",
         "ucload",
         {},
         Needs::nothing,
         [=](Scene& s) {
             machine_with(s, nvram);
             // A sparse file one slot above the most the loader can number.
             fs::resize_file(s.nvram, (0xFF00 + 1) * 2048ull);
             s.expect_bytes.erase(s.nvram);
         },
         255,
         service_error("Bios Update Function Not Implemented or not in Real Mode"),
         "ucload: $NV: holds 133695488 bytes, more than 65280 slots of 2048 bytes\n"});
    add({"nvram_linked",
         "ucload",
         {},
         Needs::nothing,
         [=](Scene& s) {
             machine_without_nvram(s);
             fs::create_directory(s.root.path + "/store");
             blackbox::write_file(s.root.path + "/store/slots", nvram);
             s.link("../store/slots", s.nvram);
             s.expect_bytes[s.root.path + "/store/slots"] = kOther + kUpdate;
         },
         0,
         "",
         ""});
    add({"nvram_foreign_link_in_sticky_dir",
         "ucload",
         {},
         Needs::protected_links,
         [=](Scene& s) {
             machine_without_nvram(s);
             link_in_sticky_dir(s, s.machine, &s.nvram, nvram);
         },
         255,
         service_error("Bios Update Function Not Implemented or not in Real Mode"),
         "ucload: $NV: "s + blackbox::kProtectedLinkRefused + "\n"});
    add({"nvram_links_to_dev_full",
         "ucload",
         {},
         Needs::nothing,
         [=](Scene& s) {
             machine_without_nvram(s);
             s.link("/dev/full", s.nvram);
         },
         255,
         service_error("Bios Update Function Not Implemented or not in Real Mode"),
         "ucload: $NV: is a character device, not a regular file\n"});
    add({"nvram_is_a_directory",
         "ucload",
         {},
         Needs::nothing,
         [=](Scene& s) {
             machine_without_nvram(s);
             fs::create_directory(s.nvram);
         },
         255,
         service_error("Bios Update Function Not Implemented or not in Real Mode"),
         "ucload: $NV: is a directory, not a regular file\n"});
    add({"nvram_read_only",
         "ucload",
         {},
         Needs::permissions,
         [=](Scene& s) { machine_with(s, nvram, 0444); },
         255,
         service_error("BIOS Update Function cannot write NVRAM"),
         "ucload: $NV: cannot be written: Permission denied\n"});
    add({"nvram_unreadable",
         "ucload",
         {},
         Needs::permissions,
         [=](Scene& s) { machine_with(s, nvram, 0200); },
         255,
         service_error("Bios Update Function Not Implemented or not in Real Mode"),
         "ucload: $NV: cannot be opened: Permission denied\n"});
    add({"nvram_on_full_fs",
         "ucload",
         {},
         Needs::full_fs,
         [=](Scene& s) {
             // The machine directory is the full file system.
             s.machine = s.fs_dir;
             s.nvram = s.machine + "/nvram.bin";
             s.expect_bytes[s.nvram] = nvram;
         },
         255,
         service_error("BIOS Update Function cannot write NVRAM"),
         // The full file system also ends the port log.
         "ucload: $MACHINE/ports.log: cannot be appended to: No space left on device; the port "
         "log ends here\n"
         "ucload: $NV: cannot be written to the end: No space left on device\n"});
    // A file size limit (ulimit -f) below the file's size: the write fails as
    // on a full disk, with SIGXFSZ at its default.
    add({"nvram_beyond_the_file_size_limit",
         "ucload",
         {},
         Needs::nothing,
         [=](Scene& s) { machine_with(s, nvram); },
         255,
         service_error("BIOS Update Function cannot write NVRAM"),
         "ucload: $NV: cannot be written to the end: File too large\n",
         {RLIMIT_FSIZE, 2048}});
    add({"block_beyond_the_file_size_limit",
         "fwkit-envblk",
         {"set", "A", "1"},
         Needs::nothing,
         // The limit holds for the run's standard error too: room for its lines.
         [](Scene& s) { block_at(s, blackbox::block({"PATH=C:\\"}, 4096)); },
         4,
         "",
         "fwkit-envblk: FWKIT_ENVBLK=$BLK: cannot be written to the end: File too large\n"
         "fwkit-envblk: FWKIT_ENVBLK=$BLK: Cannot write back environment block\n",
         {RLIMIT_FSIZE, 1024}});
    return t;
}

// gtest names a row by its name.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class BadInput : public testing::TestWithParam<Row> {};

TEST_P(BadInput, SaysWhatAndLosesNothing) {
    const Row& row = GetParam();
    Scene s;
    if (row.needs == Needs::permissions) {
        const std::string why = obey_permissions();
        if (!why.empty())
            GTEST_SKIP() << why;
    }
    if (row.needs == Needs::protected_links || row.needs == Needs::protected_files) {
        const std::string why = blackbox::kernel_rule_unavailable(
            row.needs == Needs::protected_links ? "protected_symlinks" : "protected_regular");
        if (!why.empty())
            GTEST_SKIP() << why;
    }
    if (row.needs == Needs::full_fs) {
        const std::string dir = s.root.path + "/full";
        fs::create_directory(dir);
        const std::string why = mount_full_fs(
            dir,
            row.program == "ucload"
                ? std::vector<std::pair<std::string, std::string>>{{"nvram.bin", kOther + kOlder},
                                                                   {"cpuid", "0652\n"}}
                : std::vector<std::pair<std::string, std::string>>{{"envblk", kBlock}});
        if (!why.empty())
            GTEST_SKIP() << why;
        s.fs_dir = dir;
    }
    row.setup(s);
    if (row.program == "filever")
        blackbox::write_file(s.root.path + "/bios.bin", kImage);
    s.note_names();

    blackbox::Run run;
    run.program = row.program;
    for (const std::string& arg : row.args)
        run.args.push_back(substitute(arg, s));
    if (row.program == "filever") {
        run.args.push_back("MB:" + s.root.path + "/bios.bin");
        run.env = {"MBVN=1.40"};
    }
    if (row.program == "ucload")
        run.files = {{"ZOK.BIN", kUpdate}};
    run.env.push_back("FWKIT_ENVBLK=" + s.block);
    run.machine = s.machine;
    run.limit = row.limit;
    blackbox::Result r = blackbox::run(run);

    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, row.exit_code);
    EXPECT_EQ(r.out, substitute(row.out, s));
    EXPECT_EQ(r.err, substitute(row.err, s));
    for (const auto& [path, bytes] : s.expect_bytes)
        EXPECT_TRUE(blackbox::read_file_whatever_its_mode(path) == bytes)
            << path << " is not as expected";
    for (const auto& [at, target] : s.expect_links) {
        EXPECT_TRUE(fs::is_symlink(at)) << at << " is no longer a link";
        EXPECT_EQ(fs::read_symlink(at).string(), target);
    }
    for (const auto& [dir, names] : s.dir_names) {
        std::set<std::string> now;
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            now.insert(e.path().filename().string());
        now.erase("ports.log"); // the diagnostic port's record of the calls
        EXPECT_EQ(now, names) << "left behind or removed in " << dir;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInput, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

} // namespace
