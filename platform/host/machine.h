// The machine directory: a directory that stands for one PC on the host.
//
// FWKIT_MACHINE names it. Every file in it is optional; an absent file means
// an absent part (see README, "The machine model").
#ifndef FWKIT_PLATFORM_HOST_MACHINE_H
#define FWKIT_PLATFORM_HOST_MACHINE_H

#include <stddef.h>
#include <stdio.h>

// The machine directory, or nullptr when FWKIT_MACHINE is unset or empty.
const char* machine_dir();

// Builds DIR/name into out (size n). False when there is no machine or the
// path does not fit.
bool machine_path(const char* name, char* out, size_t n);

// Opens a file of the machine directory; nullptr when there is no machine or
// the file cannot be opened in that mode.
FILE* machine_open(const char* name, const char* mode);

// Reads the whole of a machine file into a freshly malloc'ed buffer.
// False when there is no machine, no such file, or it cannot be read.
bool machine_read_all(const char* name, unsigned char** data, size_t* size);

// Appends one line (without its line end) to the machine's ports.log.
// Does nothing without a machine.
void machine_log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

#endif
