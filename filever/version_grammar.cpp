// Recognising a version: "VERSION word word" or a text that begins with one,
// two or three hexadecimal numbers separated by dots. Numbers are read the way
// C's %X conversion reads them, written out here so that every platform reads
// them alike.
#include <ctype.h>
#include <string.h>

#include "filever/getver.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// One %X number at *ppsz: white space, a sign, a 0x prefix, then one or more
// hexadecimal digits. The value is formed in 32 bits and kept in 16. On
// success *ppsz moves past the digits.
bool ReadHex(const char** ppsz, uint16_t* pValue) {
    const char* p = *ppsz;
    while (IsSpace(*p))
        p++;
    bool fNegative = false;
    if (*p == '+' || *p == '-')
        fNegative = *p++ == '-';
    // "0x" is a prefix only when a digit follows; otherwise the 0 is the number.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0)
        p += 2;
    if (HexDigit(*p) < 0)
        return false;
    uint32_t value = 0;
    for (; HexDigit(*p) >= 0; p++)
        value = value * 16u + static_cast<uint32_t>(HexDigit(*p));
    if (fNegative)
        value = 0u - value;
    *pValue = static_cast<uint16_t>(value);
    *ppsz = p;
    return true;
}

// Reads `count` numbers separated by single dots from the start of psz.
bool ReadNumbers(const char* psz, int count, uint16_t* pValues) {
    for (int i = 0; i < count; i++) {
        if (i > 0 && *psz++ != '.')
            return false;
        if (!ReadHex(&psz, &pValues[i]))
            return false;
    }
    return true;
}

void StoreVersion(VERSTRUC* pVersion, const char* pszText, uint16_t uMaj, uint16_t uMin,
                  uint16_t uEng) {
    const size_t len = strlen(pszText);
    const size_t kept = len < kVersionTextMax ? len : kVersionTextMax;
    memcpy(pVersion->szText, pszText, kept);
    pVersion->szText[kept] = 0;
    pVersion->uMaj = uMaj;
    pVersion->uMin = uMin;
    pVersion->uEng = uEng;
}

// The next run of non-white-space characters after white space, like %s;
// a word longer than kVersionWordMax keeps its first characters. False when
// only white space is left.
bool ReadWord(const char** ppsz, char* szWord) {
    const char* p = *ppsz;
    while (IsSpace(*p))
        p++;
    if (*p == 0)
        return false;
    size_t n = 0;
    for (; *p != 0 && !IsSpace(*p); p++)
        if (n < kVersionWordMax)
            szWord[n++] = *p;
    szWord[n] = 0;
    *ppsz = p;
    return true;
}

} // namespace

int16_t IsVer(VERSTRUC* pVersion, char* pszString) {
    size_t len = strlen(pszString);
    while (len > 0 && strchr(", \t\n\r", pszString[len - 1]) != nullptr)
        pszString[--len] = 0;
    uint16_t values[3];
    if (ReadNumbers(pszString, 3, values)) {
        StoreVersion(pVersion, pszString, values[0], values[1], values[2]);
        return 1;
    }
    if (ReadNumbers(pszString, 2, values)) {
        StoreVersion(pVersion, pszString, values[0], values[1], 0x100);
        return 1;
    }
    return 0;
}

int16_t IsVersion(char* szWhat, VERSTRUC* pVersion) {
    for (char* p = szWhat; *p != 0; p++)
        *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));

    const char* pszStartVer = strstr(szWhat, "VERSION");
    if (pszStartVer == nullptr)
        return IsVer(pVersion, szWhat);

    char szOne[kVersionWordMax + 1], szTwo[kVersionWordMax + 1];
    const char* p = pszStartVer + 7;
    int k = 0;
    if (ReadWord(&p, szOne)) {
        k = 1;
        if (ReadWord(&p, szTwo))
            k = 2;
    }
    if (k <= 0)
        return 0;
    if (IsVer(pVersion, szOne))
        return 1;
    if (k == 2 && IsVer(pVersion, szTwo))
        return 1;
    return 0;
}

int16_t CompareVersions(const VERSTRUC* a, const VERSTRUC* b) {
    const uint16_t left[3] = {a->uMaj, a->uMin, a->uEng};
    const uint16_t right[3] = {b->uMaj, b->uMin, b->uEng};
    for (int i = 0; i < 3; i++)
        if (left[i] != right[i])
            return left[i] > right[i] ? 1 : -1;
    return 0;
}
