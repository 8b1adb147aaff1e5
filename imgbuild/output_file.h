// Writing a range of the image buffer to a file so that an existing file is
// replaced only by a complete new one: the bytes go to a temporary file in
// the same directory, which takes the old file's place once everything has
// been written. A failure leaves an old file as it was and leaves no new
// file behind. Devices (which cannot be replaced) are written directly.
#ifndef FWKIT_IMGBUILD_OUTPUT_FILE_H
#define FWKIT_IMGBUILD_OUTPUT_FILE_H

#include <stddef.h>
#include <stdint.h>

enum class OutputStatus {
    ok,
    cannot_open,  // the file (or its temporary neighbour) cannot be created
    cannot_write, // fewer bytes written than asked, or the file not completed
};

// The name of the temporary file beside name, in out (size bytes): one that
// names no existing file. false when it does not fit or every candidate is
// taken.
bool TempNameBeside(const char* name, char* out, size_t size);

// Writes size bytes of the buffer from offset on to name, in chunks of at
// most 32768 bytes.
OutputStatus WriteBufferToFile(const char* name, uint32_t offset, int32_t size);

#endif
