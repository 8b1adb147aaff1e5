// SPDX-License-Identifier: MIT
// Fatal errors (message, line, exit code 255) and syntax errors (message,
// line, recovery, exit codes 0 and 1).
#include <gtest/gtest.h>

#include "imgbuild/tests/imgbuild_case.h"
#include "tests/blackbox/runner.h"
#include "tests/case_name.h"

namespace imgbuild_test {
namespace {

// Runs small scripts through imgbuild and compares the exit code, messages and files with tables
// of expected results. Functions return vectors of Case, INSTANTIATE_TEST_SUITE_P makes a separate
// test of each entry, and the TEST_P bodies pass it to check, so a new case is one more table
// entry. Fatal cases expect exit code 255 and the text fatal_on builds from line and message.
// After a syntax error the run goes on, and the exit code then depends on how the input ends.
Case fatal_case(const std::string& name, const std::string& script, int line,
                const std::string& message, Files given = {}) {
    // err is the whole expected text, so a case with a syntax error before the fatal one cannot
    // use this helper and joins the two texts itself.
    return {.name = name,
            .script = script,
            .exit_code = 255,
            .err = fatal_on(line, message),
            .given = given};
}

// Statements with two faults pin the order of the checks: FROM is held against the window before
// TO, and a TO below the window counts as reversed ends. The default window is E0000h to FFFFFh,
// so a WORD at FFFFFh has its last byte at 100000h and fails on TO. The segment check fires while
// the line is still being read, before the junk or the byte 80h behind it can cause a syntax
// error.
std::vector<Case> fatal_messages_name_the_statements_line_cases() {
    const Files one_byte = {{"b1", "x"}};
    // A count means a last address of start + count - 1: count 0 at F0000h ends at EFFFFh, and
    // 200h bytes from FFFFFF00h wrap to FFh, both reversed. 99999999999 is 4876E7FFh modulo 2^32,
    // below FFFF0000h. FFFFFF00h and FFh would be in order as signed numbers (-256 and 255).
    // 7FFFFFFFh to FFFFFFFFh is 80000001h bytes, one over the limit; 0 to FFFFFFFFh is 2^32 bytes,
    // a size that becomes 0 in 32 bits.
    return {
        fatal_case("BUFFER after INPUT", "INPUT BIN \"b1\"\nBUFFER 0 1\n", 2,
                   "BUFFER command not first in file.", one_byte),
        fatal_case("second BUFFER", "BUFFER 0 1\n\nBUFFER 0 1\n", 3,
                   "BUFFER command not first in file."),
        fatal_case("BUFFER ends reversed", "BUFFER 0xF0000 - 0xEFFFF\n", 1,
                   "BUFFER FROM value is greater than TO value."),
        fatal_case("BUFFER count 0", "; c\nBUFFER 0xF0000 0\n", 2,
                   "BUFFER FROM value is greater than TO value."),
        fatal_case("BUFFER reversed as addresses, ordered as signed numbers",
                   "BUFFER 0xFFFFFF00 - 0xFF\n", 1, "BUFFER FROM value is greater than TO value."),
        fatal_case("BUFFER whose last address wrapped modulo 2^32",
                   "BUFFER 0xFFFF0000 - 99999999999\n", 1,
                   "BUFFER FROM value is greater than TO value."),
        fatal_case("BUFFER count that runs past FFFFFFFFh", "BUFFER 0xFFFFFF00 0x200\n", 1,
                   "BUFFER FROM value is greater than TO value."),
        // In order but more than 2 GB: refused for its size.
        fatal_case("BUFFER across both halves", "BUFFER 0x7FFFFFFF - 0xFFFFFFFF\n", 1,
                   "BUFFER range larger than 2147483648 bytes."),
        fatal_case("BUFFER of every address", "BUFFER 0 - 0xFFFFFFFF\n", 1,
                   "BUFFER range larger than 2147483648 bytes."),
        fatal_case("FROM below the window", "OUTPUT \"o\" 0xDFFFF - 0xE0000\n", 1,
                   "FROM value out of buffer range."),
        fatal_case("FROM beyond the window", "MOV 0x100000 - 0x100000 BYTE 1\n", 1,
                   "FROM value out of buffer range."),
        fatal_case("TO beyond the window", "MOV 0xE0000 - 0x100000 BYTE 1\n", 1,
                   "TO value out of buffer range."),
        fatal_case("FROM checked before TO", "MOV 0xDFFFF - 0x100000 BYTE 1\n", 1,
                   "FROM value out of buffer range."),
        fatal_case("ends reversed", "MOV 0xF0000 - 0xE0000 BYTE 1\n", 1,
                   "FROM value is greater than TO value."),
        fatal_case("last below the window", "MOV 0xF0000 - 0xD0000 BYTE 1\n", 1,
                   "FROM value is greater than TO value."),
        fatal_case("count 0", "MOV 0xF0000 0 BYTE 1\n", 1, "FROM value is greater than TO value."),
        fatal_case("summed range invalid", "MOV 0xF0000 BYTESUM 0xF0000 - 0x100000\n", 1,
                   "TO value out of buffer range."),
        fatal_case("word store past the window", "MOV 0xFFFFF WORD 1\n", 1,
                   "TO value out of buffer range."),
        fatal_case("byte operand", "MOV 0xF0000 - 0xF000F BYTE 0x100\n", 1, "Operand too large."),
        fatal_case("word operand", "\n\nMOV 0xF0000 WORD 0x10000\n", 3, "Operand too large."),
        fatal_case("SUB address beyond the window", "SUB 0x100000 BYTESUM 0xE0000 1\n", 1,
                   "Address out of range."),
        fatal_case("segment above 0xFFFF, whatever follows", "\nMOV 0x10000:0 BYTE 1 junk junk\n",
                   2, "Segment and offset must be <64K."),
        fatal_case("segment check before the rest of its line is scanned", "MOV 0x10000:0 \x80\n",
                   1, "Segment and offset must be <64K."),
        fatal_case("offset above 0xFFFF", "MOV 0xF000:0x10000 BYTE 1\n", 1,
                   "Segment and offset must be <64K."),
    };
}

// The fixture adds no state to the parameter, so the cases do not depend on the order they run in.
class FatalMessage : public testing::TestWithParam<Case> {};

TEST_P(FatalMessage, NamesTheStatementsLine) {
    check(GetParam());
}

// GoogleTest wants parameter names that are unique within the suite and made of letters, digits
// and underscores, so two entries must not end up with the same name after case_name.
INSTANTIATE_TEST_SUITE_P(ImgbuildErrors, FatalMessage,
                         testing::ValuesIn(fatal_messages_name_the_statements_line_cases()),
                         case_name<Case>);

std::vector<Case> window_edges_are_inside_cases() {
    // Every statement at both edges of windows that end at the top of each
    // half of the address space, whose address after the window wraps.
    const char* const kEdges = "MOV {F} - {L} BYTE 0x11\nMOV {L} BYTE 0x22\n"
                               "SUB {F} BYTESUM {F} - {L}\nINPUT BIN \"b1\" {L}\n"
                               "OUTPUT \"o\" {F} - {L}\n";
    // Puts the BUFFER line before the template, then fills in both ends. The addresses hold no
    // braces, so the second replacement cannot disturb the first.
    auto edges = [&](const std::string& first, const std::string& last) {
        std::string s = std::string("BUFFER ") + first + " - " + last + "\n" + kEdges;
        return blackbox::replace_all(blackbox::replace_all(s, "{F}", first), "{L}", last);
    };
    const Files one_byte = {{"b1", "x"}};
    // Traced for 7FFFFFF0h to 7FFFFFFFh: fifteen bytes 11h and one 22h sum to 121h, of which a
    // byte keeps 21h; SUB turns the first byte into 11h - 21h = F0h, and INPUT puts "x" over the
    // last. In the final case the WORD ends at 80000000h, and the message is the one for reversed
    // ends, not the TO message expected at the top of the default window.
    return {
        {.name = "the whole default window",
         .script = "MOV 0xE0000 - 0xFFFFF BYTE 0\nMOV 0xFFFFC DWORD 1\n"},
        {.name = "a window whose last address is 7FFFFFFFh",
         .script = edges("0x7FFFFFF0", "0x7FFFFFFF"),
         .given = one_byte,
         .files = {{"o", std::string("\xf0") + std::string(14, '\x11') + "x"}}},
        {.name = "a window whose last address is FFFFFFFFh",
         .script = edges("0xFFFFFFF0", "0xFFFFFFFF"),
         .given = one_byte,
         .files = {{"o", std::string("\xf0") + std::string(14, '\x11') + "x"}}},
        {.name = "past the window that ends at 7FFFFFFFh",
         .script = "BUFFER 0x7FFFFFF0 - 0x7FFFFFFF\nMOV 0x7FFFFFFF WORD 1\n",
         .exit_code = 255,
         .err = fatal_on(2, "FROM value is greater than TO value.")},
    };
}

class WindowEdge : public testing::TestWithParam<Case> {};

TEST_P(WindowEdge, IsInside) {
    check(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ImgbuildErrors, WindowEdge,
                         testing::ValuesIn(window_edges_are_inside_cases()), case_name<Case>);

// A 16-bit line counter would fail here: 32768 is past the signed maximum, 65536 would read as 0,
// 65537 as 1 and 100001 as 34465.
std::vector<Case> line_numbers_beyond16_bits_cases() {
    const std::string lines_32767(32767, '\n'), lines_65535(65535, '\n');
    return {
        {.name = "a syntax error on line 32768",
         .script = lines_32767 + "foo\n",
         .err = "syntax error on line 32768\n"},
        {.name = "a syntax error on line 65536, found at its line end",
         .script = lines_65535 + "MOV 0\n",
         .err = "syntax error on line 65536\n"},
        {.name = "a fatal error on line 65537",
         .script = lines_65535 + "\nMOV 0x10000:0 BYTE 1\n",
         .exit_code = 255,
         .err = fatal_on(65537, "Segment and offset must be <64K.")},
        {.name = "a statement's fatal error on line 100001",
         .script = std::string(100000, '\n') + "MOV 0xE0000 BYTE 0x100\n",
         .exit_code = 255,
         .err = fatal_on(100001, "Operand too large.")},
    };
}

class LineNumberBeyond16Bits : public testing::TestWithParam<Case> {};

TEST_P(LineNumberBeyond16Bits, IsTold) {
    check(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ImgbuildErrors, LineNumberBeyond16Bits,
                         testing::ValuesIn(line_numbers_beyond16_bits_cases()), case_name<Case>);

// Input that ends with a line end leaves the exit code at 0 despite syntax errors. Input that
// stops in mid-line gives 1 and its last statement is not run, so "o" is expected and "p" is not.
// A fatal check still ends the run with 255 after an earlier syntax error.
std::vector<Case> syntax_errors_and_recovery_cases() {
    return {
        {.name = "misspelt keyword: the next lines still run",
         .script = "MOVE 0xF0000 BYTE 1\nOUTPUT \"o\" 0xF0000 1\n",
         .err = "syntax error on line 1\n",
         .files = {{"o", std::string(1, '\0')}}},
        {.name = "found at the line end of line 7, and at the first token of line 7",
         .script = "\n\n\n\n\n\nMOV 0xF0000\n\n\n; c\n\n\n\nfoo\n",
         .err = "syntax error on line 7\nsyntax error on line 14\n"},
        {.name = "second faulty line fails at its first token: one message",
         .script = "foo\nbar baz\n",
         .err = "syntax error on line 1\n"},
        {.name = "...or at its second token: one message",
         .script = "foo\nMOV MOV\n",
         .err = "syntax error on line 1\n"},
        {.name = "...or at its third token: two messages",
         .script = "foo\nMOV 1 MOV\n",
         .err = "syntax error on line 1\nsyntax error on line 2\n"},
        {.name = "one empty line between counts as a token",
         .script = "foo\n\nbar\n",
         .err = "syntax error on line 1\n"},
        {.name = "two empty lines between",
         .script = "foo\n\n\nbar\n",
         .err = "syntax error on line 1\nsyntax error on line 4\n"},
        {.name = "the statement of a faulty line is not performed",
         .script = "BUFFER 0 1\nMOV 0 BYTE 1 2\nOUTPUT \"o\"\n",
         .err = "syntax error on line 2\n",
         .files = {{"o", std::string(1, '\0')}}},
        {.name = "after a syntax error the segment check still runs",
         .script = "foo\nMOV 0 - 0x10000:0\n",
         .exit_code = 255,
         .err = "syntax error on line 1\n" + fatal_on(2, "Segment and offset must be <64K.")},
        {.name = "hexadecimal needs its prefix",
         .script = "MOV F000:0 BYTE 1\n",
         .err = "syntax error on line 1\n"},
        {.name = "last line without line end is not performed",
         .script = "OUTPUT \"o\" 0xF0000 1\nOUTPUT \"p\" 0xF0000 1",
         .exit_code = 1,
         .err = "syntax error on line 2\n",
         .files = {{"o", std::string(1, '\0')}}},
        {.name = "a faulty last line without line end",
         .script = "foo bar",
         .exit_code = 1,
         .err = "syntax error on line 1\n"},
        {.name = "input ending on a fault's line end recovers",
         .script = "foo\n",
         .err = "syntax error on line 1\n"},
    };
}

class Syntax : public testing::TestWithParam<Case> {};

TEST_P(Syntax, ErrorsAndRecovery) {
    check(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ImgbuildErrors, Syntax,
                         testing::ValuesIn(syntax_errors_and_recovery_cases()), case_name<Case>);

} // namespace
} // namespace imgbuild_test
