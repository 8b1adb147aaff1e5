// Host binding of platform/file_problem.h.
#include "platform/file_problem.h"
#include "platform/host/host_warning.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

void explain_file_problem(const char* role, const char* name, FILE* file) {
    const int error = errno;
    const std::string subject = std::string(role) + " '" + name + "'";
    if (file == nullptr) {
        // The system's report ("NAME: REASON") names every other name; the
        // empty one names no file, which is what the system says of it.
        if (*name == 0)
            host_warning_for(subject.c_str(), "no name given", ENOENT);
        return;
    }
    struct stat st;
    if (fstat(fileno(file), &st) == 0 && !S_ISREG(st.st_mode))
        host_warning_for(subject.c_str(), "is not a regular file",
                         S_ISDIR(st.st_mode) ? EISDIR : 0);
    else if (std::ferror(file))
        host_warning_for(subject.c_str(), "cannot be read", error);
}
