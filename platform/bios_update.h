// SPDX-License-Identifier: MIT
// The BIOS update interface for P6-family processor microcode:
// INT 15h with AX = D042h, the sub-function in BL.
//
// The loader's update_service_call (ucload/) fills one register set and hands
// it to bios_int15_d042. The register set carries what the caller chooses and
// what the service answers; everything else the interface asks of the caller
// belongs to the binding:
//
//   dos:  converts `record` to a real-mode ES:DI (0000:0000 for nullptr),
//         loads CX and DX with the segments of its two 64 KB scratch areas,
//         saves the flags, disables interrupts, switches SS:SP to its own
//         32 KB stack (SP = 8000h, old SS and SP pushed on it), raises
//         INT 15h with AX = D042h, restores the stack (SS before SP) and the
//         flags, and reports CF, AH, AL and SI as they came back.
//   host: the machine directory's nvram.bin stands for the BIOS's update
//         storage (platform/host/bios_update_service.cpp); without it every
//         call answers CF set, AH = 86h, as a BIOS without the service does.
#ifndef FWKIT_PLATFORM_BIOS_UPDATE_H
#define FWKIT_PLATFORM_BIOS_UPDATE_H

#include <stdint.h>

#include "platform/update_record.h"

// Sub-functions (BL).
enum : uint8_t {
    kBiosUpdatePresence = 0x00, // SI out: the number of update slots
    kBiosUpdateWrite = 0x01,    // store *record into slot SI
    kBiosUpdateControl = 0x02,  // not used by the loader
    kBiosUpdateRead = 0x03,     // fill *record with slot SI's record
};

// The status code: AH when the service returns with CF set, 00h when CF is
// clear. One X(name, value) per code the service answers; the loader's own
// failures travel in the same byte (ucload/loader_status.h) and every code of
// both lists must have a message (ucload/status_report.cpp), or the loader
// does not compile.
#define FWKIT_UPDATE_SERVICE_STATUSES(X)                                                           \
    /* The service's own codes. */                                                                 \
    X(not_implemented, 0x86) /* no such service, or the caller is not in real mode */              \
    X(cannot_erase_nvram, 0x90)                                                                    \
    X(cannot_write_nvram, 0x91)                                                                    \
    X(cannot_read_nvram, 0x92) /* also: a read of a slot index beyond the slots */                 \
    X(no_nvram, 0x93)          /* no slot for the update (a slot index beyond the slots) */        \
    X(other_processor, 0x94)   /* the record is for another processor signature */                 \
    X(invalid_header, 0x95)    /* header version or loader revision other than 1 */                \
    X(bad_checksum, 0x96)      /* the record's words do not sum to 0 */                            \
    X(rejected_by_processor, 0x97)                                                                 \
    X(not_newer, 0x98) /* a slot holds the same or a newer revision for the signature */           \
    /* The memory the caller owes the service (the DOS binding answers */                          \
    /* no_scratch_pad_1 when its program was linked without it). */                                \
    X(no_scratch_pad_1, 0xC0)                                                                      \
    X(no_scratch_pad_2, 0xC1)                                                                      \
    X(no_scratch_pad_3, 0xC2)                                                                      \
    X(no_stack, 0xC3)

enum class UpdateStatus : uint8_t {
    ok = 0x00,
#define FWKIT_UPDATE_STATUS_VALUE(name, value) name = value,
    FWKIT_UPDATE_SERVICE_STATUSES(FWKIT_UPDATE_STATUS_VALUE)
#undef FWKIT_UPDATE_STATUS_VALUE
};

// The memory the service asks of its caller: CX and DX the segments of two
// separate 64 KB scratch areas, SS:SP a stack with 32 KB below SP.
constexpr uint32_t kScratchPadBytes = 0x10000;
constexpr uint16_t kServiceStackBytes = 0x8000;

struct Int15D042Regs {
    // In.
    uint8_t bl;      // sub-function
    uint8_t* record; // ES:DI: a 2048-byte record buffer, or nullptr for 0000:0000
    uint16_t si;     // slot index (0-based)
    uint16_t cx, dx; // scratch area segments: set by the binding, never by the caller
    // Out.
    bool carry;      // CF: set on failure
    uint8_t ah;      // the status code (UpdateStatus) when carry is set
    uint8_t al;      // whatever the service left in AL
    uint16_t si_out; // SI as the service returned it
};

// Raises the service with the registers of *regs and stores what it returned.
void bios_int15_d042(Int15D042Regs* regs);

#endif
