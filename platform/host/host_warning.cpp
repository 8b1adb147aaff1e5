#include "platform/host/host_warning.h"

#include <errno.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

void host_warning(const char* fmt, ...) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: ", program_invocation_short_name);
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
}

void host_warning_for(const char* subject, const char* rule, int error) {
    if (error != 0)
        host_warning("%s: %s: %s", subject, rule, std::strerror(error));
    else
        host_warning("%s: %s", subject, rule);
}
