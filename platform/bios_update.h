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

// Sub-functions (BL).
enum : uint8_t {
    kBiosUpdatePresence = 0x00, // SI out: the number of update slots
    kBiosUpdateWrite = 0x01,    // store *record into slot SI
    kBiosUpdateControl = 0x02,  // not used by the loader
    kBiosUpdateRead = 0x03,     // fill *record with slot SI's record
};

// One update record as the service takes it, in the published P6-family
// update format: a 48-byte header of 32-bit little-endian fields, then 2000
// bytes of update data; all 512 words of the record sum to 0. Header fields:
enum : uint16_t {
    kRecordHeaderVersion = 0,   // 1
    kRecordRevision = 4,        // update revision
    kRecordDate = 8,            // BCD mmddyyyy
    kRecordSignature = 12,      // processor signature; FFFFFFFFh in an empty slot
    kRecordChecksum = 16,       // makes the words sum to 0
    kRecordLoaderRevision = 20, // 1
    kRecordProcessorFlags = 24,
    kRecordDataSize = 28,  // 0 means 2000
    kRecordTotalSize = 32, // 0 means 2048
    kRecordHeaderBytes = 48,
    kRecordBytes = 2048,
};

inline uint32_t record_field(const uint8_t* record, uint16_t offset) {
    return static_cast<uint32_t>(record[offset]) | static_cast<uint32_t>(record[offset + 1]) << 8 |
           static_cast<uint32_t>(record[offset + 2]) << 16 |
           static_cast<uint32_t>(record[offset + 3]) << 24;
}

struct Int15D042Regs {
    // In.
    uint8_t bl;      // sub-function
    uint8_t* record; // ES:DI: a 2048-byte record buffer, or nullptr for 0000:0000
    uint16_t si;     // slot index (0-based)
    uint16_t cx, dx; // scratch area segments: set by the binding, never by the caller
    // Out.
    bool carry;      // CF: set on failure
    uint8_t ah;      // status code when carry is set
    uint8_t al;      // whatever the service left in AL
    uint16_t si_out; // SI as the service returned it
};

// Raises the service with the registers of *regs and stores what it returned.
void bios_int15_d042(Int15D042Regs* regs);

#endif
