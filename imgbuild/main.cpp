// imgbuild: builds or patches a firmware image in a memory window under the
// control of a script read from standard input (on the host also from a file
// named on the command line).
//   imgbuild [-v] < script
#include <stdio.h>
#include <string.h>

#include "imgbuild/parser.h"
#include "imgbuild/run_state.h"
#include "platform/host_options.h"
#include "platform/text_input.h"

namespace {
const char kProgram[] = "IMGBUILD";
const char kRevision[] = "$Revision:   1.4  $";

bool IsVerboseOption(const char* arg) {
    return arg[0] == '-' && (arg[1] == 'v' || arg[1] == 'V') && arg[2] == '\0';
}

// The revision banner: the revision without its enclosing '$' characters.
void ShowBanner(FILE* to) {
    char szRevision[sizeof kRevision - 2];
    memcpy(szRevision, kRevision + 1, sizeof szRevision - 1);
    szRevision[sizeof szRevision - 1] = '\0';
    fprintf(to, "%s  %s\n", kProgram, szRevision);
}
} // namespace

void show_version_text(FILE* to) {
    ShowBanner(to);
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
    answer_host_options(argc, argv);
    int first_word = 1;
    if (argc > 1 && IsVerboseOption(argv[1])) {
        verbose = 1;
        first_word = 2;
    }
    text_input_choose(argc - first_word, argv + first_word);
    if (verbose)
        ShowBanner(stdout);
    return yyparse();
}
