// SPDX-License-Identifier: MIT
#include "cpuid/processor_signature.h"

#include "platform/cpuid.h"

// Asks for leaf 1 on each call; nothing is cached here.
uint32_t processor_signature() {
    return cpuid_leaf1_eax() & kProcessorSignatureBits;
}
