// SPDX-License-Identifier: MIT
#include "imgbuild/output_file.h"

#include "platform/file_replace.h"
#include "platform/image_buffer.h"

namespace {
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

OutputStatus write_buffer_to_file(const char* name, uint32_t offset, uint32_t size) {
    Range range = {offset, size};
    FileKind found;
    FileAction failed;
    if (file_write_whole(name, write_range, &range, &found, &failed))
        return OutputStatus::ok;
    // No file at the name that could be opened or created, or a new one that
    // cannot take the name where there was none: the file could not be
    // created there. Otherwise it could not be written.
    if (failed == FileAction::follow_link || failed == FileAction::open_for_writing ||
        failed == FileAction::create_beside || failed == FileAction::protected_file ||
        (failed == FileAction::replace && found == FileKind::absent))
        return OutputStatus::cannot_open;
    return OutputStatus::cannot_write;
}
