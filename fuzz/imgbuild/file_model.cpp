// SPDX-License-Identifier: MIT
#include "fuzz/imgbuild/file_model.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "fuzz/support/exit_trap.h"
#include "fuzz/support/private_files.h"
#include "platform/file_cause.h"
#include "platform/file_replace.h"
#include "platform/file_replace_steps.h"

extern "C" FILE* __real_fopen(const char* name, const char* mode);

namespace {

struct Entry {
    std::string path; // where the table keeps the file
    bool unreadable = false, read_only = false;
};

std::string g_dir;
std::map<std::string, Entry> g_entries;
std::set<std::string> g_replaced;
std::set<FILE*> g_open;
size_t g_budget = 0;

Entry& entry(const std::string& name) {
    if (g_dir.empty())
        g_dir = make_private_dir("fwkit-fuzz");
    auto it = g_entries.find(name);
    if (it != g_entries.end())
        return it->second;
    // The stored name is a hash: any text names a file of the directory.
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : name)
        h = (h ^ c) * 1099511628211ull;
    char leaf[32];
    std::snprintf(leaf, sizeof leaf, "/%016llx", static_cast<unsigned long long>(h));
    Entry& e = g_entries[name];
    e.path = g_dir + leaf;
    return e;
}

bool exists(const Entry& e) {
    struct stat st;
    return stat(e.path.c_str(), &st) == 0;
}

// A file the run opened: the real file behind the stream it was given.
struct Cookie {
    FILE* real;
    FILE* stream;
};

FILE* real_of(void* cookie) {
    return static_cast<Cookie*>(cookie)->real;
}

ssize_t cookie_read(void* cookie, char* buf, size_t n) {
    return static_cast<ssize_t>(std::fread(buf, 1, n, real_of(cookie)));
}

// Writes what the budget allows; a short count is a failed write.
ssize_t cookie_write(void* cookie, const char* buf, size_t n) {
    const size_t k = n < g_budget ? n : g_budget;
    g_budget -= k;
    if (k == 0) {
        errno = ENOSPC;
        return -1;
    }
    return static_cast<ssize_t>(std::fwrite(buf, 1, k, real_of(cookie)));
}

int cookie_seek(void* cookie, off64_t* pos, int whence) {
    FILE* real = real_of(cookie);
    if (fseeko(real, *pos, whence) != 0)
        return -1;
    *pos = ftello(real);
    return 0;
}

int cookie_close(void* cookie) {
    Cookie* c = static_cast<Cookie*>(cookie);
    g_open.erase(c->stream);
    const int result = std::fclose(c->real);
    delete c;
    return result;
}

FILE* model_open(const char* name, const char* mode) {
    Entry& e = entry(name);
    const bool present = exists(e);
    const bool reads = mode[0] == 'r' || std::strchr(mode, '+');
    const bool writes = mode[0] != 'r' || std::strchr(mode, '+');
    if (!present && mode[0] == 'r') {
        errno = ENOENT;
        return nullptr;
    }
    if (present && ((reads && e.unreadable) || (writes && e.read_only))) {
        errno = EACCES;
        return nullptr;
    }
    FILE* real = __real_fopen(e.path.c_str(), mode);
    if (!real)
        return nullptr;
    if (!present)
        e.unreadable = e.read_only = false;
    cookie_io_functions_t io = {cookie_read, cookie_write, cookie_seek, cookie_close};
    Cookie* cookie = new Cookie{real, nullptr};
    FILE* f = fopencookie(cookie, mode, io);
    if (!f) {
        std::fclose(real);
        delete cookie;
        return nullptr;
    }
    cookie->stream = f;
    g_open.insert(f);
    return f;
}

// The command line's value of a libFuzzer flag ("-name=value"; the last one
// counts, as for libFuzzer), or "".
std::string fuzzer_flag(const std::string& all_args, const char* flag) {
    const std::string key = std::string("-") + flag + "=";
    std::string value;
    const char* end = all_args.c_str() + all_args.size();
    for (const char* arg = all_args.c_str(); arg < end; arg += std::strlen(arg) + 1)
        if (std::strncmp(arg, key.c_str(), key.size()) == 0)
            value = arg + key.size();
    return value;
}

// Where libFuzzer saves a finding's input, read from the command line before
// the first run (not in the middle of a finding's report).
struct ArtifactNames {
    bool known = false;
    std::string prefix; // -artifact_prefix
    std::string exact;  // -exact_artifact_path
};
ArtifactNames g_artifacts;

