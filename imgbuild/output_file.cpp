#include "imgbuild/output_file.h"

#include <stdio.h>
#include <string.h>

#include "platform/file_replace.h"
#include "platform/image_buffer.h"

namespace {
// A valid short name on DOS as well; its last character is varied when the
// name is taken.
const char kTempName[] = "IMGBUILD.$$$";
const int32_t kChunk = 0x8000;

bool SameNameIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 'a' + 'A') : *a;
        if (x != *b)
            return false;
    }
    return *a == *b;
}

bool WriteChunks(FILE* file, uint32_t offset, int32_t size) {
    while (size > 0) {
        int32_t chunk = size < kChunk ? size : kChunk;
        if (image_buffer_write(file, offset, static_cast<size_t>(chunk)) <
            static_cast<size_t>(chunk))
            return false;
        offset += static_cast<uint32_t>(chunk);
        size -= chunk;
    }
    return true;
}

// Writes and closes; a failed close (unflushed data) is a failed write.
bool WriteAndClose(FILE* file, uint32_t offset, int32_t size) {
    bool ok = WriteChunks(file, offset, size);
    if (fclose(file) != 0)
        ok = false;
    return ok;
}
} // namespace

bool TempNameBeside(const char* name, char* out, size_t size) {
    size_t dir = 0; // length of the directory part, separator included
    for (size_t i = 0; name[i]; ++i)
        if (name[i] == '/' || name[i] == '\\' || name[i] == ':')
            dir = i + 1;
    if (dir + sizeof kTempName > size)
        return false;
    memcpy(out, name, dir);
    char* temp = out + dir;
    // IMGBUILD.$$$, then IMGBUILD.$$1 to IMGBUILD.$$9: the first that is
    // neither the output itself nor a file already there (which the
    // temporary file would overwrite and then remove).
    for (char k = '0'; k <= '9'; ++k) {
        memcpy(temp, kTempName, sizeof kTempName);
        if (k != '0')
            temp[sizeof kTempName - 2] = k;
        if (SameNameIgnoringCase(name + dir, temp))
            continue;
        FILE* existing = fopen(out, "rb");
        if (!existing)
            return true;
        fclose(existing);
    }
    return false;
}

OutputStatus WriteBufferToFile(const char* name, uint32_t offset, int32_t size) {
    if (!file_is_replaceable(name)) {
        FILE* file = fopen(name, "wb");
        if (!file)
            return OutputStatus::cannot_open;
        return WriteAndClose(file, offset, size) ? OutputStatus::ok : OutputStatus::cannot_write;
    }
    // The file must be open for writing, as when it is written in place; a
    // file that this creates goes again when the output fails.
    FILE* probe = fopen(name, "rb");
    const bool existed = probe != nullptr;
    if (probe)
        fclose(probe);
    probe = fopen(name, existed ? "r+b" : "wb");
    if (!probe)
        return OutputStatus::cannot_open;
    fclose(probe);
    OutputStatus status = OutputStatus::cannot_open;
    char temp[320];
    FILE* file = nullptr;
    if (TempNameBeside(name, temp, sizeof temp) && (file = fopen(temp, "wb")) != nullptr) {
        status = OutputStatus::cannot_write;
        if (WriteAndClose(file, offset, size) && file_replace(temp, name))
            return OutputStatus::ok;
        file_remove(temp);
    }
    if (!existed)
        file_remove(name);
    return status;
}
