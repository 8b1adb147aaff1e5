// SPDX-License-Identifier: MIT
// /dev/mem access stood in for by ordinary paths: a missing device, a file
// that ends early, a mapping that faults. Unreadable bytes read as FFh and
// one line says why.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>

#include "platform/host/dev_mem.h"
#include "tests/blackbox/private_tmpfs.h"
#include "tests/blackbox/runner.h"
#include "tests/case_name.h"

namespace {

std::string report_of(FILE* f) {
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

size_t lines(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}

TEST(DevMem, MissingDeviceReadsAsAbsentWithOneMessageNamingIt) {
    blackbox::TempDir dir;
    const std::string path = dir.path + "/mem";
    FILE* report = std::tmpfile();
    {
        DevMem mem;
        mem.path = path.c_str();
        mem.report = report;
        EXPECT_EQ(mem.read(0xF0000), 0xFF);
        EXPECT_EQ(mem.read(0xFFFFC000), 0xFF);
    }
    const std::string text = report_of(report);
    std::fclose(report);
    EXPECT_EQ(lines(text), 1u) << text;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find("000F0000h"), std::string::npos) << text;
    EXPECT_NE(text.find("does not exist"), std::string::npos) << text;
}

TEST(DevMem, ReadsWhatIsThereAndCountsTheRestAsAbsent) {
    blackbox::TempDir dir;
    const std::string path = dir.path + "/mem";
    std::string bytes(8192, '\0');
    bytes[5] = 'A';
    bytes[4096 + 7] = 'B';
    blackbox::write_file(path, bytes);
    FILE* report = std::tmpfile();
    {
        DevMem mem;
        mem.path = path.c_str();
        mem.report = report;
        EXPECT_EQ(mem.read(5), 'A');
        EXPECT_EQ(mem.read(4096 + 7), 'B');
        EXPECT_EQ(mem.read(0xFFFFC000), 0xFF); // past the end: a refused range
        EXPECT_EQ(mem.read(0xFFFFF000), 0xFF);
        EXPECT_EQ(mem.read(6), 0);
    }
    const std::string text = report_of(report);
    std::fclose(report);
    EXPECT_EQ(lines(text), 1u) << text;
    EXPECT_NE(text.find("FFFFC000h"), std::string::npos) << text;
    EXPECT_NE(text.find("CONFIG_STRICT_DEVMEM"), std::string::npos) << text;
    EXPECT_NE(text.find("iomem=relaxed"), std::string::npos) << text;
}

// The test's own handler: a fault that reached it ends the test at once.
void own_fault_handler(int) {
    _exit(99);
}

// A device is read through a mapping, page by page; a mapped file stands in
// for it, cut short underneath so that a read of its second page faults
// (SIGBUS), as a range of physical memory that nothing answers does. The page
// reads as absent with one line, the pages before and after it as they are,
// and the program's own handler for the signal stays in place.
TEST(DevMem, APageWhoseMappingFaultsReadsAsAbsentWithOneLine) {
    blackbox::TempDir dir;
    const std::string path = dir.path + "/mem";
    std::string bytes(3 * 4096, '\0');
    bytes[5] = 'A';
    bytes[4096 + 7] = 'B';
    blackbox::write_file(path, bytes);
    struct sigaction own = {}, before = {}, after = {};
    own.sa_handler = own_fault_handler;
    ASSERT_EQ(sigaction(SIGBUS, &own, &before), 0);
    FILE* report = std::tmpfile();
    {
        DevMem mem;
        mem.path = path.c_str();
        mem.report = report;
        mem.opened = true;
        mem.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        mem.is_device = true;
        ASSERT_GE(mem.fd, 0);
        EXPECT_EQ(mem.read(5), 'A');
        ASSERT_EQ(truncate(path.c_str(), 4096), 0);
        EXPECT_EQ(mem.read(4096 + 7), 0xFF);
        EXPECT_EQ(mem.read(2 * 4096), 0xFF);
        EXPECT_EQ(mem.read(6), 0);
        EXPECT_EQ(mem.read(5), 'A');
    }
    sigaction(SIGBUS, &before, &after);
    EXPECT_EQ(after.sa_handler, own_fault_handler);
    const std::string text = report_of(report);
    std::fclose(report);
    EXPECT_EQ(text, "dev_mem_test: " + path +
                        ": cannot be read at 00001000h-00001FFFh; reading its mapping raised "
                        "SIGBUS (nothing answers in that range, or a hypervisor withholds it); "
                        "bytes that cannot be read count as absent (FFh)\n")
        << text;
}

// Without a machine directory the programs read /dev/mem. Where a private
// mount namespace can be had, /dev/mem stands for the zero device, whose
// mapping some kernels fill with zeros and others fault beyond its first
// page: either way flashinv and romprobe end as they do where nothing is
// there to read, and at most say once which range of /dev/mem they could not
// read.
struct ProgramCase {
    std::string name;
};

void PrintTo(const ProgramCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultingDevice : public testing::TestWithParam<ProgramCase> {};

TEST_P(FaultingDevice, ProgramOutlivesIt) {
    if (const std::string why = blackbox::mount_private_tmpfs("/dev", "size=64k,mode=0755");
        !why.empty())
        GTEST_SKIP() << why;
    if (mknod("/dev/mem", S_IFCHR | 0600, makedev(1, 5)) != 0) {
        const std::string why = strerror(errno);
        umount("/dev");
        GTEST_SKIP() << "no device node can be made in a tmpfs here (" << why << ")";
    }
    const std::string& program = GetParam().name;
    blackbox::TempDir nothing; // a machine without flash or ROM: every byte FFh
    blackbox::Run run;
    run.program = program;
    run.with_envblk = true;
    run.envblk = blackbox::block({}, 1024);
    const blackbox::Result device = blackbox::run(run);
    run.machine = nothing.path;
    const blackbox::Result absent = blackbox::run(run);
    EXPECT_EQ(device.term_signal, 0);
    EXPECT_EQ(device.exit_code, absent.exit_code);
    EXPECT_EQ(device.out, absent.out);
    EXPECT_EQ(device.envblk, absent.envblk);
    if (!device.err.empty()) {
        const std::regex line(program + ": /dev/mem: cannot be read at [0-9A-F]{8}h-[0-9A-F]{8}h; "
                                        "reading its mapping raised SIGBUS [^\n]*\n");
        EXPECT_TRUE(std::regex_match(device.err, line)) << device.err;
    }
    umount("/dev");
}

INSTANTIATE_TEST_SUITE_P(DevMem, FaultingDevice,
                         testing::Values(ProgramCase{"flashinv"}, ProgramCase{"romprobe"}),
                         case_name<ProgramCase>);

// Root and lockdown are what an open refuses; a read refused on an open
// device (EPERM from a kernel with a strict /dev/mem) is the range rule.
TEST(DevMem, LikelyCauseFollowsWhereTheErrorWasMet) {
    struct {
        bool at_open;
        int err;
        uint64_t address;
        const char* cause; // a part of the text
    } const cases[] = {
        {true, ENOENT, 0xFFFFC000, "does not exist"},
        {true, EACCES, 0xFFFFC000, "needs root"},
        {true, EPERM, 0xF0000, "lockdown"},
        {false, EPERM, 0xFFFFC000, "CONFIG_STRICT_DEVMEM"},
        {false, EFAULT, 0xFFFFC000, "top of the kernel's RAM"},
        {false, EPERM, 0xF0000, "not readable"},
    };
    for (const auto& c : cases) {
        const std::string cause = dev_mem_likely_cause(c.at_open, c.err, c.address);
        EXPECT_NE(cause.find(c.cause), std::string::npos)
            << c.at_open << " " << c.err << " " << c.address << ": " << cause;
    }
}

} // namespace
