// SPDX-License-Identifier: MIT
// The machine directory: a directory that stands for one PC on the host.
//
// FWKIT_MACHINE names it. Every file in it is optional; an absent file means
// an absent part (see README, "The machine model"). A file that is there but
// breaks its rule (not a regular file, a size outside its range, unreadable)
// counts as absent too, after one line on standard error that names it, the
// rule and the system's reason. Files are opened when a program first needs
// them, never before.
#ifndef FWKIT_PLATFORM_HOST_MACHINE_H
#define FWKIT_PLATFORM_HOST_MACHINE_H

#include <stddef.h>
#include <stdio.h>

#include "platform/host/machine_files.h"

// The machine directory, or nullptr when FWKIT_MACHINE is unset or empty.
const char* machine_dir();

// Builds DIR/name into out (size n). False when there is no machine or the
// path does not fit.
bool machine_path(MachineFile file, char* out, size_t n);

// Opens a machine file for reading text after checking its type and size
// against its rule (machine_files.h: the files of FileUse::read); a FIFO or
// a device is refused without blocking. nullptr when there is no machine,
// the file is absent, or it breaks its rule (reported once per file).
FILE* machine_open(MachineFile file);

// Reads the whole of a machine file into a freshly malloc'ed buffer, checked
// as by machine_open (the size read is checked again: a file that grew is
// never read beyond its rule). False when there is no such usable file.
bool machine_read_all(MachineFile file, unsigned char** data, size_t* size);

// Appends one line (without its line end) to the machine's ports.log. Does
// nothing without a machine. A line that cannot be written is reported once
// per run and leaves no part of itself in the log.
void machine_log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The same for a signal handler: machine_log_prepare() first, outside the
// handler; machine_log_write() then appends one whole line (its line end
// included) with async-signal-safe calls only, and reports nothing.
void machine_log_prepare();
void machine_log_write(const char* line, size_t len);

#endif