void learn_artifact_names() {
    if (g_artifacts.known)
        return;
    g_artifacts.known = true;
    std::string all;
    read_whole_file("/proc/self/cmdline", &all);
    g_artifacts.prefix = fuzzer_flag(all, "artifact_prefix");
    g_artifacts.exact = fuzzer_flag(all, "exact_artifact_path");
}

// libFuzzer saves a finding's input with fopen while the run is still
// trapped (the finding interrupts it): those files go to their real place.
// They are named <artifact_prefix><kind>-<40 hex digits of the input's SHA-1>,
// or exactly -exact_artifact_path.
bool is_fuzzer_artifact(const char* name) {
    if (!g_artifacts.exact.empty())
        return g_artifacts.exact == name;
    const std::string& prefix = g_artifacts.prefix;
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
        return false;
    const char* rest = name + prefix.size();
    for (const char* kind : {"crash-", "leak-", "timeout-", "oom-", "slow-unit-"}) {
        const size_t n = std::strlen(kind);
        if (std::strncmp(rest, kind, n) != 0)
            continue;
        const char* hash = rest + n;
        return std::strlen(hash) == 40 && std::strspn(hash, "0123456789abcdef") == 40;
    }
    return false;
}

// Files a run that ended by exit left open (closing one erases it).
void close_left_open() {
    while (!g_open.empty())
        std::fclose(*g_open.begin());
}

} // namespace

extern "C" FILE* __wrap_fopen(const char* name, const char* mode) {
    if (!exit_trap_active() || is_fuzzer_artifact(name))
        return __real_fopen(name, mode);
    return model_open(name, mode);
}

void file_model_reset(const ModelFiles& files, size_t write_budget) {
    learn_artifact_names();
    close_left_open();
    for (auto& [name, e] : g_entries)
        unlink(e.path.c_str());
    g_entries.clear();
    g_replaced.clear();
    for (const auto& [name, file] : files) {
        Entry& e = entry(name);
        FILE* f = __real_fopen(e.path.c_str(), "wb");
        if (!f || std::fwrite(file.bytes.data(), 1, file.bytes.size(), f) != file.bytes.size() ||
            std::fclose(f) != 0)
            std::abort();
        e.unreadable = file.unreadable;
        e.read_only = file.read_only;
    }
    g_budget = write_budget;
}

ModelFiles file_model_contents() {
    close_left_open();
    ModelFiles files;
    for (const auto& [name, e] : g_entries) {
        std::string bytes;
        if (!read_whole_file(e.path, &bytes))
            continue;
        ModelFile& file = files[name];
        file.bytes = std::move(bytes);
        file.unreadable = e.unreadable;
        file.read_only = e.read_only;
    }
    return files;
}

const std::set<std::string>& file_model_replaced() {
    return g_replaced;
}

// platform/file_replace.h and platform/file_cause.h over the table: every
// name is a plain file or none, and the causes are left unsaid.
FileKind file_kind(const char* name) {
    Entry& e = entry(name);
    if (!exists(e))
        return FileKind::absent;
    return e.read_only ? FileKind::refused : FileKind::regular;
}

bool file_write_whole(const char* name, WriteContentsFn write_contents, void* context,
                      FileKind* found, FileAction* failed) {
    return file_write_target(name, write_contents, context, found, failed);
}

bool file_replace_new(const char* target, WriteContentsFn write_contents, void* context,
                      FileAction* failed) {
    char temp[1024];
    for (int k = 0; k < kTempCandidates; ++k) {
        if (!temp_name_beside(target, kNewFileStem, k, temp, sizeof temp) || exists(entry(temp)))
            continue;
        FILE* file = model_open(temp, "wb");
        if (!file)
            continue;
        bool written = write_contents(file, context);
        written = std::fclose(file) == 0 && written;
        Entry& source = entry(temp);
        Entry& old = entry(target);
        const bool had_target = exists(old);
        if (written && std::rename(source.path.c_str(), old.path.c_str()) == 0) {
            // The new file takes the old one's permission bits, as on the host.
            if (!had_target) {
                old.unreadable = source.unreadable;
                old.read_only = source.read_only;
            }
            g_replaced.insert(target);
            return true;
        }
        *failed = written ? FileAction::replace : FileAction::write;
        unlink(source.path.c_str());
        return false;
    }
    *failed = FileAction::create_beside;
    return false;
}

void file_cause(const char*, FileAction, const char*) {}

void file_stream_cause(const char*, FILE*, const char*) {}

FILE* file_open_input(const char* name) {
    return fopen(name, "rb");
}
