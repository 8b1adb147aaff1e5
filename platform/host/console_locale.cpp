// SPDX-License-Identifier: MIT
// A terminal on standard output whose locale (LC_ALL, LC_CTYPE, LANG) uses
// UTF-8.
#include "platform/console.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstring>
#include <string>

bool console_wants_utf8() {
    if (!isatty(STDOUT_FILENO))
        return false;
    const char* previous = setlocale(LC_CTYPE, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    bool utf8 = false;
    if (setlocale(LC_CTYPE, "") != nullptr)
        utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    setlocale(LC_CTYPE, saved.c_str());
    return utf8;
}
