// Host binding of platform/cpuid.h.
//
// With a machine directory that holds a `cpuid` file, the file's hexadecimal
// number is the signature (an optional 0x, surrounding blanks; anything that
// is not a hexadecimal number reads as 0). Otherwise the host's own CPUID
// answers; a host without the instruction answers 0.
#include "platform/cpuid.h"
#include "platform/host/machine.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

bool machine_signature(uint32_t* eax) {
    FILE* f = machine_open("cpuid", "r");
    if (!f)
        return false;
    char text[64] = {0};
    size_t got = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[got] = '\0';
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 16);
    while (end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    *eax = (end && *end == '\0' && end != text) ? static_cast<uint32_t>(value) : 0;
    return true;
}

uint32_t host_signature() {
#if defined(__i386__) || defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d))
        return a;
#endif
    return 0;
}

} // namespace

uint32_t cpuid_leaf1_eax() {
    uint32_t eax = 0;
    if (machine_signature(&eax))
        return eax;
    return host_signature();
}
