// SPDX-License-Identifier: MIT
// A host file that a program reads, edits and replaces as a whole (the
// environment block file, nvram.bin), locked from the first read until the
// program ends, so that runs in parallel on the same file take turns and no
// run's result is lost.
//
// Links: the file is the target of the name, resolved when it is opened as
// the kernel resolves links for this process (follow_links of
// platform/host/host_file.h: a link that the kernel refuses to follow is
// refused); the replacement goes beside the target and is renamed over it,
// so a link stays a link and now points at the new content.
//
// Lock scheme. The lock is flock(LOCK_EX) on the inode that the target name
// holds, taken before the first read. A replacement swaps a new inode in
// under the name, so the lock has to move with it:
//   - the writer locks its new file (nobody else can know it yet) before it
//     renames it over the target, and only then lets go of the old inode (by
//     closing it); from the rename on, whoever opens the name finds the new
//     inode locked by the writer;
//   - a run that waited on the old inode and gets its lock after the rename
//     sees that the name no longer holds that inode (device and inode number
//     of the open file against those of the name) and opens the name again.
// So at any time at most one run holds the lock on the inode that the name
// holds, from its first read to its end, whatever it replaces in between.
//
// Replacement: platform/host/file_replacement.h, with a random short name
// for the new file. A target that its permission bits make read-only is not
// replaced.
#ifndef FWKIT_PLATFORM_HOST_LOCKED_FILE_H
#define FWKIT_PLATFORM_HOST_LOCKED_FILE_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "platform/file_cause.h"
#include "platform/host/host_file.h"

class LockedFile {
  public:
    LockedFile() = default;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    ~LockedFile();

    // Resolves path, opens the target (a regular file) and takes the lock;
    // waits while another run holds it. False with *problem when the file
    // cannot be had.
    bool open(const char* path, FileProblem* problem);
    // As open, then replace, where path names a file; where it names none
    // (or a link to none), a new file of mode 0600 (less the umask) holding
    // the size bytes takes the name, locked, and only while the name is
    // still free: a failure leaves no file. False with *problem.
    bool create(const char* path, const void* data, size_t size, FileProblem* problem);
    bool is_open() const { return fd_ >= 0; }
    // Lets go of the file and its lock (the program's end does it too).
    void close();

    // The size of the locked file now, in bytes. False with *problem when
    // the system cannot say (a failed fstat is no empty file).
    bool size(uint64_t* bytes, FileProblem* problem) const;
    // Reads the first n bytes. False with *problem when they cannot be read.
    bool read(uint8_t* data, size_t n, FileProblem* problem) const;
    // Replaces the whole content by size bytes in one step, keeping the lock.
    // False with *problem when that failed; the old content then stays.
    bool replace(const void* data, size_t size, FileProblem* problem);

  private:
    // Replaces the target (or makes it, mode new_mode where none) with the
    // new file, locked, into *fd. On failure *failed_step (where given) is
    // the step that failed.
    bool put_in_place(const void* data, size_t size, int* fd, int new_mode, FileProblem* problem,
                      FileAction* failed_step = nullptr);

    int dir_fd_ = -1;  // the target's directory
    std::string dir_;  // its path, for the messages
    std::string name_; // the target's name in it
    int fd_ = -1;      // the target's inode, locked
};

#endif
