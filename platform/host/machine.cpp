#include "platform/host/machine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

const char* machine_dir() {
    const char* dir = std::getenv("FWKIT_MACHINE");
    return (dir && *dir) ? dir : nullptr;
}

bool machine_path(const char* name, char* out, size_t n) {
    const char* dir = machine_dir();
    if (!dir)
        return false;
    int len = std::snprintf(out, n, "%s/%s", dir, name);
    return len > 0 && static_cast<size_t>(len) < n;
}

FILE* machine_open(const char* name, const char* mode) {
    char path[4096];
    if (!machine_path(name, path, sizeof path))
        return nullptr;
    return std::fopen(path, mode);
}

bool machine_read_all(const char* name, unsigned char** data, size_t* size) {
    FILE* f = machine_open(name, "rb");
    if (!f)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok)
        return false;
    *size = bytes.size();
    *data = static_cast<unsigned char*>(std::malloc(bytes.size() ? bytes.size() : 1));
    if (!*data)
        return false;
    if (!bytes.empty())
        std::memcpy(*data, bytes.data(), bytes.size());
    return true;
}

void machine_log(const char* fmt, ...) {
    // Opened per line so that the log is complete whatever way the program
    // ends (exit from a failure path, a signal handler's _exit).
    FILE* f = machine_open("ports.log", "a");
    if (!f)
        return;
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(f, fmt, ap);
    va_end(ap);
    std::fputc('\n', f);
    std::fclose(f);
}
