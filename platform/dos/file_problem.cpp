// DOS binding of platform/file_problem.h: the program's own report is all
// that the DOS build says.
#include "platform/file_problem.h"

void explain_file_problem(const char*, const char*, FILE*) {}
