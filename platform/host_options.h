// SPDX-License-Identifier: MIT
// The command-line conventions of the system that a program runs on.
//
// On the host a program answers --help and --version, given as its first and
// only argument, as the system's other command-line programs do: the usage
// and the exit codes, or the version line, the maker's notice and the kit's
// name and version ("fwkit 1.0"), on standard output and exit code 0. Any
// other command line runs the program; before it does, each argument that
// the program does not use or cannot make sense of is named in one line on
// standard error (platform/host/host_warning.h), and what the program prints
// and its exit code stay as they are. A failed write or flush of standard
// output is found when the program ends: one line on standard error, and the
// program's failure code for it in place of a success.
//
// Under DOS nothing of this is done (the dos binding does nothing): such an
// argument reaches the program as any other, as it always has.
#ifndef FWKIT_PLATFORM_HOST_OPTIONS_H
#define FWKIT_PLATFORM_HOST_OPTIONS_H

#include <stdio.h>

// Each program that calls host_options_answer() defines these two. They are
// named at link time rather than handed over as pointers on purpose: the DOS
// binding never calls them, so the DOS link drops them with their printf
// code, which the 2 KB programs (romprobe, cpustep, the tones) have no room
// for.
// Its usage screen, on `to`.
void show_usage_text(FILE* to);
// Its version line and the maker's notice (banner/makers_notice.h), on
// `to`; banner/version_text.cpp is it for the programs with what-strings.
void show_version_text(FILE* to);

// What the host adds to a program's command line. Each program defines its
// kHostConventions in its host_conventions.cpp, which the host build alone
// compiles (fwkit_program's HOST sources), so that nothing of it can reach a
// DOS executable (fwkit-envblk, a host tool, beside its usage).
struct HostConventions {
    // --help: the exit codes, listed after the usage under "Exit codes:",
    // one "   N   - meaning." line each (nullptr: the usage lists them).
    const char* exit_codes;
    // The exit code in place of 0 when standard output could not be
    // written; a program that fails already keeps its own code.
    int output_failure_exit;
    // Names each argument that the program does not use or cannot make sense
    // of, through host_options_warn_argument(); nullptr where it refuses every such
    // argument itself.
    void (*check_arguments)(int argc, char** argv);
};
extern const HostConventions kHostConventions;

// The line on standard error for one argument (host only, for
// check_arguments): "PROGRAM: ARGUMENT: wrong; instead".
void host_options_warn_argument(const char* argument, const char* wrong, const char* instead);

// check_arguments of a program that takes no arguments (romprobe, cpustep,
// the tones): every argument is ignored, each with its line.
void host_options_warn_every_argument(int argc, char** argv);

// Answers --help or --version as the only argument and ends the program
// with exit code 0; otherwise checks the arguments and returns. From here
// on, standard output is checked when the program ends (host only). On the
// host it also ignores SIGXFSZ, so that a write beyond the file size limit
// fails as on a full disk.
void host_options_answer(int argc, char** argv);

#endif
