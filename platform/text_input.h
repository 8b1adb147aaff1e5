// SPDX-License-Identifier: MIT
// Standard input read as text, the way DOS delivers it to a program: a CR LF
// pair arrives as one line end (LF), and a Ctrl-Z (1Ah) ends the input. Every
// other byte, a lone CR and NUL included, arrives unchanged.
//
// The host binding translates the bytes of standard input itself; the dos
// binding relies on its C library's text mode.
#ifndef FWKIT_PLATFORM_TEXT_INPUT_H
#define FWKIT_PLATFORM_TEXT_INPUT_H

// Reads the next piece of standard input into buf: characters up to and
// including the next line end, but at most max of them. Returns the number of
// characters stored (no terminator is added), 0 at the end of the input, -1
// when the stream reports a read error (host: after one line on standard
// error that names the input and the system's reason).
int text_input_read(char* buf, int max);

// Chooses where the text comes from, from the words of the command line
// behind the program's options. On the host no word, or "-", is standard
// input, and one other word names a file to read instead. With no word and a
// terminal on standard input the program's usage (platform/host_options.h)
// is shown on standard error instead of waiting for text typed there; that,
// a file that cannot be read, a second word or a word that begins with '-'
// ends the program with exit code 255 and a line on standard error. Under DOS
// standard input is always read and the words are left alone, as they always
// were.
void text_input_choose(int count, char** words);

#endif
