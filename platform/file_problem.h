// Named causes for the files a program opens by a name it was given.
//
// A program reports a file that it cannot use in its own words (the DOS
// build's messages, which batch files and tests rely on) and then calls
// explain_file_problem. The host binding adds one line on standard error
// that names the file, the rule it breaks and the system's reason, wherever
// the program's own report leaves one of them out: an empty name, a name
// that is not a regular file (a directory), a read that failed. The dos
// binding adds nothing, so the DOS build's output stays as it was.
#ifndef FWKIT_PLATFORM_FILE_PROBLEM_H
#define FWKIT_PLATFORM_FILE_PROBLEM_H

#include <stdio.h>

// role names the file's part ("update file"); file is the stream that was
// opened and gave too few bytes (call it straight after that fread, before
// anything else can change errno), or nullptr when the open failed (after
// the program's own report of that).
void explain_file_problem(const char* role, const char* name, FILE* file);

#endif
