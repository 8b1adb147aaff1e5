// Replacing a variable: the entry leaves its old place and becomes the last.
// Only filever links this; flashinv deletes and appends itself.
#include "env/env.h"

void set_env_var(const char* var, const char* val) {
    delete_env_var(var);
    add_env_var(var, val);
}
