// SPDX-License-Identifier: MIT
// Scenes for the kernel's protected-links rules: a symbolic link that another
// user planted in a sticky world-writable directory, which the kernel refuses
// to follow for root (fs.protected_symlinks), and another user's file there,
// which it refuses root an open with O_CREAT of (fs.protected_regular).
#ifndef FWKIT_TESTS_BLACKBOX_PROTECTED_LINKS_H
#define FWKIT_TESTS_BLACKBOX_PROTECTED_LINKS_H

#include <string>

namespace blackbox {

// Empty where the rule fs.<rule> can be shown here (the tests run as root
// and the rule is on, as Debian has it); otherwise why it cannot, for
// GTEST_SKIP.
std::string kernel_rule_unavailable(const std::string& rule = "protected_symlinks");

// Makes dir a directory as /tmp is: world-writable and sticky, root's.
void make_sticky_dir(const std::string& dir);

// A symbolic link at `at` to target that belongs to user and group nobody
// (65534), as if that user had planted it.
void plant_foreign_link(const std::string& target, const std::string& at);

// A file at path holding bytes that belongs to user and group nobody.
void plant_foreign_file(const std::string& path, const std::string& bytes);

// The line's words for a link, and for a file, that the rules refuse
// (host_warning's shape, after "PATH: ").
extern const char kProtectedLinkRefused[];
extern const char kProtectedFileRefused[];

} // namespace blackbox

#endif
