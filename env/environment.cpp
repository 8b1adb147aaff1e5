// SPDX-License-Identifier: MIT
// The working copy's life: fetched whole from the parent's block, written back
// whole. How the block is reached is the platform's business (parent_env.h).
#include "env/env.h"

#include "platform/parent_env.h"

const char* env_status_text(EnvStatus status) {
    switch (status) {
    case EnvStatus::ok:
        break;
    case EnvStatus::no_block:
        return "Environment segment not found";
    case EnvStatus::no_memory:
        return "Cannot allocate memory for copy of environment block";
    case EnvStatus::write_failed:
        return "Cannot write back environment block";
    case EnvStatus::no_room:
        return "Out of environment space";
    }
    return "";
}

int env_status_exit_code(EnvStatus status) {
    return status == EnvStatus::ok ? 0 : status == EnvStatus::no_room ? 3 : 4;
}

EnvStatus get_environment(EnvBlock* block) {
    uint8_t* copy = nullptr;
    uint16_t size = 0;
    switch (parent_env_fetch(&copy, &size)) {
    case ParentEnvStatus::ok:
        break;
    case ParentEnvStatus::not_found:
        return EnvStatus::no_block;
    case ParentEnvStatus::no_memory:
        return EnvStatus::no_memory;
    }
    if (block->bytes != nullptr)
        parent_env_release(block->bytes);
    block->bytes = copy;
    block->size = size;
    return EnvStatus::ok;
}

EnvStatus put_environment(const EnvBlock& block) {
    // A write-back that did not happen must not look like one that did: the
    // batch file would go on with variables that are not there.
    return parent_env_store(block.bytes, block.size) ? EnvStatus::ok : EnvStatus::write_failed;
}
