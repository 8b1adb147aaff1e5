// SPDX-License-Identifier: MIT
// The parent's environment block on the host: the file named by FWKIT_ENVBLK
// (or the target of that name, where it is a link). Its size is the block's
// size, 1 to 32768 bytes. The file is locked from the first fetch until the
// program ends (platform/host/locked_file.h), so writers that run in parallel
// on one block take turns at the whole read-modify-write; the write-back
// replaces the whole file in one step, so a failed write leaves the old block
// as it was.
//
// Every problem with the block gets one line on standard error naming the
// variable and path, the rule broken and the system's reason; what the
// program prints and its exit code stay those of the DOS build.
#include "platform/parent_env.h"
#include "platform/host/parent_env_file.h"
#include "platform/host/host_warning.h"
#include "platform/host/locked_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct BlockFile {
    std::string subject; // "FWKIT_ENVBLK=PATH", for the messages
    LockedFile file;
};

BlockFile block;

// Opens and locks the block file on the first call (again only where the
// variable names another file since, which happens in tests alone).
bool open_block() {
    const char* path = std::getenv("FWKIT_ENVBLK");
    if (block.file.is_open() && path != nullptr &&
        block.subject == std::string("FWKIT_ENVBLK=") + path)
        return true;
    block.file.close();
    if (path == nullptr || *path == 0) {
        host_warning("FWKIT_ENVBLK",
                     path == nullptr
                         ? "is not set (it names the environment block file, 1 to 32768 bytes)"
                         : "is empty (it names the environment block file, 1 to 32768 bytes)");
        return false;
    }
    block.subject = std::string("FWKIT_ENVBLK=") + path;
    FileProblem problem;
    if (!block.file.open(path, &problem)) {
        host_warning(block.subject.c_str(), problem.wrong, problem.error);
        return false;
    }
    return true;
}

} // namespace

ParentEnvStatus parent_env_fetch(uint8_t** copy, uint16_t* size) {
    if (!open_block())
        return ParentEnvStatus::not_found;
    uint64_t n = 0;
    FileProblem problem;
    if (!block.file.size(&n, &problem)) {
        host_warning(block.subject.c_str(), problem.wrong, problem.error);
        return ParentEnvStatus::not_found;
    }
    if (n < 1 || n > kMaxEnvBlockBytes) {
        char wrong[64];
        std::snprintf(wrong, sizeof wrong, "holds %llu bytes, not 1 to 32768",
                      static_cast<unsigned long long>(n));
        host_warning(block.subject.c_str(), wrong);
        return ParentEnvStatus::not_found;
    }
    uint8_t* bytes = static_cast<uint8_t*>(std::malloc(n));
    if (bytes == nullptr) {
        host_warning(block.subject.c_str(), "cannot be copied into memory", ENOMEM);
        return ParentEnvStatus::no_memory;
    }
    if (!block.file.read(bytes, n, &problem)) {
        host_warning(block.subject.c_str(), problem.wrong, problem.error);
        std::free(bytes);
        return ParentEnvStatus::not_found;
    }
    *copy = bytes;
    *size = static_cast<uint16_t>(n);
    return ParentEnvStatus::ok;
}

void parent_env_release(uint8_t* copy) {
    std::free(copy);
}

bool parent_env_store(const uint8_t* copy, uint16_t size) {
    FileProblem problem;
    if (block.file.is_open() && block.file.replace(copy, size, &problem))
        return true;
    host_warning(block.subject.c_str(), problem.wrong ? problem.wrong : "was never read",
                 problem.error);
    return false;
}

bool parent_env_create(uint16_t size) {
    const char* path = std::getenv("FWKIT_ENVBLK");
    if (path == nullptr || *path == 0)
        return open_block(); // which names what is wrong
    block.file.close();
    block.subject = std::string("FWKIT_ENVBLK=") + path;
    const std::vector<uint8_t> zeros(size, 0);
    FileProblem problem;
    if (block.file.create(path, zeros.data(), size, &problem))
        return true;
    host_warning(block.subject.c_str(), problem.wrong, problem.error);
    return false;
}
