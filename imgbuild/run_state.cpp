// SPDX-License-Identifier: MIT
#include "imgbuild/run_state.h"

#include <stdio.h>
#include <stdlib.h>

#include "grammar_tokens.h"
#include "platform/image_buffer.h"

void create_buffer(RunState& run, const AddressRange* range) {
    if (run.buffer_exists)
        fatal(run, "BUFFER command not first in file.\n");
    if (range) {
        const uint32_t first = static_cast<uint32_t>(range->first);
        const uint32_t last = static_cast<uint32_t>(range->last);
        // The ends in address order: a window never wraps past FFFFFFFFh to 0.
        if (last < first)
            fatal(run, "BUFFER FROM value is greater than TO value.\n");
        if (last - first > kMaxWindowBytes - 1)
            fatal(run, "BUFFER range larger than 2147483648 bytes.\n");
        run.buffer_origin = range->first;
        run.buffer_size = last - first + 1;
    }
    if (run.verbose) {
        printf("Allocating buffer of %lu bytes.\n", static_cast<unsigned long>(run.buffer_size));
        printf("Buffer corresponds to 0x%lx through 0x%lx.\n",
               static_cast<unsigned long>(static_cast<uint32_t>(run.buffer_origin)),
               static_cast<unsigned long>(static_cast<uint32_t>(window_last(run))));
    }
    if (!image_buffer_create(run.buffer_size))
        fatal(run, "Insufficient memory for buffer.\n");
    run.buffer_exists = true;
}

void ensure_buffer(RunState& run) {
    if (!run.buffer_exists)
        create_buffer(run, nullptr);
}

void locate_range(const RunState& run, const AddressRange* range, uint32_t* offset, uint32_t* size,
                  AddressRange* effective) {
    if (!range) {
        *offset = 0;
        *size = run.buffer_size;
        if (effective) {
            effective->first = run.buffer_origin;
            effective->last = window_last(run);
        }
        return;
    }
    // Against the window's last address, which (unlike the address after
    // it) exists for a window that ends at 7FFFFFFFh or FFFFFFFFh.
    const int32_t last = window_last(run);
    if (range->first < run.buffer_origin || range->first > last)
        fatal(run, "FROM value out of buffer range.\n");
    *offset = static_cast<uint32_t>(address_sub(range->first, run.buffer_origin));
    if (range->last > last)
        fatal(run, "TO value out of buffer range.\n");
    if (range->last < range->first)
        fatal(run, "FROM value is greater than TO value.\n");
    *size = static_cast<uint32_t>(address_sub(range->last, range->first)) + 1;
    // The signed checks above are exact for windows on one side of 2^31;
    // this keeps every other window's accesses inside the buffer as well.
    const uint32_t whole = run.buffer_size;
    if (*offset >= whole || *size == 0 || *size > whole - *offset)
        fatal(run, "TO value out of buffer range.\n");
    if (effective)
        *effective = *range;
}

void report_syntax_error(const RunState& run, int lookahead, const char* message) {
    // A line end as lookahead has been counted already: the error stands on
    // the line that it ends.
    const int32_t line = lookahead == kTokenNewline ? run.line - 1 : run.line;
    fprintf(stderr, "%s on line %d\n", message, static_cast<int>(line));
}

void fatal_on_line(int32_t line, const char* message) {
    fprintf(stderr, "FATAL ERROR on line %d: %s", static_cast<int>(line), message);
    exit(255);
}

void fatal(const RunState& run, const char* message) {
    fatal_on_line(run.line - 1, message);
}
