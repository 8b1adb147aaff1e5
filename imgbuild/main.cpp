// SPDX-License-Identifier: MIT
// imgbuild: builds or patches a firmware image in a memory window under the
// control of a script read from standard input (on the host also from a file
// named on the command line).
//   imgbuild [-v] < script
#include <stdio.h>
#include <string.h>

#include "banner/makers_notice.h"
#include "imgbuild/parser.h"
#include "imgbuild/run_state.h"
#include "platform/host_options.h"
#include "platform/text_input.h"

namespace {
const char kProgram[] = "IMGBUILD";
const char kRevision[] = "$Revision:   1.4  $";

bool is_verbose_option(const char* arg) {
    return arg[0] == '-' && (arg[1] == 'v' || arg[1] == 'V') && arg[2] == '\0';
}

// The revision banner: the revision without its enclosing '$' characters.
void show_banner(FILE* to) {
    char revision[sizeof kRevision - 2];
    memcpy(revision, kRevision + 1, sizeof revision - 1);
    revision[sizeof revision - 1] = '\0';
    fprintf(to, "%s  %s\n", kProgram, revision);
}
} // namespace

void show_version_text(FILE* to) {
    show_banner(to);
    fprintf(to, "%s\n", kMakersNotice);
}

void show_usage_text(FILE* to) {
    show_version_text(to);
    fputs("\n"
          "Usage: IMGBUILD [-v] [script]\n"
          "\n"
          "Where:\n"
          "   -v     - Verbose: shows what each statement does.\n"
          "   script - Image script to run; standard input when omitted or -.\n",
          to);
}

int main(int argc, char** argv) {
    static RunState run;
    host_options_answer(argc, argv);
    int first_word = 1;
    if (argc > 1 && is_verbose_option(argv[1])) {
        run.verbose = true;
        first_word = 2;
    }
    text_input_choose(argc - first_word, argv + first_word);
    if (run.verbose)
        show_banner(stdout);
    return parse_script(run);
}
