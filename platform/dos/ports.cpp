// SPDX-License-Identifier: MIT
// DOS binding of platform/ports.h: IN and OUT.
#include "platform/ports.h"

uint8_t port_in8(uint16_t port) {
    uint8_t v;
    // volatile keeps the read even when its result is unused, since reading a port can change the
    // device. The port is an immediate or in DX.
    asm volatile("inb %w1, %0" : "=a"(v) : "Nd"(port));
    return v;
}

void port_out8(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

uint32_t port_in32(uint16_t port) {
    uint32_t v;
    asm volatile("inl %w1, %0" : "=a"(v) : "Nd"(port));
    return v;
}

void port_out32(uint16_t port, uint32_t value) {
    asm volatile("outl %0, %w1" : : "a"(value), "Nd"(port));
}
