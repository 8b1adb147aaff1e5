// Replacing a host file's whole content in one step: the bytes go to a new
// file beside it, which is synced and renamed over the old one, so a write
// that fails part-way leaves the old content as it was. The new file keeps
// the old one's permission bits.
#ifndef FWKIT_PLATFORM_HOST_REPLACE_CONTENTS_H
#define FWKIT_PLATFORM_HOST_REPLACE_CONTENTS_H

#include <stddef.h>

// False when the content could not be replaced; path is then unchanged.
bool replace_file_contents(const char* path, const void* data, size_t size);

#endif
