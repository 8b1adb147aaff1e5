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
// when the stream reports a read error.
int text_input_read(char* buf, int max);

#endif
