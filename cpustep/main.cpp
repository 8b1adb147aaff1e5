// cpustep: hands the running processor's model and stepping (the low byte of
// its signature, model x 16 + stepping) to the batch file as the exit code.
// Arguments are ignored; nothing is printed.
#include "cpuid/processor_signature.h"

int main() {
    return processor_signature() & 0xFF;
}
