#include "imgbuild/run_state.h"

#include <stdio.h>
#include <stdlib.h>

#include "imgbuild/parser.h"
#include "platform/image_buffer.h"

int32_t BufferOrigin = 0xE0000;
int32_t BufferSize = 0x20000;
int16_t BufferExists = 0;
int16_t verbose = 0;
int32_t lineno = 1;

void GetBuffer(const brange* range) {
    if (BufferExists)
        Fatal("BUFFER command not first in file.\n");
    if (range) {
        BufferOrigin = range->first;
        BufferSize = AddressAdd(AddressSub(range->last, range->first), 1);
        // The ends in address order: a window never wraps past FFFFFFFFh to 0.
        if (BufferSize < 1 ||
            static_cast<uint32_t>(range->last) < static_cast<uint32_t>(range->first))
            Fatal("BUFFER FROM value is greater than TO value.\n");
    }
    if (verbose) {
        printf("Allocating buffer of %ld bytes.\n", static_cast<long>(BufferSize));
        printf("Buffer corresponds to 0x%lx through 0x%lx.\n",
               static_cast<unsigned long>(static_cast<uint32_t>(BufferOrigin)),
               static_cast<unsigned long>(static_cast<uint32_t>(WindowLast())));
    }
    if (!image_buffer_create(static_cast<uint32_t>(BufferSize)))
        Fatal("Insufficient memory for buffer.\n");
    BufferExists = 1;
}

void Range2PtrSize(const brange* range, uint32_t* offset, int32_t* size, brange* effective) {
    if (!range) {
        *offset = 0;
        *size = BufferSize;
        if (effective) {
            effective->first = BufferOrigin;
            effective->last = WindowLast();
        }
        return;
    }
    // Against the window's last address, which (unlike the address after
    // it) exists for a window that ends at 7FFFFFFFh or FFFFFFFFh.
    const int32_t last = WindowLast();
    if (range->first < BufferOrigin || range->first > last)
        Fatal("FROM value out of buffer range.\n");
    *offset = static_cast<uint32_t>(AddressSub(range->first, BufferOrigin));
    if (range->last > last)
        Fatal("TO value out of buffer range.\n");
    if (range->last < range->first)
        Fatal("FROM value is greater than TO value.\n");
    *size = AddressAdd(AddressSub(range->last, range->first), 1);
    // The signed checks above are exact for windows on one side of 2^31;
    // this keeps every other window's accesses inside the buffer as well.
    const uint32_t whole = static_cast<uint32_t>(BufferSize);
    if (*offset >= whole || *size < 1 || static_cast<uint32_t>(*size) > whole - *offset)
        Fatal("TO value out of buffer range.\n");
    if (effective)
        *effective = *range;
}

void yyerror(const char* s) {
    fprintf(stderr, "%s on line %d\n", s,
            static_cast<int>(pcyytoken == TOK_NEWLINE ? lineno - 1 : lineno));
}

void FatalOnLine(int32_t line, const char* s) {
    fprintf(stderr, "FATAL ERROR on line %d: %s", static_cast<int>(line), s);
    exit(255);
}

void Fatal(const char* s) {
    FatalOnLine(lineno - 1, s);
}
