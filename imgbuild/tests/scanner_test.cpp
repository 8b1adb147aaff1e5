// SPDX-License-Identifier: MIT
// The scanner as the scripts see it: number notations (their values shown by
// the window that BUFFER allocates), words, file names, comments, text-mode
// input, bytes no script may hold, and the length of tokens that its buffer
// can hold.
#include <gtest/gtest.h>

#include <cstdlib>

#include "imgbuild/tests/imgbuild_case.h"

namespace imgbuild_test {
namespace {

const std::string kSyntax1 = "syntax error on line 1\n";
const std::string kOverflow = "flex input buffer overflowed\n";

// head, then n copies of c. Built by appending: a literal prepended to a
// temporary string (`";" + std::string(n, c)`) draws a false -Wrestrict from
// GCC 12 at -O3.
std::string run_after(const char* head, size_t n, char c) {
    std::string s = head;
    s.append(n, c);
    return s;
}

// BUFFER first count: the verbose lines show both numbers.
Case window_case(const std::string& first, const std::string& count, long size,
                 unsigned long origin) {
    return {.name = first + " " + count,
            .script = "BUFFER " + first + " " + count + "\n",
            .out = kBanner + alloc_lines(size, origin, origin + size - 1),
            .args = {"-v"}};
}

TEST(ImgbuildScanner, NumberNotations) {
    const Case cases[] = {
        window_case("0x1F", "007", 7, 0x1F),
        window_case("0XfF", "12K", 12288, 0xFF),
        window_case("0", "12k", 12288, 0),
        window_case("0", "4294967297", 1, 0),      // 2^32 + 1 wraps to 1
        window_case("0", "4194305K", 1024, 0),     // wraps after the shift
        window_case("0x100000000", "0x10", 16, 0), // hexadecimal wraps as well
        window_case("0000000000000000000000000000000000000016", "1", 1, 16),
    };
    for (const Case& c : cases)
        check(c);
}

TEST(ImgbuildScanner, TokensThatAreNoStatement) {
    // Each line is a syntax error: the numbers and words split where the
    // longest match ends.
    const char* lines[] = {
        "BUFFER 0 0x 1",      // 0x then a blank: 0 and the word x
        "BUFFER 0 0xG",       // 0 and the word xG
        "BUFFER 0 0x10K",     // no K on hexadecimal numbers
        "BUFFER 0 64KB",      // 65536 and the word B
        "BUFFER 0 123abc",    // 123 and the word abc
        "mov0x1 0 BYTE 1",    // one word, no keyword
        "MOV 0 BYTE_SUM 0 1", // a keyword followed by more of a word
        "OUTPUTS \"o\"",      "BUF 0 1",
        "OUTPUT \"o",  // an unclosed quote is a character of its own
        "BUFFER 0\f1", // a form feed too
        "BUFFER 0\r1", // and a CR that is no part of a line end
    };
    for (const char* line : lines)
        check({.name = line, .script = std::string(line) + "\n", .err = kSyntax1});
}

TEST(ImgbuildScanner, FileNamesAndComments) {
    const Case cases[] = {
        {.name = "blanks and ';' inside a file name, comment right after a statement",
         .script = "BUFFER 0 1;note\nMOV 0 BYTE 0x41;note\nOUTPUT \"a b;c\" ; done\n",
         .files = {{"a b;c", "A"}}},
        {.name = "an empty file name cannot be opened",
         .script = "OUTPUT \"\"\n",
         .exit_code = 255,
         .err = cause("''", "is an empty file name", "No such file or directory") +
                "FATAL ERROR on line 1: Cannot open file.\n"},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(ImgbuildScanner, TextModeInput) {
    const Case cases[] = {
        {.name = "CR LF ends lines, and lines are counted",
         .script = "BUFFER 0 2\r\n\r\nMOV 0 WORD 0x4241\r\nOUTPUT \"o\"\r\nfoo\r\n",
         .err = "syntax error on line 5\n",
         .files = {{"o", "AB"}}},
        {.name = "CR LF right after a full 127-character piece",
         .script = run_after(";", 126, 'c') + "\r\nBUFFER 0 1\r\nOUTPUT \"o\"\r\n",
         .files = {{"o", std::string(1, '\0')}}},
        {.name = "Ctrl-Z ends the input",
         .script = "BUFFER 0 1\nOUTPUT \"o\"\n\x1aOUTPUT \"p\"\n",
         .files = {{"o", std::string(1, '\0')}}},
        {.name = "Ctrl-Z in a line leaves it without line end",
         .script = "BUFFER 0 1\nOUTPUT \"o\"\x1a\n",
         .exit_code = 1,
         .err = "syntax error on line 2\n"},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(ImgbuildScanner, BytesOutsideTheTablesJam) {
    const Case cases[] = {
        {.name = "a high byte after a performed statement",
         .script = "BUFFER 0 1\nOUTPUT \"o\"\n\x80\n",
         .exit_code = 1,
         .err = "flex scanner jammed\n",
         .files = {{"o", std::string(1, '\0')}}},
        {.name = "a NUL byte",
         .script = std::string("BUFFER 0 1\n\0\n", 13),
         .exit_code = 1,
         .err = "flex scanner jammed\n"},
        {.name = "a high byte inside quotes ends the file name before it",
         .script = "OUTPUT \"a\xe9\"\n",
         .exit_code = 1,
         .err = kSyntax1 + "flex scanner jammed\n"},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(ImgbuildScanner, LongTokens) {
    // A word of n characters that starts at column col of its line, then the
    // line end. The input comes in pieces of 127 characters of a line; a
    // token that still needs more when it is 128 characters long cannot be
    // held.
    auto word_at = [](int col, int n) {
        return std::string(col - 1, ' ') + std::string(n, 'w') + "\n";
    };
    const Case accepted = {.err = kSyntax1};
    const Case overflow = {.exit_code = 1, .err = kOverflow};
    struct Long {
        std::string name;
        std::string script;
        Case result;
    };
    const Long cases[] = {
        {"127 characters", word_at(1, 127), accepted},
        {"128 characters inside two pieces", word_at(1, 128), accepted},
        {"128 characters up to the end of the second piece", word_at(127, 128), overflow},
        {"253 characters: the line end is in the second piece", word_at(1, 253), accepted},
        {"254 characters", word_at(1, 254), overflow},
        {"254 characters later in the line", word_at(100, 254), overflow},
        // A closing quote ends its token without a look at the next character,
        // so this one needs no third piece.
        {"a file name of 254 characters that begins its line", run_after("\"", 252, 'n') + "\"\n",
         accepted},
        {"...or the second piece of its line",
         std::string(127, ' ') + run_after("\"", 252, 'n') + "\"\n", accepted},
        {"a file name of 255 characters", run_after("\"", 253, 'n') + "\"\n", overflow},
        {"a comment line of 253 characters", run_after(";", 252, 'c') + "\n", {}},
        {"a comment line of 260 characters", run_after(";", 259, 'c') + "\n", overflow},
        {"a run of 300 blanks", std::string(300, ' ') + "\n", overflow},
    };
    for (const Long& l : cases) {
        Case c = l.result;
        c.name = l.name;
        c.script = l.script;
        check(c);
    }
    std::string short_tokens;
    while (short_tokens.size() < 300)
        short_tokens += "x ";
    check({.name = "a 300-character line of short tokens",
           .script = short_tokens + "\nBUFFER 0 1\nOUTPUT \"o\"\n",
           .err = kSyntax1,
           .files = {{"o", std::string(1, '\0')}}});
    check({.name = "a long number in a statement",
           .script = run_after("BUFFER 0 ", 120, '0') + "1\n",
           .out = kBanner + alloc_lines(1, 0, 0),
           .args = {"-v"}});
}

TEST(ImgbuildScanner, LastTokenWhenTheBufferMovesAtTheEnd) {
    // A 120-character line first, so that the last token of the input ends
    // at or beyond position 127: the look for its next character moves it to
    // the start of the buffer and then meets the end of the input.
    const std::string pad = run_after(";", 118, 'c') + "\n";
    const Case cases[] = {
        {.name = "a keyword: shifted, so its fault at the end is reported",
         .script = pad + "foo\n\nINPUT",
         .exit_code = 1,
         .err = "syntax error on line 2\nsyntax error on line 4\n"},
        {.name = "an offset: its own value reaches the segment check",
         .script = pad + "MOV 0:1",
         .exit_code = 1,
         .err = "syntax error on line 2\n"},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(ImgbuildScanner, ReadErrorEndsTheRun) {
    blackbox::TempDir dir;
    const std::string cmd =
        blackbox::program_path("imgbuild") + " < / > " + dir.path + "/out 2> " + dir.path + "/err";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The host names the cause first; the scanner's own line follows.
    EXPECT_EQ(blackbox::read_file(dir.path + "/err"),
              "imgbuild: standard input: cannot be read: Is a directory\n"
              "fgets() in flex scanner failed\n");
}

} // namespace
} // namespace imgbuild_test
