// The block editor: deletes and appends NAME=value entries in the working copy.
// Every scan stops at the end of the copy, even when the list inside it is not
// closed (a block that DOS never hands out, but a file on the host may hold).
#include "env/env.h"

#include <string.h>

uint8_t* p_environ = nullptr;
uint16_t max_env_length = 0;
uint16_t envseg = 0;

namespace {

// Offset of the byte that ends the string starting at `from` (its NUL), or
// the copy's size when the string runs to the end of the copy.
size_t string_end(size_t from) {
    while (from < max_env_length && p_environ[from] != 0)
        from++;
    return from;
}

// Offset of the closing empty string, or the copy's size when the list is
// not closed within the copy.
size_t list_end() {
    size_t pos = 0;
    while (pos < max_env_length && p_environ[pos] != 0)
        pos = string_end(pos) + 1;
    return pos < max_env_length ? pos : max_env_length;
}

} // namespace

void delete_env_var(const char* env_var) {
    const size_t len = strlen(env_var);
    const size_t end = list_end();
    for (size_t p = 0; p < end;) {
        const size_t entry_end = string_end(p);
        // The '=' test first: a name that is a prefix of a longer one never
        // matches it.
        if (p + len < entry_end && p_environ[p + len] == '=' &&
            memcmp(p_environ + p, env_var, len) == 0) {
            const size_t next = entry_end < max_env_length ? entry_end + 1 : max_env_length;
            // Move the rest of the list, its closing NUL included, over the
            // entry; the bytes behind the new end keep their stale content.
            const size_t stop = end < max_env_length ? end + 1 : max_env_length;
            const size_t moved = stop - next;
            memmove(p_environ + p, p_environ + next, moved);
            if (end == max_env_length) {
                // The list was not closed within the copy: end its last
                // entry and close it in the room the entry left.
                p_environ[p + moved] = 0;
                if (p + moved + 1 < max_env_length)
                    p_environ[p + moved + 1] = 0;
            }
            return;
        }
        p = entry_end + 1;
    }
}

void add_env_var(const char* var, const char* val) {
    const size_t end = list_end();
    const size_t len_var = strlen(var), len_val = strlen(val);
    // Computed in size_t, so no length wraps around and passes the test; the
    // new closing NUL never lands on the last byte of the copy.
    if (end + len_var + len_val + 3 >= max_env_length)
        env_fail("Out of environment space", 3);
    uint8_t* p = p_environ + end;
    memcpy(p, var, len_var);
    p += len_var;
    *p++ = '=';
    memcpy(p, val, len_val);
    p += len_val;
    *p++ = 0; // ends the entry
    *p = 0;   // the new closing empty string
}

const char* next_env_entry(size_t* pos, size_t* length) {
    if (*pos >= max_env_length || p_environ[*pos] == 0)
        return nullptr;
    const size_t end = string_end(*pos);
    const char* entry = reinterpret_cast<const char*>(p_environ + *pos);
    *length = end - *pos;
    *pos = end + 1;
    return entry;
}

void strip_spaces(char* s) {
    char* out = s;
    for (const char* in = s; *in != 0; in++)
        if (*in != ' ')
            *out++ = *in;
    *out = 0;
}
