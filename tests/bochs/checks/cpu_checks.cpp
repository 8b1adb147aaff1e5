// SPDX-License-Identifier: MIT
// cpustep on the emulated processor: its own driver (the DOS object of
// cpustep/main.cpp) over the kit's signature routine and CPUID binding, which
// tests the ID flag before it executes CPUID.
//
//   RESULT signature XXXX     processor_signature(), as ucload compares it (every
//                            configured model's is below 10000h: four digits)
//   STEP cpustep EXIT N       cpustep's exit code, model x 16 + stepping
#include <stdlib.h>

#include "cpuid/processor_signature.h"
#include "tests/bochs/harness/harness.h"

extern "C" int main(int argc, char** argv); // cpustep's driver

namespace {

char program_name[] = "CPUSTEP.COM";
char* arguments[] = {program_name, nullptr};

void run_cpustep() {
    exit(main(1, arguments));
}

} // namespace

void run_checks() {
    protocol_line("RESULT signature %04X", processor_signature());
    guarded_step("cpustep", run_cpustep);
}
