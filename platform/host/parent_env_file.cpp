// The parent's environment block on the host: the file named by FWKIT_ENVBLK.
// Its size is the block's size; the write-back replaces the whole file in one
// step (a new file beside it, then rename), so a failed write leaves the old
// block as it was.
#include "platform/parent_env.h"
#include "platform/host/replace_contents.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kMaxBlock = 32768;

const char* block_path() {
    const char* path = std::getenv("FWKIT_ENVBLK");
    return path != nullptr && *path != 0 ? path : nullptr;
}

} // namespace

ParentEnvStatus parent_env_fetch(uint8_t** copy, uint16_t* size) {
    const char* path = block_path();
    if (path == nullptr)
        return ParentEnvStatus::not_found;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr)
        return ParentEnvStatus::not_found;
    // One byte more than the largest block shows a file that is too big.
    uint8_t buffer[kMaxBlock + 1];
    const size_t n = std::fread(buffer, 1, sizeof buffer, f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || n < 1 || n > kMaxBlock)
        return ParentEnvStatus::not_found;
    uint8_t* block = static_cast<uint8_t*>(std::malloc(n));
    if (block == nullptr)
        return ParentEnvStatus::no_memory;
    std::memcpy(block, buffer, n);
    *copy = block;
    *size = static_cast<uint16_t>(n);
    return ParentEnvStatus::ok;
}

void parent_env_release(uint8_t* copy) {
    std::free(copy);
}

uint16_t parent_env_segment() {
    return 0;
}

bool parent_env_store(const uint8_t* copy, uint16_t size) {
    const char* path = block_path();
    return path != nullptr && replace_file_contents(path, copy, size);
}
