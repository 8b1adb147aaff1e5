// SPDX-License-Identifier: MIT
// <ctype.h> of the DOS C library: ASCII classes only ("C" locale).
#include <ctype.h>

// Classifies and converts characters by plain range comparisons, with no table to index. EOF and
// bytes from 0x80 up therefore match no class and pass through tolower and toupper unchanged.
int isdigit(int c) {
    return c >= '0' && c <= '9';
}
int isupper(int c) {
    return c >= 'A' && c <= 'Z';
}
int islower(int c) {
    return c >= 'a' && c <= 'z';
}
int isalpha(int c) {
    return isupper(c) || islower(c);
}
int isalnum(int c) {
    return isalpha(c) || isdigit(c);
}
int isxdigit(int c) {
    return isdigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The range from '\t' to '\r' takes in line feed, vertical tab and form feed too.
int isspace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
int iscntrl(int c) {
    return (c >= 0 && c < 0x20) || c == 0x7F;
}
int isprint(int c) {
    return c >= 0x20 && c < 0x7F;
}
int isgraph(int c) {
    return c > 0x20 && c < 0x7F;
}
int ispunct(int c) {
    return isgraph(c) && !isalnum(c);
}
int tolower(int c) {
    return isupper(c) ? c + ('a' - 'A') : c;
}
int toupper(int c) {
    return islower(c) ? c - ('a' - 'A') : c;
}
