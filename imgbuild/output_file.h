// SPDX-License-Identifier: MIT
// Writing a range of the image buffer to a file so that an existing file is
// replaced only by a complete new one (platform/file_replace.h): a failure
// leaves an old file as it was and leaves no new file behind.
#ifndef FWKIT_IMGBUILD_OUTPUT_FILE_H
#define FWKIT_IMGBUILD_OUTPUT_FILE_H

#include <stdint.h>

enum class OutputStatus {
    ok,
    cannot_open,  // the file (or its temporary neighbour) cannot be created
    cannot_write, // fewer bytes written than asked, or the file not completed
};

// Writes size bytes of the buffer from offset on to name.
OutputStatus write_buffer_to_file(const char* name, uint32_t offset, uint32_t size);

#endif
