#include "cpuid/processor_signature.h"

#include "platform/cpuid.h"

uint16_t processor_signature() {
    return static_cast<uint16_t>(cpuid_leaf1_eax() & 0xFFFFu);
}
