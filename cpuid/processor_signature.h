// The running processor's signature, shared by ucload and cpustep.
#ifndef FWKIT_CPUID_PROCESSOR_SIGNATURE_H
#define FWKIT_CPUID_PROCESSOR_SIGNATURE_H

#include <stdint.h>

// The low 16 bits of EAX after CPUID with EAX = 1 (stepping, model, family,
// processor type). Callers that need the 32-bit signature widen it with a zero
// high word.
uint16_t processor_signature();

#endif
