// SPDX-License-Identifier: MIT
#include "platform/host/model_state.h"

// Frees the loaded images too, so the next read reloads them.
void machine_model_reset() {
    machine_files_reset();
    physical_memory_model_reset();
    cpuid_model_reset();
    pci_bridge_model_reset();
}
