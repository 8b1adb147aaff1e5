// SPDX-License-Identifier: MIT
// Recognising a version: "VERSION word word" or a text that begins with one,
// two or three hexadecimal numbers separated by dots. Numbers are read the way
// C's %X conversion reads them, written out here so that every platform reads
// them alike.
#include "filever/version_grammar.h"

#include <ctype.h>
#include <string.h>

namespace {

int hex_digit_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool is_space(char c) {
    return isspace(static_cast<unsigned char>(c)) != 0;
}

// One %X number at *text: white space, a sign, a 0x prefix, then one or more
// hexadecimal digits. The value is formed in 32 bits and kept in 16. On
// success *text moves past the digits.
bool read_hex(const char** text, uint16_t* value) {
    const char* p = *text;
    while (is_space(*p))
        p++;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // "0x" is a prefix only when a digit follows; otherwise the 0 is the number.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hex_digit_value(p[2]) >= 0)
        p += 2;
    if (hex_digit_value(*p) < 0)
        return false;
    uint32_t number = 0;
    for (; hex_digit_value(*p) >= 0; p++)
        number = number * 16u + static_cast<uint32_t>(hex_digit_value(*p));
    if (negative)
        number = 0u - number;
    *value = static_cast<uint16_t>(number);
    *text = p;
    return true;
}

// Reads `count` numbers separated by single dots from the start of text.
bool read_numbers(const char* text, int count, uint16_t* values) {
    for (int i = 0; i < count; i++) {
        if (i > 0 && *text++ != '.')
            return false;
        if (!read_hex(&text, &values[i]))
            return false;
    }
    return true;
}

void store_version(Version* version, const char* text, uint16_t major, uint16_t minor,
                   uint16_t engineering) {
    const size_t length = strlen(text);
    const size_t kept = length < kVersionTextMax ? length : kVersionTextMax;
    memcpy(version->text, text, kept);
    version->text[kept] = 0;
    version->major = major;
    version->minor = minor;
    version->engineering = engineering;
}

// The next run of non-white-space characters after white space, like %s;
// a word longer than kVersionWordMax keeps its first characters. False when
// only white space is left.
bool read_word(const char** text, char* word) {
    const char* p = *text;
    while (is_space(*p))
        p++;
    if (*p == 0)
        return false;
    size_t n = 0;
    for (; *p != 0 && !is_space(*p); p++)
        if (n < kVersionWordMax)
            word[n++] = *p;
    word[n] = 0;
    *text = p;
    return true;
}

} // namespace

bool starts_with_version(char* text, Version* version) {
    size_t length = strlen(text);
    while (length > 0 && strchr(", \t\n\r", text[length - 1]) != nullptr)
        text[--length] = 0;
    uint16_t values[3];
    if (read_numbers(text, 3, values)) {
        store_version(version, text, values[0], values[1], values[2]);
        return true;
    }
    if (read_numbers(text, 2, values)) {
        store_version(version, text, values[0], values[1], 0x100);
        return true;
    }
    return false;
}

bool find_version(char* text, Version* version) {
    for (char* p = text; *p != 0; p++)
        *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));

    const char* keyword = strstr(text, "VERSION");
    if (keyword == nullptr)
        return starts_with_version(text, version);

    char first[kVersionWordMax + 1], second[kVersionWordMax + 1];
    const char* p = keyword + 7;
    int words = 0;
    if (read_word(&p, first)) {
        words = 1;
        if (read_word(&p, second))
            words = 2;
    }
    if (words == 0)
        return false;
    if (starts_with_version(first, version))
        return true;
    return words == 2 && starts_with_version(second, version);
}

int compare_versions(const Version& a, const Version& b) {
    const uint16_t left[3] = {a.major, a.minor, a.engineering};
    const uint16_t right[3] = {b.major, b.minor, b.engineering};
    for (int i = 0; i < 3; i++)
        if (left[i] != right[i])
            return left[i] > right[i] ? 1 : -1;
    return 0;
}
