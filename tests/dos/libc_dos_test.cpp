// SPDX-License-Identifier: MIT
// The DOS C library under DOSBox: formatting, the command tail, the own
// environment, the text mode of redirected standard input (CR LF, Ctrl-Z)
// and of standard output (LF -> CR LF, lone CR kept), binary files, perror
// on standard error, and the exit code; the start-up code in too little memory.
#include <gtest/gtest.h>

#include "tests/dos/dosbox.h"

namespace {

TEST(DosLibc, FormatsTranslatesTextModeAndEnds) {
    dosbox::Session s;
    int step = s.add_step();
    s.put(step, "IN.TXT",
          std::string("one\r\ntwo\nthree\r\n\x1a"
                      "after\r\n"));
    s.line(step, "set LIBCHECK=hello");
    s.run_program(step, "LIBCHK.COM", {"a", "bb", "ccc"});
    s.line(step, "set LIBCHECK=");
    ASSERT_TRUE(s.run());
    dosbox::StepResult r = s.result(step);
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_EQ(r.out, "[   42|42   |-0042|beef|BEEF|001A|4000000000|-2000000000|deadbeef]\r\n"
                     "[abc|     abc|abc     |ab|Z|%|0]\r\n"
                     "[7|7|010|010|0|  011|+7| 7]\r\n"
                     "[truncated-outpu|22]\r\n"
                     "[1836475854449306472|-655884233731895168|ae366|16702650|-180]\r\n"
                     "arg 1: a\r\narg 2: bb\r\narg 3: ccc\r\n"
                     "env: hello\r\n"
                     "line 4: 6f 6e 65 0a\r\n"
                     "line 4: 74 77 6f 0a\r\n"
                     "line 6: 74 68 72 65 65 0a\r\n"
                     "stdin eof 1\r\n"
                     "binary size 7\r\n"
                     "text bytes 4\r\n"
                     "lone cr:\rend\r\n");
    EXPECT_EQ(r.err, "NOSUCH.FIL: No such file or directory\r\n");
    EXPECT_EQ(s.file(step, "OUT.BIN"), std::string("a\nb\r\n\x1a"
                                                   "c"));
}

// DOS loads a .COM into a block smaller than 64 KB when no larger one is
// free. The start-up code must then end with its message before it zeroes
// .bss or moves the stack, both of which lie beyond such a block.
TEST(DosStart, EndsInsideABlockBelow64KB) {
    dosbox::Session s;
    int step = s.add_step();
    s.line(step,
           "C:\\BIN\\LOWMEM.COM LRC.TXT C:\\BIN\\" + dosbox::executable("imgbuild") + " > OUT.TXT");
    ASSERT_TRUE(s.run());
    EXPECT_TRUE(s.result(step).finished);
    EXPECT_EQ(s.file(step, "OUT.TXT"), "Not enough memory\r\n");
    EXPECT_EQ(s.file(step, "LRC.TXT"), "rc 255\r\nguard kept\r\nfree ok\r\n");
}

} // namespace
