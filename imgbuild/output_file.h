// SPDX-License-Identifier: MIT
// Writing a range of the image buffer to a file so that an existing file is
// replaced only by a complete new one: the bytes go to a temporary file
// created fresh in the same directory, which takes the old file's place once
// everything has been written. A failure leaves an old file as it was and
// leaves no new file behind; a name in use is never taken as the temporary
// file. Devices (which cannot be replaced) are written directly.
#ifndef FWKIT_IMGBUILD_OUTPUT_FILE_H
#define FWKIT_IMGBUILD_OUTPUT_FILE_H

#include <stddef.h>
#include <stdint.h>

enum class OutputStatus {
    ok,
    cannot_open,  // the file (or its temporary neighbour) cannot be created
    cannot_write, // fewer bytes written than asked, or the file not completed
};

// Candidates for the temporary file beside an output file.
const int kTempCandidates = 10;

// The k-th candidate (0 to kTempCandidates - 1) for the temporary file
// beside name, in out (size bytes): IMGBUILD.$$$, then IMGBUILD.$$1 to
// IMGBUILD.$$9 in name's directory. false when it does not fit or is name
// itself.
bool temp_name_beside(const char* name, int k, char* out, size_t size);

// Writes size bytes of the buffer from offset on to name.
OutputStatus write_buffer_to_file(const char* name, uint32_t offset, uint32_t size);

#endif
