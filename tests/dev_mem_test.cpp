// SPDX-License-Identifier: MIT
// /dev/mem access stood in for by ordinary paths: a missing device and a
// file that ends early. Unreadable bytes read as FFh and one line says why.
#include <gtest/gtest.h>

#include <errno.h>

#include <cstdio>
#include <string>

#include "platform/host/dev_mem.h"
#include "tests/blackbox/runner.h"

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

// A character device is mapped page by page, which reaches ranges above the
// top of RAM where the flash device sits; /dev/zero stands in for it.
TEST(DevMem, CharacterDeviceIsReadThroughAMapping) {
    FILE* report = std::tmpfile();
    {
        DevMem mem;
        mem.path = "/dev/zero";
        mem.report = report;
        EXPECT_EQ(mem.read(0xF0000), 0);
        EXPECT_EQ(mem.read(0xFFFFC000), 0);
        EXPECT_EQ(mem.read(0xFFFFFFFF), 0);
    }
    EXPECT_EQ(report_of(report), "");
    std::fclose(report);
}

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
