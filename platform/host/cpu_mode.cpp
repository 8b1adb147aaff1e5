// SPDX-License-Identifier: MIT
// Host binding of platform/cpu_mode.h: there are no segment limits to change
// on the host, so the switch is only recorded in the machine's ports.log as
// "cpu-mode SS" (SS the selector in hexadecimal, 08 big real, 10 real).
#include "platform/cpu_mode.h"
#include "platform/host/machine.h"
#include "platform/host/model_state.h"

namespace {

uint8_t selector_now = kSelectorReal;

} // namespace

void cpu_mode_set(uint8_t selector) {
    selector_now = selector;
    machine_log("cpu-mode %02x", static_cast<unsigned>(selector));
}

uint8_t cpu_mode_model_selector() {
    return selector_now;
}

// No interrupt flag on the host: nothing to save, nothing to put back.
SavedInterruptFlag interrupts_disable() {
    return {false};
}

void interrupts_restore(const SavedInterruptFlag&) {}
