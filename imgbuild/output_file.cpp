#include "imgbuild/output_file.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "platform/file_cause.h"
#include "platform/file_replace.h"
#include "platform/image_buffer.h"

namespace {
// A valid short name on DOS as well; its last character is varied when the
// name is taken.
const char kTempName[] = "IMGBUILD.$$$";

// Room for the file that symbolic links name and for the temporary name
// beside it (the script's own names are far shorter).
const size_t kNameRoom = 1024;
char target[kNameRoom];
char temp[kNameRoom];

bool same_name_ignoring_case(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = static_cast<char>(toupper(static_cast<unsigned char>(*a)));
        if (x != *b)
            return false;
    }
    return *a == *b;
}

bool write_all(FILE* file, uint32_t offset, int32_t size) {
    const size_t count = static_cast<size_t>(size);
    return image_buffer_write(file, offset, count) == count;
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
    return !same_name_ignoring_case(name + dir, tail);
}

OutputStatus write_buffer_to_file(const char* name, uint32_t offset, int32_t size) {
    // Each failure names its cause (on the host) before anything else runs.
    if (!file_final_name(name, target, sizeof target)) {
        file_cause(name, FileAction::open_for_writing);
        return OutputStatus::cannot_open;
    }
    const FileKind kind = file_kind(target);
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
        bool ok = write_all(file, offset, size);
        ok = fclose(file) == 0 && ok; // a failed close: unflushed data
        if (!ok)
            file_cause(target, FileAction::write);
        return ok ? OutputStatus::ok : OutputStatus::cannot_write;
    }
    case FileKind::absent:
    case FileKind::regular:
        break;
    }
    // The first candidate that can be created afresh; a file of the user's
    // that carries one of the names is passed by, never opened.
    for (int k = 0; k < kTempCandidates; ++k) {
        if (!temp_name_beside(target, k, temp, sizeof temp))
            continue;
        FILE* file = file_create_new(temp);
        if (!file)
            continue;
        bool written = write_all(file, offset, size);
        if (!written)
            file_cause(target, FileAction::write);
        if (!file_finish(file) && written) {
            file_cause(target, FileAction::write);
            written = false;
        }
        if (written && file_replace(temp, target))
            return OutputStatus::ok;
        if (written)
            file_cause(target, FileAction::replace);
        file_remove(temp);
        // A new file that cannot take its name could not be created there.
        return written && kind == FileKind::absent ? OutputStatus::cannot_open
                                                   : OutputStatus::cannot_write;
    }
    file_cause(target, FileAction::create_beside);
    return OutputStatus::cannot_open;
}
