// SPDX-License-Identifier: MIT
// The file steps that host bindings share: opening a file that must be a
// regular file without blocking on a FIFO, following a name's links to the
// file they finally name as the kernel follows them, writing a whole buffer. Each step says what
// went wrong in the words of platform/host/host_warning.h.
#ifndef FWKIT_PLATFORM_HOST_HOST_FILE_H
#define FWKIT_PLATFORM_HOST_HOST_FILE_H

#include <stddef.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// Why a file step failed: what is wrong, and the system's errno (0 where the
// system gave none).
struct FileProblem {
    const char* wrong = nullptr;
    int error = 0;
};

// Fills *problem and returns false.
bool file_problem(FileProblem* problem, const char* wrong, int error);

// Opens name (relative to the directory dir_fd, or AT_FDCWD) for reading,
// where it is a regular file: O_NONBLOCK keeps the open of a FIFO from
// waiting for a writer, and fstat then refuses it before anything is read.
// flags adds to the open's (O_NOFOLLOW). The descriptor (blocking again),
// with *st, or -1 with *problem.
int open_regular_file(int dir_fd, const char* name, struct stat* st, FileProblem* problem,
                      int flags = 0);

// Opens path for writing (O_WRONLY | flags: O_APPEND or O_TRUNC, O_CREAT
// with mode 0666) without waiting for a reader where it is a FIFO (ENXIO
// instead); blocking again once open (a regular file never blocks). *st is
// what fstat says of it (st_mode 0 where it cannot say). The descriptor, or
// -1 with errno. Async-signal-safe.
int open_for_writing(const char* path, int flags, struct stat* st);

// The file that path finally names, into *final: path itself where it is no
// symbolic link. A link is followed by the kernel (open with O_PATH), under
// the rules it applies to every open of this process (a link in a sticky
// world-writable directory that belongs to neither this user nor the
// directory's owner is refused where fs.protected_symlinks is on); the file
// it reaches gives its full name (/proc/self/fd; without /proc, the links'
// texts). Where the chain ends in a name that does not exist yet, the last
// link's text gives that name. False,
// with errno, where the kernel refuses to follow a link.
bool follow_links(const char* path, std::string* final);

// What is wrong with path, whose links the kernel refused to follow with
// error, in the words of platform/host/host_warning.h: that the kernel's
// protected-links rule refused it, where a link of the chain is one that the
// rule refuses.
const char* link_refused_text(const char* path, int error);

// path split into its directory and its last name: "a/b" gives "a" and "b",
// "b" gives "." and "b", "/b" gives "/" and "b"; a path that ends in '/'
// names a directory, which gives the path and ".".
void split_path(const std::string& path, std::string* dir, std::string* name);

// Writes size bytes at the file offset (offset < 0) or at offset; false,
// with errno set, when not all of them could be written. Async-signal-safe.
bool write_all(int fd, const void* data, size_t size, off_t offset = -1);

#endif
