// SPDX-License-Identifier: MIT
// DOS binding of platform/cpuid.h. The ID flag (EFLAGS bit 21) is tested
// first: a processor on which it cannot be changed has no CPUID and gets the
// signature 0 instead of an invalid-opcode fault.
#include "platform/cpuid.h"

namespace {

bool has_cpuid() {
    uint32_t before, after;
    asm volatile("pushfl\n\t"
                 "pushfl\n\t"
                 "popl %0\n\t"
                 "movl %0, %1\n\t"
                 "xorl $0x200000, %1\n\t"
                 "pushl %1\n\t"
                 "popfl\n\t"
                 "pushfl\n\t"
                 "popl %1\n\t"
                 "popfl"
                 : "=&r"(before), "=&r"(after)
                 :
                 : "cc");
    return ((before ^ after) & 0x200000) != 0;
}

} // namespace

uint32_t cpuid_leaf1_eax() {
    if (!has_cpuid())
        return 0;
    uint32_t eax = 1, ebx, ecx = 0, edx;
    asm volatile("cpuid" : "+a"(eax), "=b"(ebx), "+c"(ecx), "=d"(edx));
    return eax;
}
