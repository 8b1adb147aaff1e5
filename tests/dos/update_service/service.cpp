// SPDX-License-Identifier: MIT
// The service's sub-functions over ServiceState, as the host's model answers
// them (platform/host/bios_update_service.cpp): only CF changes, and AH on
// failure (AX stays D042h on success), SI changes only in the presence test, a read or
// write of a slot index beyond the slots answers 92h or 93h, anything else 86h.
#include "tests/dos/update_service/service.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "platform/dos/far.h"
#include "platform/update_record_check.h"
#include "tests/dos/update_service/caller_rules.h"
#include "tests/dos/update_service/int15_entry.h"

ServiceState service_state;

namespace {

const char kLogFull[] = "log full\n";

uint8_t record_in[kRecordBytes]; // a write's record, copied in from ES:DI

uint8_t* slot(uint16_t index) {
    return service_state.slots + index * size_t{kRecordBytes};
}

void set_low16(uint32_t* reg, uint16_t value) {
    *reg = (*reg & 0xFFFF0000u) | value;
}

// The caller's view of the call: the INT pushed IP, CS and FLAGS.
CallerRegs caller_regs(const CallFrame& f) {
    CallerRegs r;
    const uint16_t sp = static_cast<uint16_t>(f.esp);
    r.ss = f.ss;
    r.sp = static_cast<uint16_t>(sp + 6);
    r.ip = far_read16(f.ss, sp);
    r.cs = far_read16(f.ss, static_cast<uint16_t>(sp + 2));
    r.flags = far_read16(f.ss, static_cast<uint16_t>(sp + 4));
    r.cx = static_cast<uint16_t>(f.ecx);
    r.dx = static_cast<uint16_t>(f.edx);
    r.es = f.es;
    r.di = static_cast<uint16_t>(f.edi);
    r.first_mcb = service_state.first_mcb;
    return r;
}

UpdateStatus serve(CallFrame& f) {
    const uint8_t function = static_cast<uint8_t>(f.ebx);
    const uint16_t index = static_cast<uint16_t>(f.esi);
    const bool with_record = function == kBiosUpdateRead || function == kBiosUpdateWrite;
    const bool record_usable = check_caller(caller_regs(f), with_record);
    const uint32_t record = far_linear(f.es, static_cast<uint16_t>(f.edi));
    UpdateStatus status = UpdateStatus::ok;
    switch (function) {
    case kBiosUpdatePresence:
        set_low16(&f.esi, service_state.slot_count);
        log_line("presence -> 00, %u slots", service_state.slot_count);
        return UpdateStatus::ok;
    case kBiosUpdateRead:
        if (!record_usable || index >= service_state.slot_count)
            status = UpdateStatus::cannot_read_nvram;
        else
            far_copy_out(record, slot(index), kRecordBytes);
        log_line("read slot %u -> %02X", index, static_cast<unsigned>(status));
        return status;
    case kBiosUpdateWrite:
        if (!record_usable) {
            status = UpdateStatus::cannot_write_nvram;
        } else {
            far_copy_in(record_in, record, kRecordBytes);
            status = check_update_write(record_in, service_state.signature, service_state.slots,
                                        service_state.slot_count, index);
            if (status == UpdateStatus::ok)
                memcpy(slot(index), record_in, kRecordBytes);
        }
        log_line("write slot %u -> %02X", index, static_cast<unsigned>(status));
        return status;
    default:
        log_line("sub-function %02X -> %02X", function,
                 static_cast<unsigned>(UpdateStatus::not_implemented));
        return UpdateStatus::not_implemented;
    }
}

} // namespace

void log_line(const char* format, ...) {
    ServiceState& s = service_state;
    if (s.log_full)
        return;
    char line[160];
    va_list ap;
    va_start(ap, format);
    vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    const size_t n = strlen(line);
    // Room is kept for the closing "log full" line.
    if (s.log_used + n + 1 + strlen(kLogFull) > kLogBytes) {
        memcpy(s.log + s.log_used, kLogFull, strlen(kLogFull));
        s.log_used = static_cast<uint16_t>(s.log_used + strlen(kLogFull));
        s.log_full = 1;
        return;
    }
    memcpy(s.log + s.log_used, line, n);
    s.log[s.log_used + n] = '\n';
    s.log_used = static_cast<uint16_t>(s.log_used + n + 1);
}

extern "C" void ucsvc_serve() {
    CallFrame& f = ucsvc_frame;
    UpdateStatus status;
    if (static_cast<uint8_t>(f.ebx) == kLocate) {
        f.es = near_segment();
        set_low16(&f.edi, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&service_state)));
        set_low16(&f.ecx, sizeof service_state);
        set_low16(&f.esi, kLocateMagic);
        status = UpdateStatus::ok;
    } else {
        status = serve(f);
    }
    f.carry = status != UpdateStatus::ok;
    if (f.carry)
        f.eax = (f.eax & 0xFFFF00FFu) | uint32_t(status) << 8;
}
