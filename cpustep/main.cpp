// cpustep: hands the running processor's model and stepping (the low byte of
// its signature, model x 16 + stepping) to the batch file as the exit code.
// Arguments are ignored; nothing is printed.
#include "cpuid/processor_signature.h"
#include "platform/machine_check.h"

// Reads as model 15, stepping 15, which no processor of the kit's era has.
constexpr int kMachineUnusable = 255;

int main() {
    machine_check(kMachineUnusable);
    return processor_signature() & 0xFF;
}
