// SPDX-License-Identifier: MIT
// Parent environment editing: the working copy of the parent's environment
// block and the editor over it. Linked into filever, flashinv and
// fwkit-envblk.
#ifndef FWKIT_ENV_ENV_H
#define FWKIT_ENV_ENV_H

#include <stddef.h>
#include <stdint.h>

// The working copy of the parent's block: `size` bytes, the size of the
// parent block it came from. A program keeps one in static storage (so that
// the copy stays reachable to the end) and hands it to every call below.
struct EnvBlock {
    uint8_t* bytes = nullptr;
    uint16_t size = 0;
};

// How an operation on the block ended. The library never ends the program:
// each program turns a failure into its own report of env_status_text() and
// ends with env_status_exit_code(), which the batch files test.
enum class EnvStatus {
    ok,
    no_block,     // the parent's block cannot be had
    no_memory,    // no room for the working copy
    write_failed, // the copy could not be written back; the old block stays
    no_room,      // an append does not fit; the copy is unchanged
};

// "Environment segment not found", ... ("" for ok).
const char* env_status_text(EnvStatus status);
// 3 for no_room, 4 for the block's failures, 0 for ok.
int env_status_exit_code(EnvStatus status);

// Fetches a fresh working copy of the parent's block into *block; an earlier
// copy in *block is given back (nothing uses it again). On a failure *block
// stays as it was.
EnvStatus get_environment(EnvBlock* block);
// Writes the whole working copy back over the parent's block.
EnvStatus put_environment(const EnvBlock& block);

// Removes the first entry NAME=... whose name is exactly name.
void delete_env_var(EnvBlock* block, const char* name);
// Appends name=value behind the last entry; no_room (and the copy unchanged)
// when the block cannot hold it.
EnvStatus add_env_var(EnvBlock* block, const char* name, const char* value);
// delete_env_var, then add_env_var (filever's build).
EnvStatus set_env_var(EnvBlock* block, const char* name, const char* value);
// Walks the working copy's entries in order, up to the closing empty string
// (or the end of the copy, when the list is not closed within it). Returns
// the entry that starts at *pos, with its length in *length (its NUL not
// counted: an entry cut by the copy's end is not terminated), and moves *pos
// behind it; nullptr when no entry starts there. Begin with *pos = 0.
const char* next_env_entry(const EnvBlock& block, size_t* pos, size_t* length);
// Removes every blank (20h) from s in place.
void strip_spaces(char* s);

#endif
