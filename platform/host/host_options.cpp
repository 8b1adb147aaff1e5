// SPDX-License-Identifier: MIT
// Host binding of platform/host_options.h: --help and --version, the
// arguments a program does not use, standard output checked at the end, and
// the start-up that every host program shares.
#include "platform/host_options.h"
#include "platform/host/host_warning.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The kit's name and version, from the build (CMake's project()).
#ifndef FWKIT_KIT_NAME
#error "FWKIT_KIT_NAME and FWKIT_KIT_VERSION come from the build"
#endif

namespace {

// Runs when the program ends by exit() or a return from main, after the
// program's own exit handlers (this one is registered before them). Nothing
// that the program has written may be lost without a word: a failed flush,
// or a write that failed before, turns a success into the program's failure
// code. (romprobe and cpustep, whose every code is an answer, write on
// standard output for --help and --version alone, which end with 0.)
void check_standard_output(int status, void*) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = flushed ? 0 : errno;
    if (flushed && !std::ferror(stdout))
        return;
    host_warning("standard output", file_action_text(FileAction::open_for_writing), error);
    if (status == 0)
        status = kHostConventions.output_failure_exit;
    _exit(status);
}

void show_help() {
    show_usage_text(stdout);
    if (kHostConventions.exit_codes != nullptr)
        std::printf("\nExit codes:\n%s", kHostConventions.exit_codes);
}

void show_version() {
    show_version_text(stdout);
    std::printf("%s %s\n", FWKIT_KIT_NAME, FWKIT_KIT_VERSION);
}

} // namespace

void host_options_warn_argument(const char* argument, const char* wrong, const char* instead) {
    host_warning(argument, wrong, 0, instead);
}

void host_options_warn_every_argument(int argc, char** argv) {
    for (int i = 1; i < argc; i++)
        host_options_warn_argument(argv[i], "is an extra argument (none is taken)",
                                   "it is ignored");
}

void host_options_answer(int argc, char** argv) {
    // A write beyond the file size limit (ulimit -f) fails with EFBIG, told
    // and handled as any other failed write, instead of killing the program
    // with SIGXFSZ half-way through a replacement.
    std::signal(SIGXFSZ, SIG_IGN);
    on_exit(check_standard_output, nullptr);
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        show_help();
        std::exit(0);
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        show_version();
        std::exit(0);
    }
    if (kHostConventions.check_arguments != nullptr)
        kHostConventions.check_arguments(argc, argv);
}
