// The host build's named causes: where a host binding meets a problem with a
// file or a variable, one line on standard error names it, the rule it
// breaks and the system's reason, as "PROGRAM: SUBJECT: RULE: REASON". What
// the program itself prints on standard output, and its exit code, stay as
// they are, so batch files and peers that read them see no difference.
#ifndef FWKIT_PLATFORM_HOST_HOST_WARNING_H
#define FWKIT_PLATFORM_HOST_HOST_WARNING_H

// One line: the program's name, ": ", the formatted text, a line end.
void host_warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// "PROGRAM: subject: rule", then ": " and strerror(error) when error is not 0.
void host_warning_for(const char* subject, const char* rule, int error);

#endif
