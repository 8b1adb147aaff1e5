// SPDX-License-Identifier: MIT
// The DOS build's own C library: <ctype.h>. The "C" locale only: the
// classes are those of ASCII, bytes 80h-FFh belong to none.
#ifndef FWKIT_DOS_CTYPE_H
#define FWKIT_DOS_CTYPE_H

#ifdef __cplusplus
extern "C" {
#endif

int isalnum(int c);
int isalpha(int c);
int iscntrl(int c);
int isdigit(int c);
int isgraph(int c);
int islower(int c);
int isprint(int c);
int ispunct(int c);
int isspace(int c);
int isupper(int c);
int isxdigit(int c);
int tolower(int c);
int toupper(int c);

#ifdef __cplusplus
}
#endif

#endif
