// SPDX-License-Identifier: MIT
// The host build's named causes. Where host code meets a problem with a
// file, a variable or an argument, it prints one line on standard error in
// one shape:
//
//   PROGRAM: SUBJECT: WHAT IS WRONG[: SYSTEM REASON][; WHAT HAPPENS INSTEAD]
//
//   filever: FWKIT_ENVBLK=/tmp/envblk: holds 40000 bytes, not 1 to 32768
//   imgbuild: keep.bin: cannot be written: Permission denied
//   romprobe: pc/rom.bin: is a FIFO, not a regular file; it is left unmapped
//
// SUBJECT is the path as the program was given it (a link's target where
// the problem is the target's), NAME=VALUE for a variable, or the argument;
// an empty one is shown as ''. WHAT IS WRONG is a predicate ("cannot be
// opened", "holds N bytes, not RULE"); the system's reason is strerror of
// its errno. What the program prints on standard output, and its exit code,
// stay as they are, so batch files and peers that read them see no
// difference.
#ifndef FWKIT_PLATFORM_HOST_HOST_WARNING_H
#define FWKIT_PLATFORM_HOST_HOST_WARNING_H

#include <stddef.h>
#include <sys/types.h>

#include "platform/file_cause.h"

// The line above; error 0 leaves out the reason, instead nullptr what
// happens instead, subject nullptr the subject (a line about the command as
// a whole: "fwkit-envblk: no command given"). Standard output is flushed
// first, so that the line follows what the program has printed so far.
void host_warning(const char* subject, const char* wrong, int error = 0,
                  const char* instead = nullptr);

// The same with async-signal-safe calls only, for a signal handler: nothing
// is flushed.
void host_warning_from_signal_handler(const char* subject, const char* wrong, int error,
                                      const char* instead);

// The line (with its line end) into out, cut to size; its length.
size_t host_warning_line(char* out, size_t size, const char* subject, const char* wrong, int error,
                         const char* instead);

// What is wrong when an action on a file failed ("cannot be opened", ...).
const char* file_action_text(FileAction action);

// What is wrong with a file of this type where a regular file is needed
// ("is a FIFO, not a regular file").
const char* not_regular_text(mode_t mode);

#endif
