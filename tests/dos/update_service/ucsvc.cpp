// SPDX-License-Identifier: MIT
// UCSVC SLOTFILE: loads the update slots from SLOTFILE (whole 2048-byte
// slots, at most kMaxSlots) into the resident service, which the first run
// installs: it hooks INT 15h and stays resident. A later run finds the
// resident copy (sub-function kLocate) and replaces its slots and log.
// UCSVC /D SLOTFILE LOGFILE: writes the resident service's slots and its log.
// Exit codes: 0 done, 1 failure (message on standard output), 255 usage.
#include <stdio.h>
#include <string.h>

#include "platform/parent_env_locate.h"
#include "platform/cpuid.h"
#include "platform/dos/dos.h"
#include "platform/dos/far.h"
#include "tests/dos/update_service/int15_entry.h"
#include "tests/dos/update_service/service.h"

namespace {

constexpr uint8_t kInt15 = 0x15;
constexpr uint16_t kResidentParas = 0x1000; // the whole 64 KB segment

uint16_t state_offset() {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&service_state));
}

// The segment of the resident copy, 0 when there is none (DOSBox's own
// BIOS answers the private sub-function with CF set).
uint16_t resident_segment() {
    uint16_t seg, magic, offset, size;
    uint8_t carry;
    asm volatile("pushw %%es\n\t"
                 "movw $0xd042, %%ax\n\t"
                 "movb %[locate], %%bl\n\t"
                 "xorw %%si, %%si\n\t"
                 "int $0x15\n\t"
                 "setc %%al\n\t"
                 "movw %%es, %%dx\n\t"
                 "popw %%es"
                 : "=a"(carry), "=d"(seg), "=S"(magic), "=D"(offset), "=c"(size)
                 : [locate] "i"(kLocate)
                 : "ebx", "memory", "cc");
    const bool ours = !(carry & 1) && magic == kLocateMagic && offset == state_offset() &&
                      size == sizeof service_state;
    return ours ? seg : 0;
}

uint16_t first_mcb() {
    DosRegs r{};
    r.eax = 0x5200; // the list of lists; its word at -2 is the first MCB
    dos_int21(&r);
    return far_read16(r.es, static_cast<uint16_t>(r.ebx - 2));
}

bool read_slots(const char* name) {
    FILE* f = fopen(name, "rb");
    if (!f) {
        printf("UCSVC: cannot open %s\n", name);
        return false;
    }
    const size_t most = sizeof service_state.slots;
    size_t n = fread(service_state.slots, 1, most, f);
    uint8_t extra;
    const bool too_long = n == most && fread(&extra, 1, 1, f) == 1;
    fclose(f);
    if (too_long || n % kRecordBytes != 0) {
        printf("UCSVC: %s is not whole 2048-byte slots, at most %u\n", name, kMaxSlots);
        return false;
    }
    service_state.slot_count = static_cast<uint16_t>(n / kRecordBytes);
    return true;
}

[[noreturn]] void stay_resident() {
    DosRegs r{};
    r.eax = 0x3500 | kInt15; // get the vector
    dos_int21(&r);
    ucsvc_old_int15[0] = static_cast<uint16_t>(r.ebx);
    ucsvc_old_int15[1] = r.es;
    r = DosRegs{};
    r.eax = 0x2500 | kInt15; // set it to DS:DX
    r.edx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&ucsvc_int15));
    dos_int21(&r);
    fflush(stdout);
    for (uint16_t handle = 0; handle < 5; ++handle)
        dos_close(handle);
    dos_free(far_read16(__dos_psp, kPspEnvironmentSegment));
    r = DosRegs{};
    r.eax = 0x3100; // keep resident, exit code 0
    r.edx = kResidentParas;
    dos_int21(&r);
    dos_exit(1); // not reached
}

int load(const char* name) {
    if (!read_slots(name))
        return 1;
    service_state.signature = cpuid_leaf1_eax();
    service_state.first_mcb = first_mcb();
    service_state.log_used = service_state.log_full = 0;
    printf("UCSVC: %u slots from %s, processor %04lX, ", service_state.slot_count, name,
           static_cast<unsigned long>(service_state.signature));
    if (uint16_t seg = resident_segment()) {
        far_copy_out(far_linear(seg, state_offset()), &service_state, sizeof service_state);
        printf("the resident service reloaded\n");
        return 0;
    }
    printf("resident on INT 15h D042h\n");
    stay_resident();
}

bool write_file(const char* name, const void* bytes, size_t n) {
    FILE* f = fopen(name, "wb");
    bool ok = f && fwrite(bytes, 1, n, f) == n;
    if (f && fclose(f) != 0)
        ok = false;
    if (!ok)
        printf("UCSVC: cannot write %s\n", name);
    return ok;
}

int dump(const char* slot_file, const char* log_file) {
    const uint16_t seg = resident_segment();
    if (!seg) {
        printf("UCSVC: no resident update service\n");
        return 1;
    }
    far_copy_in(&service_state, far_linear(seg, state_offset()), sizeof service_state);
    const bool ok = write_file(slot_file, service_state.slots,
                               size_t{service_state.slot_count} * kRecordBytes) &&
                    write_file(log_file, service_state.log, service_state.log_used);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1][0] != '/')
        return load(argv[1]);
    if (argc == 4 && (strcmp(argv[1], "/D") == 0 || strcmp(argv[1], "/d") == 0))
        return dump(argv[2], argv[3]);
    printf("usage: UCSVC SLOTFILE             load the slots (resident from the first run)\n"
           "       UCSVC /D SLOTFILE LOGFILE  write the slots and the log of calls\n");
    return 255;
}
