// SPDX-License-Identifier: MIT
// INPUT and OUTPUT: plain and EXE files, the window's edges, every failure,
// and outputs that fail part-way (a full device, a file size limit), which
// must leave an existing file as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "imgbuild/tests/imgbuild_case.h"
#include "tests/case_name.h"
#include "tests/blackbox/protected_links.h"

namespace imgbuild_test {
namespace {

// Tests how INPUT and OUTPUT treat files that are missing, malformed, too large, linked or owned
// by another user. Plain cases are tables for check; cases with file modes or resource limits are
// DirCase entries for check_in_dir; the link and ownership tests build a TempDir and start the run
// themselves with absolute paths. Expected messages join cause, which gives the file and the
// reason, with fatal_on, which gives the script line. After a failed OUTPUT the tests look for the
// old bytes and for files left over.
const char kNoRead[] = "cannot be opened";
const char kNoWrite[] = "cannot be written";
// Expected when the new file cannot even be created, as in a directory that does not exist; kNoEnd
// is for one that was started but could not be completed.
const char kNoTemp[] = "no new file can be created beside it";
const char kNoEnd[] = "cannot be written to the end";

// As 7 is odd, any 256 bytes in a row are all different, so data shifted by a few bytes does not
// compare equal. Different seeds keep the files of one test apart.
std::string pattern(size_t n, int seed = 0) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return s;
}

// An EXE file: the 10 header bytes, then pattern bytes up to file_size.
std::string exe_file(int last_page, int pages, int relocs, int header_paras, size_t file_size,
                     int signature = 0x5A4D) {
    // Each field is a 16-bit word, low byte first: the default signature 5A4Dh becomes the bytes
    // 4Dh 5Ah, "MZ".
    std::string f =
        bytes_of({signature & 0xFF, signature >> 8, last_page & 0xFF, last_page >> 8, pages & 0xFF,
                  pages >> 8, relocs & 0xFF, relocs >> 8, header_paras & 0xFF, header_paras >> 8});
    // Byte i of the file is byte i of the pattern from offset 10 on. file_size must be at least
    // 10, or substr throws.
    return f + pattern(file_size, 3).substr(f.size());
}

std::vector<Case> loading_and_its_checks_cases() {
    // Two full pages and 100h bytes of the third make 1280; less the header of 2 * 16 bytes, 1248
    // are loaded. The file itself has 1536 bytes, so the 256 behind the last page's used part must
    // stay out of the buffer.
    const std::string exe = exe_file(0x100, 3, 0, 2, 1536);
    // A last page size of 0 means a full page: 3 * 512 - 32 = 1504 bytes.
    const std::string exe_full_page = exe_file(0, 3, 0, 2, 1536);
    const std::string big = pattern(65536, 1);
    const std::string window = pattern(131072, 5);
    // Successful loads are written out with one byte more than was loaded, where the window has
    // room, so that a zero beside the data shows the load stopped in time: 1248 bytes at F0000h
    // end at F04DFh, and F04E0h must be 0. The failures sit just past a limit or fail one check
    // alone: 64 KB at F0001h would end at 100000h, four pages ask for 2048 bytes of a 1536-byte
    // file, and FFC00h leaves 1024 bytes for a module of 1504.
    return {
        {.name = "EXE load module: pages, last page, header",
         .script = "INPUT EXE \"a.exe\" 0xF0000\nOUTPUT \"o\" 0xF0000 1249\n",
         .out = kBanner + default_alloc() +
                "Reading file a.exe, 1248 bytes.\nStarting at buffer address 0xf0000\n"
                "Writing file o, 1249 bytes\nfrom buffer address 0xf0000 to 0xf04e0\n",
         .args = {"-v"},
         .given = {{"a.exe", exe}},
         .files = {{"o", exe.substr(32, 1248) + std::string(1, '\0')}}},
        {.name = "EXE whose last page is full (LastPageSize 0)",
         .script = "INPUT EXE \"a.exe\"\nOUTPUT \"o\" 0xE0000 1505\n",
         .given = {{"a.exe", exe_full_page}},
         .files = {{"o", exe_full_page.substr(32, 1504) + std::string(1, '\0')}}},
        {.name = "64 KB at 0xF0000 fills the window's top exactly",
         .script = "INPUT BIN \"b\" 0xF0000\nOUTPUT \"o\" 0xEFFFF - 0xFFFFF\n",
         .given = {{"b", big}},
         .files = {{"o", std::string(1, '\0') + big}}},
        {.name = "a whole window's file in several chunks",
         .script = "INPUT BIN \"w\"\nOUTPUT \"o\"\n",
         .given = {{"w", window}},
         .files = {{"o", window}}},
        {.name = "one byte at the window's last address",
         .script = "INPUT BIN \"b1\" 0xFFFFF\nOUTPUT \"o\" 0xFFFFE 2\n",
         .given = {{"b1", "Z"}},
         .files = {{"o", std::string(1, '\0') + "Z"}}},
        {.name = "an empty file loads nothing",
         .script = "BUFFER 0 1\nINPUT BIN \"e\"\n",
         .out = kBanner + alloc_lines(1, 0, 0) +
                "Reading file e, 0 bytes.\nStarting at buffer address 0x0\n",
         .args = {"-v"},
         .given = {{"e", ""}}},
        {.name = "64 KB at 0xF0001 does not fit",
         .script = "INPUT BIN \"b\" 0xF0001\n",
         .exit_code = 255,
         .err = fatal_on(1, "File too large for buffer range."),
         .given = {{"b", big}}},
        {.name = "after the window's last address",
         .script = "\nINPUT BIN \"b1\" 0x100000\n",
         .exit_code = 255,
         .err = fatal_on(2, "Address out of range."),
         .given = {{"b1", "Z"}}},
        {.name = "before the window",
         .script = "INPUT BIN \"b1\" 0xDFFFF\n",
         .exit_code = 255,
         .err = fatal_on(1, "Address out of range."),
         .given = {{"b1", "Z"}}},
        {.name = "a missing file is reported before a wrong address",
         .script = "INPUT BIN \"none\" 0x100000\n",
         .exit_code = 255,
         .err = cause("none", kNoRead, "No such file or directory") +
                fatal_on(1, "Cannot open file.")},
        {.name = "missing EXE",
         .script = "INPUT EXE \"none\"\n",
         .exit_code = 255,
         .err = cause("none", kNoRead, "No such file or directory") +
                fatal_on(1, "Cannot open file.")},
        {.name = "EXE shorter than its header",
         .script = "INPUT EXE \"s\"\n",
         .exit_code = 255,
         .err = fatal_on(1, "Cannot read EXE header"),
         .given = {{"s", "MZ\x01\x00\x01\x00\x00\x00\x00"}}},
        {.name = "EXE without signature",
         .script = "INPUT EXE \"a.exe\"\n",
         .exit_code = 255,
         .err = fatal_on(1, "No EXE signature."),
         .given = {{"a.exe", exe_file(0, 1, 0, 2, 512, 0x4D5A)}}},
        {.name = "EXE with relocation items, although it would fit",
         .script = "INPUT EXE \"a.exe\"\n",
         .exit_code = 255,
         .err = fatal_on(1, "EXE has relocation items."),
         .given = {{"a.exe", exe_file(0, 1, 1, 2, 512)}}},
        {.name = "EXE shorter than its pages say",
         .script = "INPUT EXE \"a.exe\"\n",
         .exit_code = 255,
         .err = fatal_on(1, "Cannot read file"),
         .given = {{"a.exe", exe_file(0, 4, 0, 2, 1536)}}},
        {.name = "EXE too large for the rest of the window",
         .script = "INPUT EXE \"a.exe\" 0xFFC00\n",
         .exit_code = 255,
         .err = fatal_on(1, "File too large for buffer range."),
         .given = {{"a.exe", exe_full_page}}},
    };
}

class Loading : public testing::TestWithParam<Case> {};

// A load that succeeds is judged by the bytes a later OUTPUT writes, as the buffer itself cannot
// be seen from outside the program.
TEST_P(Loading, AndItsChecks) {
    check(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ImgbuildFiles, Loading, testing::ValuesIn(loading_and_its_checks_cases()),
                         case_name<Case>);

std::vector<Case> output_failures_cases() {
    const std::string old = pattern(1000, 9);
    return {
        {.name = "a full device: the earlier output stays, nothing else is touched",
         .script = "BUFFER 0 100\nOUTPUT \"keep\"\nOUTPUT \"/dev/full\"\nOUTPUT \"late\"\n",
         .exit_code = 255,
         .err = cause("/dev/full", kNoEnd, "No space left on device") +
                fatal_on(3, "Cannot write file"),
         .given = {{"old", old}},
         .files = {{"keep", std::string(100, '\0')}}},
        {.name = "a directory that does not exist",
         .script = "OUTPUT \"no/such/dir/o\"\n",
         .exit_code = 255,
         .err = cause("no/such/dir/o", kNoTemp, "No such file or directory") +
                fatal_on(1, "Cannot open file.")},
        {.name = "range checked before any file is touched",
         .script = "OUTPUT \"o\" 0xF0000 - 0x100000\n",
         .exit_code = 255,
         .err = fatal_on(1, "TO value out of buffer range.")},
    };
}

class OutputFailure : public testing::TestWithParam<Case> {};

// These cases run without file modes or limits; failures that need them are in the DirCase table
// below.
TEST_P(OutputFailure, IsFatal) {
    check(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ImgbuildFiles, OutputFailure, testing::ValuesIn(output_failures_cases()),
                         case_name<Case>);

// Ten files of the user's under the names of the temporary file.
std::vector<ModeFile> all_temp_names_taken(mode_t mode) {
    std::vector<ModeFile> files;
    // Each file holds its own name, so a file that was overwritten or swapped with another shows
    // in the comparison.
    for (const char* name :
         {"IMGBUILD.$$$", "IMGBUILD.$$1", "IMGBUILD.$$2", "IMGBUILD.$$3", "IMGBUILD.$$4",
          "IMGBUILD.$$5", "IMGBUILD.$$6", "IMGBUILD.$$7", "IMGBUILD.$$8", "IMGBUILD.$$9"})
        files.push_back({name, std::string("mine: ") + name, mode});
    return files;
}

// Drops the modes and keeps name and bytes, the form in which files are expected after a run. A
// name given twice would keep its last contents.
Files contents_of(const std::vector<ModeFile>& files) {
    Files contents;
    for (const ModeFile& f : files)
        contents[f.name] = f.bytes;
    return contents;
}

std::vector<DirCase> an_existing_file_is_replaced_only_by_complete_contents_cases() {
    const std::string old = pattern(1000, 9);
    // "U" is 55h, the byte kFill writes: this is the image that a complete OUTPUT must give.
    const std::string window = std::string(131072, 'U');
    const std::string large = pattern(131072, 5);
    // Fills the whole default window of 131072 bytes, twice the file size limit used below, so the
    // write has to fail part-way.
    const char* const kFill = "MOV 0xE0000 - 0xFFFFF BYTE 0x55\n";
    std::vector<ModeFile> taken = all_temp_names_taken(0644);
    std::vector<ModeFile> keep_and_taken = taken;
    // Mode 0200 allows writing but not reading, so the replacement must manage without reading the
    // old file.
    keep_and_taken.push_back({"keep.bin", old, 0200});
    Files keep_and_taken_replaced = contents_of(keep_and_taken);
    // Only keep.bin changes, to the 16 zero bytes of the untouched buffer; the ten files under
    // temporary names are expected back as they were.
    keep_and_taken_replaced["keep.bin"] = std::string(16, '\0');
    Files users_temp_kept = {{"IMGBUILD.$$$", "mine, write-only"}, {"o.bin", window}};
    // With RLIMIT_FSIZE at 65536 a 131072-byte image cannot be completed, and the old file must
    // remain with no partial one beside it. The kernel also sends SIGXFSZ at that limit, which
    // kills a process by default, so exit code 255 with "File too large" shows that the run
    // outlived the signal. In the case patched in place, 77h is "w" at offset 10h and the bytes
    // around it keep their values. Mode 0444 must stop the output although renaming a new file
    // over the old one needs no write permission on it.
    return {
        // Ten names taken (by the user's files, or left by killed runs) never
        // stop the output for good: the new file takes a name of its own.
        {.name = "a write-only file, every temporary name taken: a name of its own",
         .script = "BUFFER 0 16\nOUTPUT \"keep.bin\"\n",
         .given = keep_and_taken,
         .err = "imgbuild: keep.bin: every name for its new file is taken, the first by "
                "IMGBUILD.$$$ (left by a run that could not remove it?); the new file takes a "
                "name of its own instead\n",
         .files = keep_and_taken_replaced},
        {.name = "a user's write-only file under the temporary name is passed by",
         .script = std::string(kFill) + "OUTPUT \"o.bin\"\n",
         .given = {{"IMGBUILD.$$$", "mine, write-only", 0200}},
         .files = users_temp_kept},
        {.name = "a write-only file and a full disk: the file stays",
         .script = std::string(kFill) + "OUTPUT \"keep.bin\"\n",
         .given = {{"keep.bin", old, 0200}},
         .exit_code = 255,
         .err = cause("keep.bin", kNoEnd, "File too large") + fatal_on(2, "Cannot write file"),
         .files = {{"keep.bin", old}},
         .limit = {RLIMIT_FSIZE, 65536}},
        {.name = "cut short part-way: the old file stays, nothing else is left",
         .script = std::string(kFill) + "OUTPUT \"img.bin\"\nOUTPUT \"new.bin\"\n",
         .given = {{"img.bin", old}},
         .exit_code = 255,
         .err = cause("img.bin", kNoEnd, "File too large") + fatal_on(2, "Cannot write file"),
         .out = kBanner + default_alloc() + "Moving 0x55 into locations 0xe0000-0xfffff.\n" +
                "Writing file img.bin, 131072 bytes\nfrom buffer address 0xe0000 to 0xfffff\n",
         .files = {{"img.bin", old}},
         .args = {"-v"},
         .limit = {RLIMIT_FSIZE, 65536}},
        {.name = "a new file that cannot be completed is not left behind",
         .script = "OUTPUT \"new.bin\"\n",
         .exit_code = 255,
         .err = cause("new.bin", kNoEnd, "File too large") + fatal_on(1, "Cannot write file"),
         .limit = {RLIMIT_FSIZE, 65536}},
        // A large INPUT's pages are lent by its file; replacing that same
        // file must not wait on, or break, the loan.
        {.name = "a large image patched in place",
         .script = "BUFFER 0 131072\nINPUT BIN \"img.bin\"\nMOV 0x10 BYTE 0x77\n"
                   "OUTPUT \"img.bin\"\n",
         .given = {{"img.bin", large}},
         .files = {{"img.bin", large.substr(0, 16) + "w" + large.substr(17)}}},
        {.name = "a read-only file is not replaced",
         .script = "BUFFER 0 16\nOUTPUT \"ro.bin\"\n",
         .given = {{"ro.bin", old, 0444}},
         .exit_code = 255,
         .err = cause("ro.bin", kNoWrite, "Permission denied") + fatal_on(2, "Cannot open file."),
         .files = {{"ro.bin", old}}},
    };
}

class ExistingFile : public testing::TestWithParam<DirCase> {};

// check_in_dir takes the place of check here because these cases set modes on the given files and
// limits on the run.
TEST_P(ExistingFile, ReplacedWhole) {
    check_in_dir(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    ImgbuildFiles, ExistingFile,
    testing::ValuesIn(an_existing_file_is_replaced_only_by_complete_contents_cases()),
    case_name<DirCase>);

// OUTPUT through a symbolic link replaces the file the link names, in one
// step (a hard link to the old file keeps the old bytes, so the file was not
// rewritten in place), and the link stays a link.
struct LinkCase {
    std::string name;
    const char* link;   // written through, below the run's directory
    const char* points; // where the link points (relative to its directory)
    const char* target; // the file that must be replaced
    const char* second; // a link in between ("" none): link -> second -> target
    // When false, nothing exists at the target before the run, and there are no old bytes to
    // compare afterwards.
    bool target_exists;
};

// GoogleTest finds this overload by the parameter's type and prints the name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

const LinkCase kLinks[] = {
    {"beside its target", "link.bin", "target.bin", "target.bin", "", true},
    {"into another directory", "a/link.bin", "../b/target.bin", "b/target.bin", "", true},
    {"through a second link", "link.bin", "mid.bin", "b/target.bin", "b/target.bin", true},
    {"dangling: the target is created", "link.bin", "b/new.bin", "b/new.bin", "", false},
};

class OutputThroughASymbolicLink : public testing::TestWithParam<LinkCase> {};

TEST_P(OutputThroughASymbolicLink, ReplacesItsTarget) {
    namespace fs = std::filesystem;
    const LinkCase& c = GetParam();
    const std::string old = pattern(1000, 9);
    blackbox::TempDir tmp;
    const std::string root = tmp.path + "/";
    // Both directories are made for every case, whether it uses them or not, so the table can name
    // either freely.
    fs::create_directories(root + "a");
    fs::create_directories(root + "b");
    if (c.target_exists) {
        blackbox::write_file(root + c.target, old);
        // The second name shares the inode of the target. If the output were written into the old
        // file, old-copy would change with it; if a new file is renamed over the target, old-copy
        // keeps the old bytes.
        fs::create_hard_link(root + c.target, root + "old-copy");
    }
    if (*c.second) {
        // points serves here as the path of the middle link below root. That holds only while the
        // first link lies in root itself, as it does in the entry with a second link.
        fs::create_symlink(c.second, root + c.points);
    }
    fs::create_symlink(c.points, root + c.link);
    blackbox::Run job;
    job.program = "imgbuild";
    // The word 4241h is stored as 41h 42h, so the output must read "AB".
    job.stdin_data = "BUFFER 0 2\nMOV 0 WORD 0x4241\nOUTPUT \"" + root + c.link + "\"\n";
    blackbox::Result r = blackbox::run(job);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    // Renaming the new file over the path as written would have replaced the link itself; the
    // target has to be resolved first.
    EXPECT_TRUE(fs::is_symlink(root + c.link));
    EXPECT_EQ(blackbox::read_file(root + c.target), "AB");
    if (c.target_exists) {
        EXPECT_EQ(blackbox::read_file(root + "old-copy"), old);
    }
    // The new file may be made beside the link or beside the target, so all three directories are
    // searched for one left behind.
    for (const char* dir : {"", "a", "b"})
        EXPECT_FALSE(fs::exists(root + dir + "/IMGBUILD.$$$")) << dir;
}

INSTANTIATE_TEST_SUITE_P(ImgbuildFiles, OutputThroughASymbolicLink, testing::ValuesIn(kLinks),
                         case_name<LinkCase>);

// OUTPUT follows a link only where the kernel lets this run follow it: a
// link that another user planted in a sticky world-writable directory,
// leading to a file of root's, is refused and the file stays as it was;
// root's own link there, and another user's link in a directory that is not
// sticky, still lead to the file they name.
struct PlantedLinkCase {
    std::string name;
    bool sticky;       // the link's directory is as /tmp is
    bool root_planted; // the link is root's, not nobody's
    // The expected outcome; in the table it is true just for the entry that is sticky and has a
    // link from another user.
    bool refused;
};

void PrintTo(const PlantedLinkCase& c, std::ostream* os) {
    *os << c.name;
}

// The second and third entries each change one condition of the first, the link's owner or the
// sticky directory, and either change is enough for the link to be followed.
const PlantedLinkCase kPlantedLinks[] = {
    {"another user's link in a sticky directory", true, false, true},
    {"root's own link in a sticky directory", true, true, false},
    {"another user's link in a directory that is not sticky", false, false, false},
};

class PlantedLink : public testing::TestWithParam<PlantedLinkCase> {};

TEST_P(PlantedLink, FollowedAsTheKernelWould) {
    namespace fs = std::filesystem;
    // Where the kernel rule cannot be tested the reason is not empty, and the test is skipped
    // rather than failed.
    if (const std::string why = blackbox::kernel_rule_unavailable(); !why.empty())
        GTEST_SKIP() << why;
    const PlantedLinkCase& c = GetParam();
    const std::string old = pattern(1000, 9);
    blackbox::TempDir tmp;
    // The victim lies outside the shared directory, so it is the link's directory that decides the
    // outcome, not that of the file it names.
    const std::string victim = tmp.path + "/victim.bin", dir = tmp.path + "/shared";
    blackbox::write_file(victim, old);
    fs::create_directory(dir);
    if (c.sticky)
        blackbox::make_sticky_dir(dir);
    const std::string link = dir + "/out.bin";
    if (c.root_planted)
        fs::create_symlink(victim, link);
    else
        blackbox::plant_foreign_link(victim, link);
    blackbox::Run job;
    job.program = "imgbuild";
    job.stdin_data = "BUFFER 0 2\nMOV 0 WORD 0x4241\nOUTPUT \"" + link + "\"\n";
    blackbox::Result r = blackbox::run(job);
    EXPECT_EQ(r.exit_code, c.refused ? 255 : 0);
    EXPECT_EQ(r.err, c.refused ? "imgbuild: " + link + ": " + blackbox::kProtectedLinkRefused +
                                     "\n" + fatal_on(3, "Cannot open file.")
                               : "");
    EXPECT_EQ(blackbox::read_file(victim), c.refused ? old : "AB");
    EXPECT_TRUE(fs::is_symlink(link));
    // victim.bin and shared are the two entries expected; a third would be a new file left beside
    // the victim.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path), fs::directory_iterator()), 2);
}

INSTANTIATE_TEST_SUITE_P(ImgbuildFiles, PlantedLink, testing::ValuesIn(kPlantedLinks),
                         case_name<PlantedLinkCase>);

// Another user's file or FIFO in a sticky world-writable directory is not
// written by a run of root's: the kernel does not let that run open it for
// writing (with O_CREAT), and the replacement keeps to the same rule.
struct PlantedFileCase {
    std::string name;
    bool fifo;
    // The text after the path in the message; it differs because a regular file and a FIFO are
    // refused with different words.
    std::string told;
};

void PrintTo(const PlantedFileCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<PlantedFileCase> planted_file_cases() {
    return {
        {"a regular file", false, blackbox::kProtectedFileRefused},
        {"a FIFO", true, "cannot be written: Permission denied"},
    };
}

class OutputOverAnotherUsersFile : public testing::TestWithParam<PlantedFileCase> {};

TEST_P(OutputOverAnotherUsersFile, InAStickyDirectoryIsRefused) {
    // Both kernel rules must be available for either case to run, although a regular file and a
    // FIFO each depend on one of them.
    for (const char* rule : {"protected_regular", "protected_fifos"})
        if (const std::string why = blackbox::kernel_rule_unavailable(rule); !why.empty())
            GTEST_SKIP() << why;
    const PlantedFileCase& c = GetParam();
    blackbox::TempDir tmp;
    blackbox::make_sticky_dir(tmp.path + "/shared");
    const std::string path = tmp.path + "/shared/out.bin";
    if (c.fifo) {
        ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
        // The FIFO was created by the test's own user, so it has to be given to another owner
        // before the rule applies. An assertion, because without the change of owner the result
        // would mean nothing.
        ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    } else {
        blackbox::plant_foreign_file(path, "theirs");
    }
    blackbox::Run job;
    job.program = "imgbuild";
    job.stdin_data = "BUFFER 0 2\nOUTPUT \"" + path + "\"\n";
    // Opening a FIFO for writing waits until somebody reads from it, and nobody does here. The
    // time limit turns such a hang into a failure.
    job.timeout_seconds = 10;
    blackbox::Result r = blackbox::run(job);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.err, "imgbuild: " + path + ": " + c.told + "\n" + fatal_on(2, "Cannot open file."));
    // The FIFO is not read back: with no writer the read would block the test.
    if (!c.fifo) {
        EXPECT_EQ(blackbox::read_file(path), "theirs");
    }
    // out.bin must be the single entry in the directory, so no new file was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path + "/shared"),
                            std::filesystem::directory_iterator()),
              1);
}

INSTANTIATE_TEST_SUITE_P(ImgbuildFiles, OutputOverAnotherUsersFile,
                         testing::ValuesIn(planted_file_cases()), case_name<PlantedFileCase>);

TEST(ImgbuildFiles, OutputOverAnExistingFileKeepsItsPermissions) {
    blackbox::TempDir tmp;
    const std::string path = tmp.path + "/img.bin";
    blackbox::write_file(path, pattern(1000, 9));
    // Mode 0660 differs from what a new file usually gets, since a common umask takes away group
    // write. A replacement that did not carry the old mode over would show.
    const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read | std::filesystem::perms::group_write;
    std::filesystem::permissions(path, mode);
    blackbox::Run job;
    job.program = "imgbuild";
    job.stdin_data = "BUFFER 0 1\nOUTPUT \"" + path + "\"\n";
    blackbox::Result r = blackbox::run(job);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(blackbox::read_file(path), std::string(1, '\0'));
    EXPECT_EQ(std::filesystem::status(path).permissions(), mode);
}

// The largest windows, 2 GB: either half of the addresses. Only their last
// pages are touched, so the run needs little memory, but the address space
// must be there (not under strict overcommit accounting).
std::vector<Case> two_gigabyte_windows() {
    const std::string top = pattern(16, 9);
    // In the first case t fills 7FFFFFF0h to 7FFFFFFFh, MOV then puts "Z" over its last byte, and
    // the 17 bytes from 7FFFFFEFh are a zero, 15 bytes of t and "Z". The count 2097152K is 2^31
    // bytes, so from 80000000h it ends exactly at FFFFFFFFh. From 7FFFFFF1h there is room for 15
    // bytes, one too few for t, and a count of 80000001h is one byte over the largest window.
    return {
        {.name = "the lower half",
         .script = "BUFFER 0 - 0x7FFFFFFF\nINPUT BIN \"t\" 0x7FFFFFF0\nMOV 0x7FFFFFFF BYTE 0x5A\n"
                   "OUTPUT \"o\" 0x7FFFFFEF - 0x7FFFFFFF\n",
         .out = kBanner + alloc_lines(2147483648L, 0, 0x7FFFFFFF) +
                "Reading file t, 16 bytes.\nStarting at buffer address 0x7ffffff0\n"
                "Moving 0x5a into locations 0x7fffffff-0x7fffffff.\n"
                "Writing file o, 17 bytes\nfrom buffer address 0x7fffffef to 0x7fffffff\n",
         .args = {"-v"},
         .given = {{"t", top}},
         .files = {{"o", std::string(1, '\0') + top.substr(0, 15) + "Z"}}},
        {.name = "the upper half, as a count",
         .script = "BUFFER 0x80000000 2097152K\nINPUT BIN \"t\" 0xFFFFFFF0\n"
                   "OUTPUT \"o\" 0xFFFFFFF0 - 0xFFFFFFFF\n",
         .given = {{"t", top}},
         .files = {{"o", top}}},
        {.name = "a file one byte larger than the room at the top",
         .script = "BUFFER 0 - 0x7FFFFFFF\nINPUT BIN \"t\" 0x7FFFFFF1\n",
         .exit_code = 255,
         .err = fatal_on(2, "File too large for buffer range."),
         .given = {{"t", top}}},
        {.name = "one byte more than 2 GB",
         .script = "BUFFER 0 0x80000001\n",
         .exit_code = 255,
         .err = fatal_on(1, "BUFFER range larger than 2147483648 bytes.")},
    };
}

class TwoGigabyteWindow : public testing::TestWithParam<Case> {};

TEST_P(TwoGigabyteWindow, Runs) {
    std::ifstream overcommit("/proc/sys/vm/overcommit_memory");
    int mode = 0;
    // Mode 2 is strict accounting, where untouched memory counts as well. If the file cannot be
    // read, the condition is false and the test runs.
    if (overcommit >> mode && mode == 2)
        GTEST_SKIP() << "strict overcommit accounting may refuse a 2 GB window";
    check(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ImgbuildFiles, TwoGigabyteWindow,
                         testing::ValuesIn(two_gigabyte_windows()), case_name<Case>);

TEST(ImgbuildFiles, MemoryForTheBufferExhausted) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    // 7FFFFFFEh bytes is below the 2 GB limit on BUFFER, so the size check passes and the
    // allocation itself must fail against 256 MB of address space. The error has to come out as an
    // ordinary fatal message with its line.
    check_in_dir({.name = "2 GB in 256 MB of address space",
                  .script = "BUFFER 0 0x7FFFFFFE\n",
                  .exit_code = 255,
                  .err = fatal_on(1, "Insufficient memory for buffer."),
                  .limit = {RLIMIT_AS, 256u << 20}});
#endif
}

} // namespace
} // namespace imgbuild_test
