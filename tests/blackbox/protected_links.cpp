// SPDX-License-Identifier: MIT
#include "tests/blackbox/protected_links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace blackbox {

// Sets up files and links of another user in a sticky directory and holds the words expected when
// the kernel refuses them. Ask kernel_rule_unavailable first: giving a file away needs root, and
// the plant functions throw when the change of owner fails.
const char kProtectedLinkRefused[] =
    "is a link that the kernel's protected-links rule does not let this user follow (in a sticky "
    "world-writable directory, it belongs to neither this user nor the directory's owner): "
    "Permission denied";

const char kProtectedFileRefused[] =
    "is another user's file in a sticky world-writable directory, which the kernel's "
    "protected-regular rule does not let this user write: Permission denied";

std::string kernel_rule_unavailable(const std::string& rule) {
    if (geteuid() != 0)
        return "not root: a link or file of another user's cannot be planted";
    std::ifstream sysctl("/proc/sys/fs/" + rule);
    int value = -1;
    // A missing file and one that does not start with a number both end here.
    if (!(sysctl >> value))
        return "/proc/sys/fs/" + rule + " cannot be read";
    // Only 0 and below count as off; 1 and the stricter 2 both pass.
    if (value < 1)
        return "fs." + rule + " is " + std::to_string(value) +
               ", not on as Debian has it: the kernel applies no such rule here";
    return "";
}

void make_sticky_dir(const std::string& dir) {
    std::filesystem::create_directories(dir);
    // Set explicitly because the umask cuts the mode of a directory just created, and the sticky
    // bit (01000) has to be added.
    if (chmod(dir.c_str(), 01777) != 0)
        throw std::runtime_error("chmod " + dir);
}

void plant_foreign_link(const std::string& target, const std::string& at) {
    std::filesystem::create_symlink(target, at);
    // lchown changes the link itself; chown would follow it and give away the target.
    if (lchown(at.c_str(), 65534, 65534) != 0)
        throw std::runtime_error("lchown " + at);
}

void plant_foreign_file(const std::string& path, const std::string& bytes) {
    // The unnamed stream closes at the end of this statement, so the bytes are written before the
    // owner changes.
    std::ofstream(path, std::ios::binary) << bytes;
    if (chown(path.c_str(), 65534, 65534) != 0)
        throw std::runtime_error("chown " + path);
}

} // namespace blackbox
