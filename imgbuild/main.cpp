// imgbuild: builds or patches a firmware image in a memory window under the
// control of a script read from standard input.
//   imgbuild [-v] < script
#include <stdio.h>
#include <string.h>

#include "imgbuild/parser.h"
#include "imgbuild/run_state.h"

namespace {
const char kProgram[] = "IMGBUILD";
const char kRevision[] = "$Revision:   1.4  $";

bool IsVerboseOption(const char* arg) {
    return arg[0] == '-' && (arg[1] == 'v' || arg[1] == 'V') && arg[2] == '\0';
}
} // namespace

int main(int argc, char** argv) {
    static RunState run;
    if (argc > 1 && IsVerboseOption(argv[1]))
        run.verbose = true;
    if (run.verbose) {
        // The revision without its enclosing '$' characters.
        char szRevision[sizeof kRevision - 2];
        memcpy(szRevision, kRevision + 1, sizeof szRevision - 1);
        szRevision[sizeof szRevision - 1] = '\0';
        printf("%s  %s\n", kProgram, szRevision);
    }
    return parse_script(run);
}
