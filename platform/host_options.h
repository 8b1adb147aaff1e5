// SPDX-License-Identifier: MIT
// The command-line conventions of the system that a program runs on.
//
// On the host a program answers --help and --version, given as its first and
// only argument, as the system's other command-line programs do: the usage,
// or the version line and the maker's notice, on standard output and exit
// code 0. Under DOS nothing is answered (the dos binding does nothing): such
// an argument reaches the program as any other, as it always has.
#ifndef FWKIT_PLATFORM_HOST_OPTIONS_H
#define FWKIT_PLATFORM_HOST_OPTIONS_H

#include <stdio.h>

// The maker's notice that the version text shows; the what-strings of
// filever, flashinv, lvlshow and ucload are made of it too.
#define FWKIT_MAKERS_NOTICE "Copyright (C) 1998 The fwkit authors. All rights reserved."
inline constexpr char kMakersNotice[] = FWKIT_MAKERS_NOTICE;

// Each program that calls answer_host_options() defines these two. They are
// named at link time rather than handed over as pointers on purpose: the DOS
// binding never calls them, so the DOS link drops them with their printf
// code, which the 2 KB programs (romprobe, cpustep, the tones) have no room
// for.
// Its usage screen, on `to`.
void show_usage_text(FILE* to);
// Its version line and the maker's notice, on `to`.
void show_version_text(FILE* to);

// The first call of every program's main. Returns unless argv holds exactly
// one argument, --help or --version; then prints the answer and ends the
// program with exit code 0 (host only). On the host it also ignores SIGXFSZ,
// so that a write beyond the file size limit fails as on a full disk.
void answer_host_options(int argc, char** argv);

#endif
