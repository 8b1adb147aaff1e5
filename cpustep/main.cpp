// SPDX-License-Identifier: MIT
// cpustep: hands the running processor's model and stepping (the low byte of
// its signature, model x 16 + stepping) to the batch file as the exit code.
// Arguments are ignored; nothing is printed.
#include "banner/makers_notice.h"
#include "cpuid/processor_signature.h"
#include "platform/host_options.h"
#include "platform/machine_check.h"

// Reads as model 15, stepping 15, which no processor of the kit's era has.
constexpr int kMachineUnusable = 255;

void show_version_text(FILE* to) {
    fprintf(to, "Cpustep, Version 1.00\n%s\n", kMakersNotice);
}

void show_usage_text(FILE* to) {
    show_version_text(to);
    fputs("\n"
          "Usage: CPUSTEP\n"
          "\n"
          "Answers by exit code alone: the processor's model and stepping.\n",
          to);
}

int main(int argc, char** argv) {
    host_options_answer(argc, argv);
    machine_check(kMachineUnusable);
    return processor_signature() & 0xFF;
}
