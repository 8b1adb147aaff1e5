// The running processor's signature, shared by ucload and cpustep.
#ifndef FWKIT_CPUID_PROCESSOR_SIGNATURE_H
#define FWKIT_CPUID_PROCESSOR_SIGNATURE_H

#include <stdint.h>

// The bits of EAX after CPUID with EAX = 1 that the update record's signature
// field holds: stepping, model, family and processor type (bits 0-13) and the
// extended model and family (bits 16-27). The reserved bits 14-15 and 28-31
// read as 0. For every P6-era processor this is the 16-bit value it always
// was; wider signatures are compared whole, so an update for one never takes
// the slot of another whose low 16 bits are the same.
uint32_t processor_signature();

#endif
