// SPDX-License-Identifier: MIT
#include "fuzz/imgbuild/image_buffer_model.h"

#include "fuzz/support/check.h"
#include "platform/image_buffer.h"

namespace {
std::vector<uint8_t> g_block;
bool g_created = false;

// The parameters are 64 bits wide so that the sum of two 32-bit arguments cannot wrap: FFFFFFFFh +
// 1 stays above the block size. An empty span at the very end passes.
void check_span(uint64_t offset, uint64_t count) {
    fuzz_check(g_created, "the image buffer is used before it is created");
    fuzz_check(offset + count <= g_block.size(), "an image buffer access lies inside the block");
}
} // namespace

void image_buffer_model_reset() {
    g_block.clear();
    g_created = false;
}

// This refers to the live block, so the next reset empties what a caller still holds. It is empty
// when the run created no buffer.
const std::vector<uint8_t>& image_buffer_model_bytes() {
    return g_block;
}

bool image_buffer_create(uint32_t size) {
    fuzz_check(!g_created, "the image buffer is created once per run");
    fuzz_check(size >= 1, "the image buffer holds at least one byte");
    // A refusal leaves g_created false, so a later create may still succeed, but any access before
    // that is a finding.
    if (size > kModelLimit)
        return false;
    g_block.assign(size, 0);
    g_created = true;
    return true;
}

uint8_t image_buffer_get(uint32_t offset) {
    check_span(offset, 1);
    return g_block[offset];
}

void image_buffer_put(uint32_t offset, uint8_t value) {
    check_span(offset, 1);
    g_block[offset] = value;
}

bool image_buffer_fill(uint32_t offset, uint32_t count, uint32_t pattern, unsigned width) {
    fuzz_check(width == 1 || width == 2 || width == 4, "a fill's width is 1, 2 or 4");
    fuzz_check(count % width == 0, "a fill stores whole units");
    check_span(offset, count);
    // The low byte goes first, counted from offset: width 2 with pattern 1234h stores 34h, 12h,
    // 34h, 12h.
    for (uint32_t i = 0; i < count; ++i)
        g_block[offset + i] = static_cast<uint8_t>(pattern >> (8 * (i % width)));
    return true;
}

void image_buffer_map(uint32_t offset, uint32_t count, ByteMap map, uint32_t operand) {
    check_span(offset, count);
    for (uint32_t i = 0; i < count; ++i)
        g_block[offset + i] = map(g_block[offset + i], operand);
}

uint8_t image_buffer_sum(uint32_t offset, uint32_t count) {
    check_span(offset, count);
    uint8_t sum = 0;
    // The sum wraps modulo 256: FFh and 02h give 01h.
    for (uint32_t i = 0; i < count; ++i)
        sum = static_cast<uint8_t>(sum + g_block[offset + i]);
    return sum;
}

size_t image_buffer_read(FILE* file, uint32_t offset, size_t count) {
    check_span(offset, count);
    return std::fread(g_block.data() + offset, 1, count, file);
}

size_t image_buffer_write(FILE* file, uint32_t offset, size_t count) {
    check_span(offset, count);
    // A full count may still sit in the stream's buffer, so a failed write can first show at
    // fclose.
    return std::fwrite(g_block.data() + offset, 1, count, file);
}
