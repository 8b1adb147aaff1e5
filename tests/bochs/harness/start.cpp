// SPDX-License-Identifier: MIT
// The harness's start-up, its #GP handler and its guarded calls.
//
// The boot sector jumps to 1000h:0100h, where com.ld puts .text.crt0, so the
// program sees the segment layout of a .COM (code, data, heap and stack in
// one 64 KB segment, CS = DS = ES = SS) without DOS behind it.
//
// A real-mode #GP (vector 0Dh) pushes FLAGS, CS and IP and enters the
// handler; the harness never returns to the faulting instruction. Inside a
// guarded call the handler goes back to the call's frame (like longjmp),
// outside one it reports the fault and ends the run.
#include <stdint.h>

#include "tests/bochs/harness/harness.h"

extern "C" {
uint32_t harness_guard_esp; // the guarded call's stack, 0 outside one
uint16_t harness_fault_ip, harness_fault_cs;
uint16_t harness_guarded_call(void (*fn)());
[[noreturn]] void harness_escape(uint16_t outcome);
[[noreturn]] void harness_main();
[[noreturn]] void harness_fault(uint16_t vector);
}

// The assembly is emitted into the compiler's .code16gcc output.
asm(R"(
        .section .text.crt0, "ax"
        .globl  _start
_start:
        cli
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movl    $__stack_top, %esp      # also clears the upper half of ESP
        cld
        movw    $__bss_start, %di       # zero .bss, as crt0 does
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorw    %ax, %ax
        rep stosb
        movw    %ax, %fs                # vector 0Dh := harness_gp_entry
        movw    $harness_gp_entry, %fs:0x34
        movw    %cs, %fs:0x36
        sti
        calll   harness_main

harness_gp_entry:
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss                # the program's own stack already
        popw    harness_fault_ip
        popw    harness_fault_cs
        andl    $0xFFFF, %esp
        pushl   $0x0D
        calll   harness_fault

        .text
        .globl  harness_guarded_call
harness_guarded_call:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    %esp, harness_guard_esp
        movl    20(%esp), %eax
        calll   *%eax
        xorl    %eax, %eax
harness_guard_resume:
        movl    $0, harness_guard_esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

        .globl  harness_escape
harness_escape:
        movzwl  4(%esp), %eax
        movl    harness_guard_esp, %esp
        cld
        jmp     harness_guard_resume
)");

namespace {

constexpr uint16_t kExited = 0x100;
constexpr uint16_t kFaulted = 0x200;

[[noreturn]] void shutdown() {
    for (const char* p = "Shutdown"; *p; ++p)
        asm volatile("outb %b0, %w1" : : "a"(*p), "Nd"(uint16_t{0x8900}));
    for (;;)
        asm volatile("cli\n\thlt");
}

} // namespace

void harness_exit(uint8_t code) {
    if (harness_guard_esp == 0) {
        protocol_line("EXIT %u", code);
        shutdown();
    }
    harness_escape(kExited | code);
}

extern "C" void harness_fault(uint16_t vector) {
    if (harness_guard_esp != 0)
        harness_escape(kFaulted | vector);
    protocol_line("FAULT %02X %04X:%04X", vector, harness_fault_cs, harness_fault_ip);
    shutdown();
}

void guarded_step(const char* name, void (*fn)()) {
    const uint16_t outcome = harness_guarded_call(fn);
    const unsigned code = outcome & 0xFF; // the exit code, or the fault's vector
    if (outcome & kFaulted)
        protocol_line("STEP %s FAULT %02X", name, code);
    else if (outcome & kExited)
        protocol_line("STEP %s EXIT %u", name, code);
    else
        protocol_line("STEP %s RETURN", name);
}

namespace {

// Writes DONE and ends the run.
[[noreturn]] void end_run() {
    protocol_line("DONE");
    shutdown();
}

} // namespace

extern "C" void harness_main() {
    e9_write("\n", 1); // whatever Bochs printed before, BEGIN starts a line
    protocol_line("BEGIN");
    run_checks();
    end_run();
}
