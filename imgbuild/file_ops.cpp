// SPDX-License-Identifier: MIT
#include "imgbuild/file_ops.h"

#include <stdio.h>

#include "imgbuild/output_file.h"
#include "platform/file_cause.h"
#include "platform/image_buffer.h"

namespace {
const uint16_t kExeSignature = 0x5A4D;

// The first 10 bytes of an EXE file (all fields little-endian).
struct ExeHeader {
    uint16_t signature;         // 0x5A4D, the bytes "MZ"
    uint16_t last_page_size;    // bytes used in the last 512-byte page; 0 = a full page
    uint16_t page_count;        // 512-byte pages, the last one counted even when partly used
    uint16_t relocation_count;  // relocation items; must be 0
    uint16_t header_paragraphs; // header size in 16-byte paragraphs
};

uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

FILE* open_for_reading(const RunState& run, const char* name) {
    FILE* file = file_open_input(name);
    if (!file) {
        file_cause(name, FileAction::open);
        fatal(run, "Cannot open file.\n");
    }
    return file;
}

// Size and start of the load module of an EXE file.
void examine_exe(const RunState& run, const char* name, FILE* file, int32_t* image_size,
                 int32_t* start_offset) {
    unsigned char raw[10];
    if (fread(raw, 1, sizeof raw, file) < sizeof raw) {
        file_stream_cause(name, file);
        fatal(run, "Cannot read EXE header\n");
    }
    ExeHeader header;
    header.signature = le16(raw);
    header.last_page_size = le16(raw + 2);
    header.page_count = le16(raw + 4);
    header.relocation_count = le16(raw + 6);
    header.header_paragraphs = le16(raw + 8);
    if (header.signature != kExeSignature)
        fatal(run, "No EXE signature.\n");
    if (header.relocation_count != 0)
        fatal(run, "EXE has relocation items.\n");
    *start_offset = static_cast<int32_t>(header.header_paragraphs) * 16;
    int32_t last = header.last_page_size != 0 ? header.last_page_size : 512;
    *image_size = (static_cast<int32_t>(header.page_count) - 1) * 512 + last - *start_offset;
}

// Length of a plain file. Lengths beyond 32 bits fit no window; they are
// kept at the largest size so that the size check refuses them.
uint32_t examine_bin(const RunState& run, const char* name, FILE* file) {
    long length = -1;
    if (fseek(file, 0, SEEK_END) == 0)
        length = ftell(file);
    if (length < 0) {
        file_cause(name, FileAction::read);
        fatal(run, "Cannot read file\n");
    }
    const uint64_t bytes = static_cast<uint64_t>(length);
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}
} // namespace

void load_file(RunState& run, FileType file_type, const char* name, int32_t address) {
    ensure_buffer(run);
    // One open for the examination and the load; a failure ends the program,
    // which closes the file.
    FILE* file = open_for_reading(run, name);
    // The size as the header gives it (an EXE's may come out negative: the
    // verbose line shows it as an unsigned number, and nothing is loaded).
    uint32_t image_size = 0;
    uint32_t wanted = 0;
    int32_t start_offset = 0;
    if (file_type == FileType::exe) {
        int32_t exe_size = 0;
        examine_exe(run, name, file, &exe_size, &start_offset);
        image_size = static_cast<uint32_t>(exe_size);
        wanted = exe_size > 0 ? image_size : 0;
    } else {
        image_size = wanted = examine_bin(run, name, file);
    }
    if (address < run.buffer_origin || address > window_last(run))
        fatal(run, "Address out of range.\n");
    const uint32_t available = static_cast<uint32_t>(address_sub(window_last(run), address)) + 1;
    if (wanted > available)
        fatal(run, "File too large for buffer range.\n");
    const uint32_t offset = static_cast<uint32_t>(address_sub(address, run.buffer_origin));
    if (wanted > 0 && (offset >= run.buffer_size || wanted > run.buffer_size - offset))
        fatal(run, "File too large for buffer range.\n"); // only for windows across 2^31
    if (run.verbose) {
        printf("Reading file %s, %lu bytes.\n", name, static_cast<unsigned long>(image_size));
        printf("Starting at buffer address 0x%lx\n",
               static_cast<unsigned long>(static_cast<uint32_t>(address)));
    }
    if (fseek(file, start_offset, SEEK_SET) != 0) {
        file_cause(name, FileAction::read);
        fatal(run, "Cannot read file\n");
    }
    // One request: the platform moves the bytes in the pieces it can.
    if (wanted > 0 && image_buffer_read(file, offset, wanted) < wanted) {
        file_stream_cause(name, file);
        fatal(run, "Cannot read file\n");
    }
    fclose(file);
}

void save_range(RunState& run, const char* name, const AddressRange* range) {
    ensure_buffer(run);
    uint32_t offset = 0;
    uint32_t size = 0;
    AddressRange used;
    locate_range(run, range, &offset, &size, &used);
    if (run.verbose) {
        printf("Writing file %s, %lu bytes\n", name, static_cast<unsigned long>(size));
        printf("from buffer address 0x%lx to 0x%lx\n",
               static_cast<unsigned long>(static_cast<uint32_t>(used.first)),
               static_cast<unsigned long>(static_cast<uint32_t>(used.last)));
    }
    switch (write_buffer_to_file(name, offset, size)) {
    case OutputStatus::ok:
        break;
    case OutputStatus::cannot_open:
        fatal(run, "Cannot open file.\n");
    case OutputStatus::cannot_write:
        fatal(run, "Cannot write file\n");
    }
}
