// SPDX-License-Identifier: MIT
// What standard output is shown on.
#ifndef FWKIT_PLATFORM_CONSOLE_H
#define FWKIT_PLATFORM_CONSOLE_H

// True when standard output is a terminal that shows UTF-8 (its locale's
// character set), so that code page 437 box bytes would show as garbage
// there. False for files and pipes, and always under DOS.
bool console_wants_utf8();

#endif
