// The working copy's life: fetched whole from the parent's block, written back
// whole. How the block is reached is the platform's business (parent_env.h).
#include "env/env.h"

#include "platform/parent_env.h"

void get_environment() {
    uint8_t* copy = nullptr;
    uint16_t size = 0;
    switch (parent_env_fetch(&copy, &size)) {
    case ParentEnvStatus::ok:
        break;
    case ParentEnvStatus::not_found:
        env_fail("Environment segment not found", 4);
    case ParentEnvStatus::no_memory:
        env_fail("Cannot allocate memory for copy of environment block", 4);
    }
    // Nothing uses an earlier copy again.
    if (p_environ != nullptr)
        parent_env_release(p_environ);
    p_environ = copy;
    max_env_length = size;
    envseg = parent_env_segment();
}

void put_environment() {
    // A write-back that did not happen must not look like one that did: the
    // batch file would go on with variables that are not there.
    if (!parent_env_store(p_environ, max_env_length))
        env_fail("Cannot write back environment block", 4);
}
