// SPDX-License-Identifier: MIT
#include "platform/host/lent_pages.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <linux/magic.h>
#include <unistd.h>

#include <cstring>

#if defined(MADV_POPULATE_READ)
const int kPopulateRead = MADV_POPULATE_READ;
#else
const int kPopulateRead = 22; // Linux 5.14; older kernels refuse it with EINVAL
#endif

namespace {
// One lent range: where it lies in the buffer, and the descriptor that holds
// its file's lease (a duplicate of INPUT's, which INPUT closes).
struct Lent {
    uint8_t* at;
    size_t size;
    int fd;
};

// Few scripts load more than a handful of large files; one beyond these is
// read.
const int kMaxLent = 16;
Lent g_lent[kMaxLent];
// The entries in use. Written only with SIGIO blocked, or by its handler.
volatile sig_atomic_t g_count = 0;
volatile sig_atomic_t g_lost = 0;

// Lent pages that a fill would overwrite are swapped for fresh ones only in
// runs of at least this many bytes: each swap splits the mapping, and a
// smaller store costs less as a copy of the page it changes.
const size_t kSwapMin = 64 * 1024;

// A lease is broken (a program opens a lent file for writing or truncates
// it, and waits): every lent range is copied into fresh memory, which then
// takes its place, and the leases are given up. A private mapping's own
// copies of pages would not do: a truncation discards them too. Only
// system calls and memcpy, so the handler may run between any two
// statements of the program.
void give_back(int) {
    const int saved = errno;
    bool kept = true;
    for (int i = 0; i < g_count; ++i) {
        const size_t size = g_lent[i].size;
        void* copy =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (copy == MAP_FAILED) {
            kept = false;
            continue;
        }
        std::memcpy(copy, g_lent[i].at, size);
        if (mremap(copy, size, size, MREMAP_MAYMOVE | MREMAP_FIXED, g_lent[i].at) == MAP_FAILED) {
            munmap(copy, size);
            kept = false;
        }
    }
    if (kept) {
        for (int i = 0; i < g_count; ++i) {
            fcntl(g_lent[i].fd, F_SETLEASE, F_UNLCK);
            close(g_lent[i].fd);
        }
        g_count = 0;
    } else {
        // No memory for the copies: the leases are kept, so the writer waits
        // out the system's lease-break time, and nothing is written out.
        g_lost = 1;
    }
    errno = saved;
}

bool handler_ready() {
    static bool ready = false;
    if (ready)
        return true;
    struct sigaction action = {};
    action.sa_handler = give_back;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ready = sigaction(SIGIO, &action, nullptr) == 0;
    return ready;
}

// Fresh zero memory in place of [at, at + size), whose bytes are about to
// be overwritten. Where the system refuses, the range stays as it was,
// unless the refusal took its pages with it; then a second request only has
// to find the memory. true when the range is memory afterwards.
bool make_fresh(uint8_t* at, size_t size) {
    const int prot = PROT_READ | PROT_WRITE;
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED;
    if (mmap(at, size, prot, flags, -1, 0) != MAP_FAILED)
        return true;
    return msync(at, size, MS_ASYNC) == 0 || mmap(at, size, prot, flags, -1, 0) != MAP_FAILED;
}

// A file system whose files live in memory (tmpfs, ramfs).
bool held_in_memory(int fd) {
    struct statfs fs;
    return fstatfs(fd, &fs) == 0 && (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC);
}

// SIGIO blocked while the entries change, so that the handler never sees a
// half-made one.
struct SigioBlocked {
    sigset_t old;
    SigioBlocked() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGIO);
        sigprocmask(SIG_BLOCK, &set, &old);
    }
    ~SigioBlocked() { sigprocmask(SIG_SETMASK, &old, nullptr); }
};
} // namespace

bool lent_input_map(int fd, off_t file_offset, uint8_t* at, size_t size) {
    SigioBlocked blocked;
    if (g_count == kMaxLent || !handler_ready())
        return false;
    // The lease's signal must reach the handler: one blocked by the parent
    // would leave a writer waiting out the lease-break time and then change
    // the file under the buffer. It stays unblocked from the first loan on.
    sigdelset(&blocked.old, SIGIO);
    const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return false;
    struct stat st;
    // The lease first: from then on no program can change the file without
    // the handler's leave, so the size checked next is the size mapped.
    if (fcntl(own, F_SETLEASE, F_RDLCK) != 0 || fstat(own, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size < file_offset || static_cast<uint64_t>(st.st_size - file_offset) < size) {
        close(own);
        return false;
    }
    void* mapped =
        mmap(at, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, own, file_offset);
    // The pages of a file on a disk are brought in now, so that one that
    // cannot be read fails here, where the read that takes over reports it
    // (a later fault would end the program with SIGBUS). A file in memory
    // cannot fail a read, and its pages come in faster as they are used.
    if (mapped == MAP_FAILED || (!held_in_memory(own) && madvise(at, size, kPopulateRead) != 0)) {
        close(own);
        make_fresh(at, size); // the read that takes over fills it
        return false;
    }
    g_lent[g_count].at = at;
    g_lent[g_count].size = size;
    g_lent[g_count].fd = own;
    g_count = g_count + 1;
    return true;
}

bool lent_input_forget(uint8_t* at, size_t size) {
    if (g_count == 0 || size < kSwapMin)
        return true;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(at) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(at) + size) & ~(page - 1);
    // The handler may empty the list meanwhile; the pages are then the
    // buffer's own, and a swap only spares their copying.
    for (int i = 0; i < g_count && first < end; ++i) {
        const uintptr_t lent = reinterpret_cast<uintptr_t>(g_lent[i].at);
        const uintptr_t from = lent > first ? lent : first;
        const uintptr_t to = lent + g_lent[i].size < end ? lent + g_lent[i].size : end;
        // A refused swap leaves the lent pages, copied as they are stored to.
        if (to >= from + kSwapMin && !make_fresh(reinterpret_cast<uint8_t*>(from), to - from))
            return false;
    }
    return true;
}

PatternLending lent_pattern_map(uint8_t* at, size_t size, const uint8_t unit[16]) {
    // 2 MB of the pattern, mapped again and again: a fill of any size costs
    // the memory of this one file.
    const size_t kPatternFile = 2 * 1024 * 1024;
    const size_t file_size = size < kPatternFile ? size : kPatternFile;
    const int fd = memfd_create("imgbuild-fill", MFD_CLOEXEC);
    if (fd < 0)
        return PatternLending::declined;
    uint8_t block[64 * 1024];
    for (size_t i = 0; i < sizeof block; ++i)
        block[i] = unit[i % 16];
    bool ok = true;
    for (size_t done = 0; ok && done < file_size; done += sizeof block)
        ok = pwrite(fd, block, sizeof block < file_size - done ? sizeof block : file_size - done,
                    static_cast<off_t>(done)) > 0;
    // A file that cannot be written whole is never mapped (its missing
    // pages would be lost beyond its end); written, each mapping only adds
    // to the address space.
    struct stat st;
    ok = ok && fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) == file_size;
    size_t done = 0;
    while (ok && done < size) {
        const size_t n = size - done < file_size ? size - done : file_size;
        ok = mmap(at + done, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) !=
             MAP_FAILED;
        done += ok ? n : 0;
    }
    close(fd);
    if (ok)
        return PatternLending::mapped;
    // The caller's stores overwrite the rest of the range.
    return make_fresh(at + done, size - done) ? PatternLending::declined
                                              : PatternLending::memory_lost;
}

bool lent_input_lost() {
    return g_lost != 0;
}
