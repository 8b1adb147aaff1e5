// SPDX-License-Identifier: MIT
#include "imgbuild/output_file.h"

#include <stdio.h>
#include <string.h>

#include "imgbuild/ignoring_case.h"
#include "platform/file_cause.h"
#include "platform/file_replace.h"
#include "platform/image_buffer.h"

namespace {
// A valid short name on DOS as well; its last character is varied when the
// name is taken.
const char kTempName[] = "IMGBUILD.$$$";

// Room for the file that symbolic links name (the script's own names are
// far shorter).
const size_t kNameRoom = 1024;
char target[kNameRoom];

// The range of the buffer that goes to the file.
struct Range {
    uint32_t offset;
    uint32_t size;
};

bool write_range(FILE* file, void* context) {
    const Range* range = static_cast<const Range*>(context);
    const size_t count = static_cast<size_t>(range->size);
    return image_buffer_write(file, range->offset, count) == count;
}
} // namespace

bool temp_name_beside(const char* name, int k, char* out, size_t size) {
    size_t dir = 0; // length of the directory part, separator included
    for (size_t i = 0; name[i]; ++i)
        if (name[i] == '/' || name[i] == '\\' || name[i] == ':')
            dir = i + 1;
    if (dir + sizeof kTempName > size)
        return false;
    memcpy(out, name, dir);
    char* tail = out + dir;
    memcpy(tail, kTempName, sizeof kTempName);
    if (k > 0)
        tail[sizeof kTempName - 2] = static_cast<char>('0' + k);
    return compare_ignoring_case(name + dir, tail) != 0;
}

OutputStatus write_buffer_to_file(const char* name, uint32_t offset, uint32_t size) {
    // Each failure names its cause (on the host) before anything else runs.
    if (!file_final_name(name, target, sizeof target)) {
        file_cause(name, FileAction::follow_link);
        return OutputStatus::cannot_open;
    }
    const FileKind kind = file_kind(target);
    Range range = {offset, size};
    switch (kind) {
    case FileKind::refused:
        file_cause(target, FileAction::open_for_writing);
        return OutputStatus::cannot_open;
    case FileKind::device: {
        FILE* file = fopen(target, "wb");
        if (!file) {
            file_cause(target, FileAction::open_for_writing);
            return OutputStatus::cannot_open;
        }
        bool ok = write_range(file, &range);
        ok = fclose(file) == 0 && ok; // a failed close: unflushed data
        if (!ok)
            file_cause(target, FileAction::write);
        return ok ? OutputStatus::ok : OutputStatus::cannot_write;
    }
    case FileKind::absent:
    case FileKind::regular:
        break;
    }
    FileAction failed;
    if (file_replace_with(target, temp_name_beside, kTempCandidates, write_range, &range, &failed))
        return OutputStatus::ok;
    file_cause(target, failed);
    // No new file, or one that cannot take the name, or an old file that may
    // not be written: the file could not be created there.
    if (failed == FileAction::create_beside || failed == FileAction::protected_file ||
        (failed == FileAction::replace && kind == FileKind::absent))
        return OutputStatus::cannot_open;
    return OutputStatus::cannot_write;
}
