// SPDX-License-Identifier: MIT
// The block editor on working copies of exact size (so that ASan sees any
// byte touched beyond the copy).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env/env.h"
#include "tests/blackbox/runner.h"

namespace {

using blackbox::block;

// A working copy of exactly `bytes`; bytes() reads it back.
class Copy {
  public:
    explicit Copy(const std::string& bytes) : data_(bytes.begin(), bytes.end()) {
        block.bytes = data_.data();
        block.size = static_cast<uint16_t>(data_.size());
    }
    std::string bytes() const { return std::string(data_.begin(), data_.end()); }
    EnvBlock block;

  private:
    std::vector<uint8_t> data_;
};

void ok(EnvStatus status) {
    EXPECT_EQ(status, EnvStatus::ok);
}

struct EditCase {
    const char* what;
    std::string before;
    void (*edit)(EnvBlock* block);
    std::string after;
};

// gtest shows a case by its name, not by the bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.what;
}

class Edit : public testing::TestWithParam<EditCase> {};

TEST_P(Edit, GivesTheExpectedBlock) {
    Copy copy(GetParam().before);
    GetParam().edit(&copy.block);
    EXPECT_EQ(copy.bytes(), GetParam().after);
}

const EditCase kEdits[] = {
    {"append_to_empty_block", block({}, 16, 'x'), [](EnvBlock* b) { ok(add_env_var(b, "A", "1")); },
     std::string("A=1\0\0", 5) + std::string(11, 'x')},
    {"delete_from_empty_block", block({}, 8, 'x'), [](EnvBlock* b) { delete_env_var(b, "A"); },
     block({}, 8, 'x')},
    {"prefix_of_a_longer_name_does_not_match", block({"ABC=1", "AB=2"}, 16),
     [](EnvBlock* b) { delete_env_var(b, "AB"); }, std::string("ABC=1\0\0B=2\0\0\0\0\0\0", 16)},
    {"names_are_case_sensitive", block({"BBDVN=1.20"}, 16),
     [](EnvBlock* b) { delete_env_var(b, "bbdvn"); }, block({"BBDVN=1.20"}, 16)},
    {"delete_removes_only_the_first_of_two", block({"X=1", "X=2"}, 12),
     [](EnvBlock* b) { delete_env_var(b, "X"); }, std::string("X=2\0\0=2\0\0\0\0\0", 12)},
    {"set_leaves_the_second_and_appends_a_third", block({"X=1", "X=2"}, 16),
     [](EnvBlock* b) { ok(set_env_var(b, "X", "3")); }, block({"X=2", "X=3"}, 16)},
    {"set_moves_the_entry_to_the_end", block({"A=1", "B=2"}, 16),
     [](EnvBlock* b) { ok(set_env_var(b, "A", "9")); }, block({"B=2", "A=9"}, 16)},
    // The entries behind a deleted one move up by its length + 1; the bytes
    // behind the new end keep what they held.
    {"delete_from_the_middle_leaves_stale_bytes", block({"A=1", "BB=22", "C=3"}, 20, 'x'),
     [](EnvBlock* b) { delete_env_var(b, "BB"); },
     std::string("A=1\0C=3\0\0\0C=3\0\0", 15) + std::string(5, 'x')},
    // Room test at its edge: offset 4 + 22 + 2 + 3 = 31 < 32; the last byte
    // of the block is never written.
    {"append_fills_all_but_the_last_byte", block({"A=1"}, 32, 'x'),
     [](EnvBlock* b) { ok(add_env_var(b, "BB", std::string(22, 'v').c_str())); },
     block({"A=1", "BB=" + std::string(22, 'v')}, 31) + "x"},
    // A list that is not closed within the copy: the scans stop at its end
    // and a delete closes what is left.
    {"delete_in_an_unclosed_list", std::string("A=1\0B=2", 7),
     [](EnvBlock* b) { delete_env_var(b, "A"); }, std::string("B=2\0\0=2", 7)},
    {"delete_of_a_last_entry_cut_by_the_copy_end", std::string("A=1\0B=2", 7),
     [](EnvBlock* b) { delete_env_var(b, "B"); },
     std::string("A=1\0\0\0"
                 "2",
                 7)},
};

INSTANTIATE_TEST_SUITE_P(Editor, Edit, testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.what); });

struct NoRoomCase {
    const char* what;
    std::string before;
    size_t value_length;
};

void PrintTo(const NoRoomCase& c, std::ostream* os) {
    *os << c.what;
}

class NoRoom : public testing::TestWithParam<NoRoomCase> {};

TEST_P(NoRoom, IsReportedAndWritesNothing) {
    Copy copy(GetParam().before);
    const std::string value(GetParam().value_length, 'v');
    EXPECT_EQ(add_env_var(&copy.block, "BB", value.c_str()), EnvStatus::no_room);
    EXPECT_EQ(copy.bytes(), GetParam().before);
}

const NoRoomCase kNoRoom[] = {
    {"one_byte_too_many", block({"A=1"}, 32), 23},
    // 4 + 65527 + 2 + 3 is 0 in 16 bits: the test must not wrap around.
    {"length_that_wraps_16_bits", block({"A=1"}, 32), 65527},
    {"unclosed_list", std::string("A=1\0B=2", 7), 0},
    {"block_of_one_byte", std::string(1, '\0'), 0},
};

INSTANTIATE_TEST_SUITE_P(Editor, NoRoom, testing::ValuesIn(kNoRoom),
                         [](const auto& info) { return std::string(info.param.what); });

// The texts and exit codes that the programs report a status with; the
// batch files test the codes (3: no room, 4: the block).
TEST(EnvStatus, TextsAndExitCodes) {
    const struct {
        EnvStatus status;
        const char* text;
        int exit_code;
    } cases[] = {
        {EnvStatus::ok, "", 0},
        {EnvStatus::no_block, "Environment segment not found", 4},
        {EnvStatus::no_memory, "Cannot allocate memory for copy of environment block", 4},
        {EnvStatus::write_failed, "Cannot write back environment block", 4},
        {EnvStatus::no_room, "Out of environment space", 3},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(env_status_text(c.status), c.text);
        EXPECT_EQ(env_status_exit_code(c.status), c.exit_code) << c.text;
    }
}

// An editor that has never had a copy (a block of size 0) touches nothing.
TEST(Editor, EmptyBlockHasNoRoomAndNoEntries) {
    EnvBlock none;
    delete_env_var(&none, "A");
    EXPECT_EQ(add_env_var(&none, "A", "1"), EnvStatus::no_room);
    size_t pos = 0, length = 0;
    EXPECT_EQ(next_env_entry(none, &pos, &length), nullptr);
}

TEST(StripSpaces, RemovesBlanksOnly) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{" A B  C ", "ABC"}, {"ABC", "ABC"}, {"", ""}, {"   ", ""}, {"A\tB", "A\tB"}};
    for (const auto& c : cases) {
        std::string s = c.in;
        strip_spaces(s.data());
        EXPECT_STREQ(s.c_str(), c.out) << "input '" << c.in << "'";
    }
}

} // namespace
