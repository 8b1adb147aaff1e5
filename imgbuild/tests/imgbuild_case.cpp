#include "imgbuild/tests/imgbuild_case.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace imgbuild_test {

const std::string kBanner = "IMGBUILD  Revision:   1.4  \n";

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

std::string AllocLines(long size, unsigned long first, unsigned long last) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Allocating buffer of %ld bytes.\nBuffer corresponds to 0x%lx through 0x%lx.\n",
                  size, first, last);
    return text;
}

std::string FatalOn(int line, const std::string& message) {
    return "FATAL ERROR on line " + std::to_string(line) + ": " + message + "\n";
}

std::string DefaultAlloc() {
    return AllocLines(131072, 0xE0000, 0xFFFFF);
}

void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    blackbox::Run job;
    job.program = "imgbuild";
    job.args = c.args;
    job.stdin_data = c.script;
    for (const auto& [name, bytes] : c.given)
        job.files.emplace_back(name, bytes);
    blackbox::Result r = blackbox::run(job);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, c.out);
    Files found;
    for (const auto& entry : std::filesystem::directory_iterator(r.dir))
        found[entry.path().filename().string()] = blackbox::read_file(entry.path().string());
    Files expected = c.given;
    for (const auto& [name, bytes] : c.files)
        expected[name] = bytes;
    for (const auto& [name, bytes] : expected) {
        auto it = found.find(name);
        if (it == found.end()) {
            ADD_FAILURE() << "missing file " << name;
            continue;
        }
        EXPECT_TRUE(it->second == bytes) << "file " << name << " differs: " << it->second.size()
                                         << " bytes, expected " << bytes.size();
    }
    if (c.only_these_files) {
        for (const auto& [name, bytes] : found)
            EXPECT_TRUE(expected.count(name)) << "unexpected file " << name;
    }
}

} // namespace imgbuild_test
