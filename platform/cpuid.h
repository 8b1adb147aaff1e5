// SPDX-License-Identifier: MIT
// The processor identification instruction.
//
// The processor signature routine (cpuid/) is written against this one call.
// The dos binding executes CPUID; on a processor without the instruction it
// answers 0 instead of running into an invalid opcode. The host binding reads
// the machine directory's `cpuid` file when there is one, else executes the
// host's own CPUID (x86 hosts) and answers 0 elsewhere.
#ifndef FWKIT_PLATFORM_CPUID_H
#define FWKIT_PLATFORM_CPUID_H

#include <stdint.h>

// EAX after CPUID with EAX = 1: stepping in bits 0-3, model 4-7, family 8-11,
// processor type 12-13, extended model 16-19, extended family 20-27; bits
// 14-15 and 28-31 are reserved.
uint32_t cpuid_leaf1_eax();

// The bits of that EAX that make up the processor signature an update record
// names (every field above, the reserved bits cleared). For every processor
// of the P6 era the signature fits in 14 bits and is the same either way.
constexpr uint32_t kProcessorSignatureBits = 0x0FFF3FFFu;

#endif
