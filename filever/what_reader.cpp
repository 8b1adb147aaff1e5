// The marker recogniser: states 0 to 3 look for "@(#)", state 4 collects the
// text. In state 0 only an '@' can start a marker, so the block is searched
// with memchr; the other states go byte by byte, across block boundaries.
#include <string.h>

#include "filever/getver.h"

void InitWhatReader(WHATREADER* pReader, FILE* fp, uint8_t* pBlock, size_t uBlockSize) {
    pReader->fp = fp;
    pReader->pBlock = pBlock;
    pReader->uBlockSize = uBlockSize;
    pReader->uPos = pReader->uLen = 0;
    pReader->fFailed = pReader->fEnd = false;
}

namespace {

// Refills an empty block; false when the stream has no more bytes. A read
// error counts as the end of the stream, so a scan always comes to an end.
bool FillBlock(WHATREADER* r) {
    if (r->fFailed) {
        r->fEnd = true;
        return false;
    }
    const size_t n = fread(r->pBlock, 1, r->uBlockSize, r->fp);
    if (ferror(r->fp))
        r->fFailed = true;
    if (n == 0) {
        r->fEnd = true;
        return false;
    }
    r->uPos = 0;
    r->uLen = n;
    return true;
}

} // namespace

char* GetWhat(WHATREADER* r) {
    static char szBuffer[kWhatTextMax + 1];
    size_t iNextCh = 0;
    int16_t state = 0;
    while (!r->fEnd) {
        if (r->uPos == r->uLen && !FillBlock(r))
            break;
        if (state == 0) {
            const uint8_t* pAt =
                static_cast<const uint8_t*>(memchr(r->pBlock + r->uPos, '@', r->uLen - r->uPos));
            if (pAt == nullptr) {
                r->uPos = r->uLen;
                continue;
            }
            r->uPos = static_cast<size_t>(pAt - r->pBlock) + 1;
            state = 1;
            continue;
        }
        const uint8_t ch = r->pBlock[r->uPos++];
        if (state == 4) {
            if (ch == 0x00 || ch == 0x0A || ch == 0x0D)
                break;
            if (iNextCh < kWhatTextMax) // a longer text is cut here
                szBuffer[iNextCh++] = static_cast<char>(ch);
        } else if (ch == '@') {
            state = 1;
        } else if ((state == 1 && ch == '(') || (state == 2 && ch == '#') ||
                   (state == 3 && ch == ')')) {
            state++;
        } else {
            state = 0;
        }
    }
    szBuffer[iNextCh] = 0;
    return szBuffer;
}
