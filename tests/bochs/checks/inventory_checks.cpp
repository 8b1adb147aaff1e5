// SPDX-License-Identifier: MIT
// The flash inventory on the emulated PC: flashinv's own driver (its DOS
// object, with the part table, the search and the bracket) against the ROM
// image that Bochs maps at FFFC0000h-FFFFFFFFh, and romprobe's decision.
// Linked once with the kit's big_real.cpp and once with each negative
// control's (the same file built with one step left out).
//
//   RESULT romprobe N              which_mode(): 1 recovery, 2 normal BIOS
//   STEP flashinv EXIT N, OUT and ENV lines, as flashinv ends
//   RESULT byte_at_100600 XX       the byte that the bracket reads at
//                                  100600h, where the harness left A5h and
//                                  5Ah at 600h: 5Ah means the address wrapped
#include <stdlib.h>

#include "flashinv/big_real.h"
#include "flashinv/rdflash.h"
#include "platform/dos/far.h"
#include "romprobe/which_mode.h"
#include "tests/bochs/harness/harness.h"
#include "tests/bochs/harness/parent_env_block.h"

extern "C" int main(int argc, char** argv); // flashinv's driver

namespace {

constexpr uint8_t kMarkHigh = 0xA5; // at 100600h
constexpr uint8_t kMarkLow = 0x5A;  // at 600h, where 100600h wraps to

char program_name[] = "FLASHINV.COM";
char* arguments[] = {program_name, nullptr};

void run_flashinv() {
    exit(main(1, arguments));
}

void read_above_1mb() {
    uint8_t byte = 0;
    const uint8_t none = 0;
    // No signature: found at block_start, one byte copied from there.
    get_flash_data(FlashRecordPlace{0x100600, 0, &none, 0, 0, 1}, &byte);
    protocol_line("RESULT byte_at_100600 %02X", byte);
}

} // namespace

void run_checks() {
    protocol_line("RESULT romprobe %u", which_mode());

    // The two marks, written in plain real mode with the gate open
    // (FFFFh:0610h is 100600h), then the gate closed: the bracket has to
    // open it itself.
    set_a20_gate(kA20On);
    far_write8(0xFFFF, 0x0610, kMarkHigh);
    far_write8(0x0000, 0x0600, kMarkLow);
    set_a20_gate(kA20Off);

    guarded_step("flashinv", run_flashinv);
    print_parent_env();
    guarded_step("read_above_1mb", read_above_1mb);
}
