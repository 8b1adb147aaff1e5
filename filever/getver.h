// Version markers in image files and the version grammar: GetWhat collects
// the text behind the next "@(#)" marker, IsVersion/IsVer recognise a version
// in such a text (all numbers hexadecimal), CompareVersions orders two.
#ifndef FWKIT_FILEVER_GETVER_H
#define FWKIT_FILEVER_GETVER_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

// Longest texts kept, without their NUL; longer ones are cut to these.
enum : size_t {
    kWhatTextMax = 99,    // a marker text (the rest of it is skipped)
    kVersionWordMax = 19, // a word after VERSION (the rest of the word is skipped)
    kVersionTextMax = 29, // szText of a version (the numbers are read from the whole text)
};

struct VERSTRUC {
    char szText[kVersionTextMax + 1]; // the version text as recognised
    uint16_t uMaj;
    uint16_t uMin;
    uint16_t uEng; // 100h when the text has only two numbers
};

// An input stream read in blocks, so that long stretches without '@' are
// passed over with memchr. The block buffer is the caller's.
struct WHATREADER {
    FILE* fp;
    uint8_t* pBlock;
    size_t uBlockSize;
    size_t uPos, uLen; // unread bytes of the block: pBlock[uPos..uLen)
    bool fFailed;      // a read failed: no further reads
    bool fEnd;         // a read found no more bytes (end of stream or failure)
};

void InitWhatReader(WHATREADER* pReader, FILE* fp, uint8_t* pBlock, size_t uBlockSize);

// True once a read has found the end of the stream (or failed).
inline bool WhatAtEnd(const WHATREADER* pReader) {
    return pReader->fEnd;
}

// The text behind the next marker, up to (not including) the next NUL, LF or
// CR, or up to the end of the stream; "" when the stream ends first. The
// result is a static buffer that the next call overwrites. A read error ends
// the stream there.
char* GetWhat(WHATREADER* pReader);

// 1 and *pVersion filled when szWhat holds a version, else 0 and *pVersion
// unchanged. Upper-cases szWhat in place.
int16_t IsVersion(char* szWhat, VERSTRUC* pVersion);

// 1 and *pVersion filled when pszString begins with a version of two or three
// numbers. Removes trailing ", \t\n\r" from pszString in place in any case.
int16_t IsVer(VERSTRUC* pVersion, char* pszString);

// 1 when a is the higher version, -1 when the lower, 0 when equal.
int16_t CompareVersions(const VERSTRUC* a, const VERSTRUC* b);

#endif
