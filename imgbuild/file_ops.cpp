#include "imgbuild/file_ops.h"

#include <stdio.h>

#include "imgbuild/output_file.h"
#include "imgbuild/run_state.h"
#include "platform/file_cause.h"
#include "platform/image_buffer.h"

namespace {
const uint16_t kExeSignature = 0x5A4D;

HDRTYPE exehdr;

uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

FILE* OpenForReading(const char* fname) {
    FILE* file = file_open_input(fname);
    if (!file) {
        file_cause(fname, FileAction::open_for_reading);
        Fatal("Cannot open file.\n");
    }
    return file;
}

// Size and start of the load module of an EXE file.
void ExamineExe(const char* fname, int32_t* imagesize, int32_t* StartOffset) {
    FILE* file = OpenForReading(fname);
    unsigned char raw[10];
    size_t got = fread(raw, 1, sizeof raw, file);
    fclose(file);
    if (got < sizeof raw)
        Fatal("Cannot read EXE header\n");
    exehdr.Signature = Le16(raw);
    exehdr.LastPageSize = Le16(raw + 2);
    exehdr.NumPages = Le16(raw + 4);
    exehdr.ReloCount = Le16(raw + 6);
    exehdr.HeaderSize = Le16(raw + 8);
    if (exehdr.Signature != kExeSignature)
        Fatal("No EXE signature.\n");
    if (exehdr.ReloCount != 0)
        Fatal("EXE has relocation items.\n");
    *StartOffset = static_cast<int32_t>(exehdr.HeaderSize) * 16;
    int32_t last = exehdr.LastPageSize != 0 ? exehdr.LastPageSize : 512;
    *imagesize = (static_cast<int32_t>(exehdr.NumPages) - 1) * 512 + last - *StartOffset;
}

// Length of a plain file. Lengths beyond 31 bits fit no window; they are
// kept at the largest size so that the size check refuses them.
int32_t ExamineBin(const char* fname) {
    FILE* file = OpenForReading(fname);
    long length = -1;
    if (fseek(file, 0, SEEK_END) == 0)
        length = ftell(file);
    fclose(file);
    if (length < 0)
        Fatal("Cannot read file\n");
    return length > 0x7FFFFFFFL ? 0x7FFFFFFF : static_cast<int32_t>(length);
}
} // namespace

void GetFile(int ftype, const char* fname, int32_t address) {
    if (!BufferExists)
        GetBuffer(nullptr);
    int32_t imagesize = 0, StartOffset = 0;
    if (ftype == TOK_EXE)
        ExamineExe(fname, &imagesize, &StartOffset);
    else if (ftype == TOK_BIN)
        imagesize = ExamineBin(fname);
    else
        return;
    if (address < BufferOrigin || address > WindowLast())
        Fatal("Address out of range.\n");
    int32_t AvailableSize = AddressAdd(AddressSub(WindowLast(), address), 1);
    if (AvailableSize < imagesize)
        Fatal("File too large for buffer range.\n");
    const uint32_t offset = static_cast<uint32_t>(AddressSub(address, BufferOrigin));
    if (imagesize > 0 &&
        (offset >= static_cast<uint32_t>(BufferSize) ||
         static_cast<uint32_t>(imagesize) > static_cast<uint32_t>(BufferSize) - offset))
        Fatal("File too large for buffer range.\n"); // only for windows across 2^31
    if (verbose) {
        printf("Reading file %s, %lu bytes.\n", fname,
               static_cast<unsigned long>(static_cast<uint32_t>(imagesize)));
        printf("Starting at buffer address 0x%lx\n",
               static_cast<unsigned long>(static_cast<uint32_t>(address)));
    }
    FILE* file = OpenForReading(fname);
    if (fseek(file, StartOffset, SEEK_SET) != 0)
        Fatal("Cannot read file\n");
    // One request: the platform moves the bytes in the pieces it can.
    const size_t wanted = imagesize > 0 ? static_cast<size_t>(imagesize) : 0;
    if (wanted > 0 && image_buffer_read(file, offset, wanted) < wanted)
        Fatal("Cannot read file\n");
    fclose(file);
}

void PutFile(const char* fname, const brange* range) {
    if (!BufferExists)
        GetBuffer(nullptr);
    uint32_t offset = 0;
    int32_t size = 0;
    brange used;
    Range2PtrSize(range, &offset, &size, &used);
    if (verbose) {
        printf("Writing file %s, %lu bytes\n", fname,
               static_cast<unsigned long>(static_cast<uint32_t>(size)));
        printf("from buffer address 0x%lx to 0x%lx\n",
               static_cast<unsigned long>(static_cast<uint32_t>(used.first)),
               static_cast<unsigned long>(static_cast<uint32_t>(used.last)));
    }
    switch (WriteBufferToFile(fname, offset, size)) {
    case OutputStatus::ok:
        break;
    case OutputStatus::cannot_open:
        Fatal("Cannot open file.\n");
    case OutputStatus::cannot_write:
        Fatal("Cannot write file\n");
    }
}
