#include "cpuid/processor_signature.h"

#include "platform/cpuid.h"

namespace {
constexpr uint32_t kSignatureBits = 0x0FFF3FFFu;
} // namespace

uint32_t processor_signature() {
    return cpuid_leaf1_eax() & kSignatureBits;
}
