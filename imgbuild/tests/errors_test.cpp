// Fatal errors (message, line, exit code 255) and syntax errors (message,
// line, recovery, exit codes 0 and 1).
#include <gtest/gtest.h>

#include "imgbuild/tests/imgbuild_case.h"

namespace imgbuild_test {
namespace {

Case Fatal(const std::string& name, const std::string& script, int line, const std::string& message,
           Files given = {}) {
    return {.name = name,
            .script = script,
            .exit_code = 255,
            .err = FatalOn(line, message),
            .given = given};
}

TEST(ImgbuildErrors, FatalMessagesNameTheStatementsLine) {
    const Files one_byte = {{"b1", "x"}};
    const Case cases[] = {
        Fatal("BUFFER after INPUT", "INPUT BIN \"b1\"\nBUFFER 0 1\n", 2,
              "BUFFER command not first in file.", one_byte),
        Fatal("second BUFFER", "BUFFER 0 1\n\nBUFFER 0 1\n", 3,
              "BUFFER command not first in file."),
        Fatal("BUFFER ends reversed", "BUFFER 0xF0000 - 0xEFFFF\n", 1,
              "BUFFER FROM value is greater than TO value."),
        Fatal("BUFFER count 0", "; c\nBUFFER 0xF0000 0\n", 2,
              "BUFFER FROM value is greater than TO value."),
        Fatal("FROM below the window", "OUTPUT \"o\" 0xDFFFF - 0xE0000\n", 1,
              "FROM value out of buffer range."),
        Fatal("FROM beyond the window", "MOV 0x100000 - 0x100000 BYTE 1\n", 1,
              "FROM value out of buffer range."),
        Fatal("TO beyond the window", "MOV 0xE0000 - 0x100000 BYTE 1\n", 1,
              "TO value out of buffer range."),
        Fatal("FROM checked before TO", "MOV 0xDFFFF - 0x100000 BYTE 1\n", 1,
              "FROM value out of buffer range."),
        Fatal("ends reversed", "MOV 0xF0000 - 0xE0000 BYTE 1\n", 1,
              "FROM value is greater than TO value."),
        Fatal("last below the window", "MOV 0xF0000 - 0xD0000 BYTE 1\n", 1,
              "FROM value is greater than TO value."),
        Fatal("count 0", "MOV 0xF0000 0 BYTE 1\n", 1, "FROM value is greater than TO value."),
        Fatal("summed range invalid", "MOV 0xF0000 BYTESUM 0xF0000 - 0x100000\n", 1,
              "TO value out of buffer range."),
        Fatal("word store past the window", "MOV 0xFFFFF WORD 1\n", 1,
              "TO value out of buffer range."),
        Fatal("byte operand", "MOV 0xF0000 - 0xF000F BYTE 0x100\n", 1, "Operand too large."),
        Fatal("word operand", "\n\nMOV 0xF0000 WORD 0x10000\n", 3, "Operand too large."),
        Fatal("SUB address beyond the window", "SUB 0x100000 BYTESUM 0xE0000 1\n", 1,
              "Address out of range."),
        Fatal("segment above 0xFFFF, whatever follows", "\nMOV 0x10000:0 BYTE 1 junk junk\n", 2,
              "Segment and offset must be <64K."),
        Fatal("segment check before the rest of its line is scanned", "MOV 0x10000:0 \x80\n", 1,
              "Segment and offset must be <64K."),
        Fatal("offset above 0xFFFF", "MOV 0xF000:0x10000 BYTE 1\n", 1,
              "Segment and offset must be <64K."),
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(ImgbuildErrors, WindowEdgesAreInside) {
    Check({.name = "the whole default window",
           .script = "MOV 0xE0000 - 0xFFFFF BYTE 0\nMOV 0xFFFFC DWORD 1\n"});
}

TEST(ImgbuildErrors, SyntaxErrorsAndRecovery) {
    const Case cases[] = {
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
         .err = "syntax error on line 1\n" + FatalOn(2, "Segment and offset must be <64K.")},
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
    for (const Case& c : cases)
        Check(c);
}

} // namespace
} // namespace imgbuild_test
