// SPDX-License-Identifier: MIT
// Scenes for the kernel's protected-links rule (fs.protected_symlinks): a
// symbolic link that another user planted in a sticky world-writable
// directory, which the kernel refuses to follow for root.
#ifndef FWKIT_TESTS_BLACKBOX_PROTECTED_LINKS_H
#define FWKIT_TESTS_BLACKBOX_PROTECTED_LINKS_H

#include <string>

namespace blackbox {

// Empty where the rule can be shown here (the tests run as root and
// fs.protected_symlinks is 1); otherwise why it cannot, for GTEST_SKIP.
std::string protected_links_unavailable();

// Makes dir a directory as /tmp is: world-writable and sticky, root's.
void make_sticky_dir(const std::string& dir);

// A symbolic link at `at` to target that belongs to user and group nobody
// (65534), as if that user had planted it.
void plant_foreign_link(const std::string& target, const std::string& at);

// The line's words for a link that the rule refuses (host_warning's shape,
// after "PATH: ").
extern const char kProtectedLinkRefused[];

} // namespace blackbox

#endif
