// SPDX-License-Identifier: MIT
#include "tests/blackbox/private_tmpfs.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace blackbox {

// Moves the process into its own mount namespace, then mounts the tmpfs there; each step that
// fails returns its errno text.
std::string mount_private_tmpfs(const std::string& dir, const std::string& options) {
    if (unshare(CLONE_NEWNS) != 0)
        return "no mount namespace can be made here (" + std::string(strerror(errno)) + ")";
    // The private remount comes first: a new namespace inherits shared propagation, through which
    // the tmpfs would otherwise reach the host.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return "no tmpfs can be mounted here (" + std::string(strerror(errno)) + ")";
    return "";
}

} // namespace blackbox
