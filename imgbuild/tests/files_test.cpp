// INPUT and OUTPUT: plain and EXE files, the window's edges, every failure,
// and outputs that fail part-way (a full device, a file size limit), which
// must leave an existing file as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "imgbuild/tests/imgbuild_case.h"

namespace imgbuild_test {
namespace {

std::string Pattern(size_t n, int seed = 0) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return s;
}

// An EXE file: the 10 header bytes, then pattern bytes up to file_size.
std::string Exe(int last_page, int pages, int relocs, int header_paras, size_t file_size,
                int signature = 0x5A4D) {
    std::string f =
        Bytes({signature & 0xFF, signature >> 8, last_page & 0xFF, last_page >> 8, pages & 0xFF,
               pages >> 8, relocs & 0xFF, relocs >> 8, header_paras & 0xFF, header_paras >> 8});
    return f + Pattern(file_size, 3).substr(f.size());
}

TEST(ImgbuildFiles, LoadingAndItsChecks) {
    const std::string exe = Exe(0x100, 3, 0, 2, 1536);
    const std::string exe_full_page = Exe(0, 3, 0, 2, 1536);
    const std::string big = Pattern(65536, 1);
    const std::string window = Pattern(131072, 5);
    const Case cases[] = {
        {.name = "EXE load module: pages, last page, header",
         .script = "INPUT EXE \"a.exe\" 0xF0000\nOUTPUT \"o\" 0xF0000 1249\n",
         .out = kBanner + DefaultAlloc() +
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
         .out = kBanner + AllocLines(1, 0, 0) +
                "Reading file e, 0 bytes.\nStarting at buffer address 0x0\n",
         .args = {"-v"},
         .given = {{"e", ""}}},
        {.name = "64 KB at 0xF0001 does not fit",
         .script = "INPUT BIN \"b\" 0xF0001\n",
         .exit_code = 255,
         .err = FatalOn(1, "File too large for buffer range."),
         .given = {{"b", big}}},
        {.name = "after the window's last address",
         .script = "\nINPUT BIN \"b1\" 0x100000\n",
         .exit_code = 255,
         .err = FatalOn(2, "Address out of range."),
         .given = {{"b1", "Z"}}},
        {.name = "before the window",
         .script = "INPUT BIN \"b1\" 0xDFFFF\n",
         .exit_code = 255,
         .err = FatalOn(1, "Address out of range."),
         .given = {{"b1", "Z"}}},
        {.name = "a missing file is reported before a wrong address",
         .script = "INPUT BIN \"none\" 0x100000\n",
         .exit_code = 255,
         .err = FatalOn(1, "Cannot open file.")},
        {.name = "missing EXE",
         .script = "INPUT EXE \"none\"\n",
         .exit_code = 255,
         .err = FatalOn(1, "Cannot open file.")},
        {.name = "EXE shorter than its header",
         .script = "INPUT EXE \"s\"\n",
         .exit_code = 255,
         .err = FatalOn(1, "Cannot read EXE header"),
         .given = {{"s", "MZ\x01\x00\x01\x00\x00\x00\x00"}}},
        {.name = "EXE without signature",
         .script = "INPUT EXE \"a.exe\"\n",
         .exit_code = 255,
         .err = FatalOn(1, "No EXE signature."),
         .given = {{"a.exe", Exe(0, 1, 0, 2, 512, 0x4D5A)}}},
        {.name = "EXE with relocation items, although it would fit",
         .script = "INPUT EXE \"a.exe\"\n",
         .exit_code = 255,
         .err = FatalOn(1, "EXE has relocation items."),
         .given = {{"a.exe", Exe(0, 1, 1, 2, 512)}}},
        {.name = "EXE shorter than its pages say",
         .script = "INPUT EXE \"a.exe\"\n",
         .exit_code = 255,
         .err = FatalOn(1, "Cannot read file"),
         .given = {{"a.exe", Exe(0, 4, 0, 2, 1536)}}},
        {.name = "EXE too large for the rest of the window",
         .script = "INPUT EXE \"a.exe\" 0xFFC00\n",
         .exit_code = 255,
         .err = FatalOn(1, "File too large for buffer range."),
         .given = {{"a.exe", exe_full_page}}},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(ImgbuildFiles, OutputFailures) {
    const std::string old = Pattern(1000, 9);
    const Case cases[] = {
        {.name = "a full device: the earlier output stays, nothing else is touched",
         .script = "BUFFER 0 100\nOUTPUT \"keep\"\nOUTPUT \"/dev/full\"\nOUTPUT \"late\"\n",
         .exit_code = 255,
         .err = FatalOn(3, "Cannot write file"),
         .given = {{"old", old}},
         .files = {{"keep", std::string(100, '\0')}}},
        {.name = "a directory that does not exist",
         .script = "OUTPUT \"no/such/dir/o\"\n",
         .exit_code = 255,
         .err = FatalOn(1, "Cannot open file.")},
        {.name = "range checked before any file is touched",
         .script = "OUTPUT \"o\" 0xF0000 - 0x100000\n",
         .exit_code = 255,
         .err = FatalOn(1, "TO value out of buffer range.")},
    };
    for (const Case& c : cases)
        Check(c);
}

struct LimitedRun {
    int exit_code = -1;
    std::string err;
};

// Runs imgbuild in dir on script with one resource limit lowered (and the
// signal of an exceeded file size ignored, so that writes just fail).
LimitedRun RunLimited(const std::string& dir, const std::string& script, int resource,
                      rlim_t limit) {
    blackbox::write_file(dir + "/../script", script);
    pid_t pid = fork();
    if (pid == 0) {
        int in = open((dir + "/../script").c_str(), O_RDONLY);
        int out = open("/dev/null", O_WRONLY);
        int err = open((dir + "/../err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl = {limit, limit};
        setrlimit(resource, &rl);
        const std::string prog = blackbox::program_path("imgbuild");
        execl(prog.c_str(), prog.c_str(), "-v", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    LimitedRun r;
    if (WIFEXITED(status))
        r.exit_code = WEXITSTATUS(status);
    r.err = blackbox::read_file(dir + "/../err");
    return r;
}

std::vector<std::string> FileNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ImgbuildFiles, OutputCutShortLeavesTheOldFile) {
    blackbox::TempDir tmp;
    const std::string dir = tmp.path + "/work";
    std::filesystem::create_directory(dir);
    const std::string old = Pattern(1000, 9);
    blackbox::write_file(dir + "/img.bin", old);
    // 128 KB to write, 64 KB allowed: the write fails part-way.
    LimitedRun r = RunLimited(dir,
                              "MOV 0xE0000 - 0xFFFFF BYTE 0x55\nOUTPUT \"img.bin\"\n"
                              "OUTPUT \"new.bin\"\n",
                              RLIMIT_FSIZE, 65536);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.err, FatalOn(2, "Cannot write file"));
    EXPECT_EQ(blackbox::read_file(dir + "/img.bin"), old);
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"img.bin"});

    // A new file that cannot be completed is not left behind either.
    r = RunLimited(dir, "OUTPUT \"new.bin\"\n", RLIMIT_FSIZE, 65536);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"img.bin"});
}

TEST(ImgbuildFiles, OutputThroughASymbolicLinkWritesItsTarget) {
    blackbox::TempDir tmp;
    blackbox::write_file(tmp.path + "/target.bin", Pattern(1000, 9));
    std::filesystem::create_symlink("target.bin", tmp.path + "/link.bin");
    blackbox::Run job;
    job.program = "imgbuild";
    job.stdin_data = "BUFFER 0 2\nMOV 0 WORD 0x4241\nOUTPUT \"" + tmp.path + "/link.bin\"\n";
    blackbox::Result r = blackbox::run(job);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(tmp.path + "/link.bin"));
    EXPECT_EQ(blackbox::read_file(tmp.path + "/target.bin"), "AB");
}

TEST(ImgbuildFiles, OutputOverAnExistingFileKeepsItsPermissions) {
    blackbox::TempDir tmp;
    const std::string path = tmp.path + "/img.bin";
    blackbox::write_file(path, Pattern(1000, 9));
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

TEST(ImgbuildFiles, MemoryForTheBufferExhausted) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    blackbox::TempDir tmp;
    const std::string dir = tmp.path + "/work";
    std::filesystem::create_directory(dir);
    LimitedRun r = RunLimited(dir, "BUFFER 0 0x7FFFFFFE\n", RLIMIT_AS, 256u << 20);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.err, FatalOn(1, "Insufficient memory for buffer."));
#endif
}

} // namespace
} // namespace imgbuild_test
