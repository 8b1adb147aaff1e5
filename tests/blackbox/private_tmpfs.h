// SPDX-License-Identifier: MIT
// A small tmpfs for a test that needs a real file system of its own (a full
// one, say), mounted where no other process sees it.
#ifndef FWKIT_TESTS_BLACKBOX_PRIVATE_TMPFS_H
#define FWKIT_TESTS_BLACKBOX_PRIVATE_TMPFS_H

#include <string>

namespace blackbox {

// Moves this whole process (and the programs it starts from then on) into a
// mount namespace of its own with / made private, then mounts a tmpfs at dir
// with the given options ("size=16k,mode=0755"); a mount the test leaves
// behind therefore never reaches the host. An empty result means mounted;
// otherwise the reason it cannot be, for GTEST_SKIP (not root, no namespaces).
std::string mount_private_tmpfs(const std::string& dir, const std::string& options);

} // namespace blackbox

#endif
