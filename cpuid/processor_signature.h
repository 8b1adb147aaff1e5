// SPDX-License-Identifier: MIT
// The running processor's signature, shared by ucload and cpustep.
#ifndef FWKIT_CPUID_PROCESSOR_SIGNATURE_H
#define FWKIT_CPUID_PROCESSOR_SIGNATURE_H

#include <stdint.h>

// EAX after CPUID with EAX = 1, reserved bits cleared (kProcessorSignatureBits
// of platform/cpuid.h): the 32-bit value that the loader compares with the
// processor signature field of each update slot.
uint32_t processor_signature();

#endif
