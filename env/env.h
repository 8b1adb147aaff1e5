// Parent environment editing: the working copy of the parent's environment
// block and the editor over it. Linked into filever and flashinv.
#ifndef FWKIT_ENV_ENV_H
#define FWKIT_ENV_ENV_H

#include <stddef.h>
#include <stdint.h>

extern uint8_t* p_environ;      // the working copy
extern uint16_t max_env_length; // its size = the parent block's size
extern uint16_t envseg;         // segment of the parent block (dos build)

// Fetches a fresh working copy of the parent's block; exit 4 on failure.
void get_environment();
// Writes the whole working copy back over the parent's block.
void put_environment();

// Removes the first entry NAME=... whose name is exactly env_var.
void delete_env_var(const char* env_var);
// Appends var=val behind the last entry; exit 3 when the block has no room.
void add_env_var(const char* var, const char* val);
// delete_env_var, then add_env_var (filever's build).
void set_env_var(const char* var, const char* val);
// Walks the working copy's entries in order, up to the closing empty string
// (or the end of the copy, when the list is not closed within it). Returns
// the entry that starts at *pos, with its length in *length (its NUL not
// counted: an entry cut by the copy's end is not terminated), and moves *pos
// behind it; nullptr when no entry starts there. Begin with *pos = 0.
const char* next_env_entry(size_t* pos, size_t* length);
// Removes every blank (20h) from s in place.
void strip_spaces(char* s);

// Each program that links the module shows a failure its own way and ends
// with exit_code (3 or 4). Does not return.
[[noreturn]] void env_fail(const char* message, int exit_code);

#endif
