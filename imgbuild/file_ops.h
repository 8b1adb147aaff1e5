// SPDX-License-Identifier: MIT
// Moving data between files and the image buffer: the INPUT and OUTPUT
// statements.
#ifndef FWKIT_IMGBUILD_FILE_OPS_H
#define FWKIT_IMGBUILD_FILE_OPS_H

#include <stdint.h>

#include "imgbuild/run_state.h"
#include "imgbuild/tokens.h"

// Loads name into the buffer so that its first byte lands at address: the
// whole file for FileType::bin, the load module for FileType::exe. Returns
// only on success.
void load_file(RunState& run, FileType file_type, const char* name, int32_t address);

// Writes range (null: the whole buffer) to name. Returns only on success.
void save_range(RunState& run, const char* name, const AddressRange* range);

#endif
