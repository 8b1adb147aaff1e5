// SPDX-License-Identifier: MIT
// The marker scanner and the version grammar. Input: a block size byte, then
// the image. The scanner reads the image through fmemopen in blocks of that
// size; the texts it returns must be those of a plain search for "@(#)" (each
// text up to NUL, LF, CR or the end, cut to kWhatTextMax). Each text then
// goes through the version grammar, whose results must be deterministic, fit
// their fields, and compare as an order.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "filever/version_grammar.h"
#include "filever/what_reader.h"
#include "fuzz/support/check.h"

namespace {

std::vector<std::string> expected_texts(const std::string& image) {
    std::vector<std::string> texts;
    size_t at = 0;
    bool ended_by_terminator = true; // also when no marker is found at all
    for (size_t m; (m = image.find("@(#)", at)) != std::string::npos;) {
        const size_t start = m + 4;
        const size_t stop = image.find_first_of(std::string("\0\n\r", 3), start);
        const size_t end = stop == std::string::npos ? image.size() : stop;
        texts.push_back(image.substr(start, std::min<size_t>(end - start, kWhatTextMax)));
        ended_by_terminator = stop != std::string::npos;
        at = stop == std::string::npos ? image.size() : stop + 1;
        if (!ended_by_terminator)
            break;
    }
    if (ended_by_terminator)
        texts.push_back(""); // the scan that meets the end
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const size_t block_size = 1 + data[0] % 64;
    const std::string image(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string stream = image;
    FILE* file = fmemopen(stream.empty() ? nullptr : stream.data(), stream.size(), "rb");
    if (!file)
        file = fopen("/dev/null", "rb");
    std::vector<uint8_t> block(block_size);
    WhatReader reader;
    init_what_reader(&reader, file, block.data(), block.size());
    std::vector<std::string> texts;
    do {
        texts.emplace_back(next_what_text(&reader));
        fuzz_check(texts.size() <= image.size() / 4 + 2, "the scan comes to an end");
    } while (!what_reader_at_end(reader));
    fclose(file);
    fuzz_check(texts == expected_texts(image), "the scanner finds the texts of a plain search");

    std::vector<Version> versions;
    for (const std::string& text : texts) {
        char first[kWhatTextMax + 1], second[kWhatTextMax + 1];
        std::memcpy(first, text.c_str(), text.size() + 1);
        std::memcpy(second, text.c_str(), text.size() + 1);
        Version a, b;
        std::memset(&a, 0x5A, sizeof a);
        std::memset(&b, 0x5A, sizeof b);
        const bool found = find_version(first, &a);
        fuzz_check(find_version(second, &b) == found, "the grammar is deterministic");
        if (!found)
            continue;
        fuzz_check(std::memchr(a.text, 0, sizeof a.text) != nullptr, "a version text ends");
        fuzz_check(std::strcmp(a.text, b.text) == 0 && compare_versions(a, b) == 0,
                   "a version equals itself");
        versions.push_back(a);
    }
    for (const Version& a : versions)
        for (const Version& b : versions)
            fuzz_check(compare_versions(a, b) == -compare_versions(b, a),
                       "comparing versions is antisymmetric");
    return 0;
}
