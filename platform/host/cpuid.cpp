// SPDX-License-Identifier: MIT
// Host binding of platform/cpuid.h.
//
// With a machine directory that holds a `cpuid` file, the file's text is the
// signature when it is one hexadecimal number of at most 32 bits: blanks and
// line ends around it, an optional 0x, any number of leading zeros. Any other
// text (empty, not hexadecimal, a number above FFFFFFFFh however it is
// written) is not a signature and reads as 0, with one line on standard
// error. Without the file the host's own CPUID answers; a host without the
// instruction answers 0.
#include "platform/cpuid.h"
#include "platform/host/host_warning.h"
#include "platform/host/machine.h"
#include "platform/host/model_state.h"

#include <cctype>
#include <cerrno>
#include <cstdio>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

int hex_digit(int c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = std::tolower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Reads the file's text as a signature, character by character, so that no
// length of it is cut off unseen. False when it is not one.
bool parse_signature(FILE* f, uint32_t* value) {
    int c = std::fgetc(f);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(f);
    uint64_t number = 0;
    int digits = 0;
    if (c == '0') {
        // A leading zero, or the 0 of 0x.
        digits = 1;
        c = std::fgetc(f);
        if (c == 'x' || c == 'X') {
            digits = 0;
            c = std::fgetc(f);
        }
    }
    for (int d; (d = hex_digit(c)) >= 0; c = std::fgetc(f), ++digits) {
        number = number << 4 | static_cast<unsigned>(d);
        if (number > 0xFFFFFFFFu)
            return false;
    }
    while (c != EOF && std::isspace(c))
        c = std::fgetc(f);
    if (digits == 0 || c != EOF || std::ferror(f))
        return false;
    *value = static_cast<uint32_t>(number);
    return true;
}

bool machine_signature(uint32_t* eax) {
    char path[4096];
    if (!machine_path(MachineFile::cpuid, path, sizeof path))
        return false;
    // A missing file is silent; one that is not a small regular file is
    // reported by machine_open. Either way the host's own processor answers.
    FILE* f = machine_open(MachineFile::cpuid);
    if (!f)
        return false;
    const bool ok = parse_signature(f, eax);
    const int error = std::ferror(f) ? errno : 0;
    std::fclose(f);
    if (!ok) {
        host_warning(path, "is not a processor signature (one hexadecimal number up to FFFFFFFF)",
                     error, "it reads as 0");
        *eax = 0;
    }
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

// Asked once a run: the answer cannot change, and a warning about the
// machine's file is said once.
bool known = false;
uint32_t eax = 0;

} // namespace

void cpuid_model_reset() {
    known = false;
    eax = 0;
}

uint32_t cpuid_leaf1_eax() {
    if (!known) {
        if (!machine_signature(&eax))
            eax = host_signature();
        known = true;
    }
    return eax;
}
