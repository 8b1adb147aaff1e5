// SPDX-License-Identifier: MIT
#include "fuzz/support/private_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

std::vector<std::string>& made_dirs() {
    static std::vector<std::string> dirs;
    return dirs;
}

void remove_made_dirs() {
    for (const std::string& dir : made_dirs()) {
        // Passing an error code makes remove_all report a failure here instead of throwing, so the
        // remaining directories still get their turn.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

} // namespace

std::string make_private_dir(const char* tag) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + tag + "-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data()))
        std::abort();
    // This first call constructs the list before atexit registers the handler; exit runs them in
    // reverse, so the handler still finds the list alive.
    if (made_dirs().empty())
        std::atexit(remove_made_dirs);
    made_dirs().push_back(pattern);
    return pattern;
}

bool read_whole_file(const std::string& path, std::string* bytes) {
    bytes->clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char chunk[65536];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0)
        bytes->append(chunk, static_cast<size_t>(got));
    close(fd);
    return true;
}
