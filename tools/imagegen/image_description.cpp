// SPDX-License-Identifier: MIT
#include "tools/imagegen/image_description.h"

#include <cctype>
#include <cstdint>
#include <sstream>
#include <vector>

#include "flashinv/part_table.h"

namespace {

// Turns a text description into image bytes in one pass. build_image takes a line at a time, split
// cuts it into words and decodes its strings, and the first word decides how the target address is
// found: absolute, or relative to the latest record line. The bytes of a line are gathered and
// range checked before they replace part of the image. The image line has to come first because it
// sets the bounds for those checks. The first problem ends the run with false, and bytes placed by
// earlier lines stay in *image.
struct Line {
    int number;
    std::vector<std::string> words; // quoted strings keep their leading quote
    std::string problem;
};

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Takes digits alone, so a sign or a 0x prefix fails; *out is written only on success.
bool parse_number(const std::string& s, int base, uint64_t* out) {
    if (s.empty())
        return false;
    uint64_t v = 0;
    for (char c : s) {
        int d = base == 16 ? hex_digit(c)
                           : (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : -1);
        // Checking v before the multiplication keeps v * 16 + d within 64 bits: sixteen F digits
        // still pass, a seventeenth digit is refused.
        if (d < 0 || v > (UINT64_MAX >> 4))
            return false;
        v = v * base + d;
    }
    *out = v;
    return true;
}

// Splits a line into words; a quoted string is one word, decoded, with a
// leading '"' as its mark.
Line split(const std::string& text, int number) {
    Line line{number, {}, {}};
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // The mark keeps the string "41" apart from the byte 41 when build_image reads the
            // items.
            std::string word = "\"";
            for (++i;; ++i) {
                if (i >= text.size()) {
                    line.problem = "unterminated string";
                    return line;
                }
                char d = text[i];
                if (d == '"')
                    break;
                if (d != '\\') {
                    word += d;
                    continue;
                }
                if (++i >= text.size()) {
                    line.problem = "unterminated string";
                    return line;
                }
                switch (text[i]) {
                case '\\':
                    word += '\\';
                    break;
                case '"':
                    word += '"';
                    break;
                case '0':
                    // std::string carries its own length, so the NUL stays in the word as an
                    // ordinary byte.
                    word += '\0';
                    break;
                case 'n':
                    word += '\n';
                    break;
                case 'r':
                    word += '\r';
                    break;
                case 't':
                    word += '\t';
                    break;
                case 'x': {
                    // A missing digit counts as -1 instead of being read past the end of the text.
                    // \x4A gives 4 * 16 + 10 = 74.
                    int hi = i + 1 < text.size() ? hex_digit(text[i + 1]) : -1;
                    int lo = i + 2 < text.size() ? hex_digit(text[i + 2]) : -1;
                    if (hi < 0 || lo < 0) {
                        line.problem = "\\x needs two hexadecimal digits";
                        return line;
                    }
                    word += static_cast<char>(hi * 16 + lo);
                    // i now stands on the second digit; the loop's own ++i moves past it.
                    i += 2;
                    break;
                }
                default:
                    line.problem = std::string("unknown escape \\") + text[i];
                    return line;
                }
            }
            ++i;
            line.words.push_back(word);
        } else {
            size_t start = i;
            // Only white space or a quote ends an unquoted word, so 00"AB" makes two words, and a
            // '#' inside the word stays part of it.
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) &&
                   text[i] != '"')
                ++i;
            line.words.push_back(text.substr(start, i - start));
        }
    }
    return line;
}

// The part table's row for a variable name (MBPN, ...), or nullptr.
const FlashPart* part_named(const std::string& name) {
    for (const FlashPart& part : kFlashParts)
        if (name == part_variable(part.prefix, part.field).name)
            return &part;
    return nullptr;
}

} // namespace

bool build_image(const std::string& description, std::string* image, std::string* error) {
    std::istringstream in(description);
    std::string text;
    int number = 0;
    bool have_image = false;
    uint64_t size = 0, end = 0, base = 0, record = 0;
    bool have_record = false;
    // Returns false so that a caller can report and leave in one statement; number is captured by
    // reference and names the current line.
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, text)) {
        ++number;
        Line line = split(text, number);
        if (!line.problem.empty())
            return fail(line.problem);
        if (line.words.empty())
            continue;
        const std::vector<std::string>& w = line.words;
        if (w[0] == "image") {
            uint64_t fill = 0xFF;
            if (have_image)
                return fail("a second image line");
            // The word count is tested first, which makes the indexing of w[2] to w[5] valid.
            if ((w.size() != 4 && w.size() != 6) || w[2] != "end" ||
                !parse_number(w[1], 16, &size) || !parse_number(w[3], 16, &end) ||
                (w.size() == 6 &&
                 (w[4] != "fill" || !parse_number(w[5], 16, &fill) || fill > 0xFF)))
                return fail("expected: image SIZE end ADDRESS [fill BYTE]");
            // The size is held to 64 MiB before the buffer is allocated. An end of UINT64_MAX
            // makes end + 1 wrap to 0 and is refused here too.
            if (size == 0 || size > (64u << 20) || end + 1 < size)
                return fail("the image does not fit below its end address");
            // Size 40000 with end FFFFFFFF gives base FFFC0000; an address then lies at index at -
            // base.
            base = end + 1 - size;
            image->assign(size, static_cast<char>(fill));
            have_image = true;
            continue;
        }
        if (!have_image)
            return fail("the image line must come first");
        if (w[0] == "record") {
            // The record address may lie outside the image; only the addresses computed from it
            // are checked, when bytes are placed.
            if (w.size() != 2 || !parse_number(w[1], 16, &record))
                return fail("expected: record ADDRESS");
            have_record = true;
            continue;
        }
        uint64_t at = 0;
        const FlashPart* part = nullptr;
        if (w[0] == "value") {
            if (w.size() < 2 || !(part = part_named(w[1])))
                return fail("expected: value VARIABLE item... (a variable of the part table)");
            if (!have_record)
                return fail("a value line needs a record line before it");
            at = record + part->data_offset;
        } else if (w[0] == "at") {
            // Split never yields an empty word, so looking at the first character of w[0] or of an
            // item is valid.
            if (w.size() < 2 || !parse_number(w[1], 16, &at))
                return fail("expected: at ADDRESS item...");
        } else if (w[0][0] == '+') {
            uint64_t offset = 0;
            if (!have_record)
                return fail("an offset line needs a record line before it");
            if (!parse_number(w[0].substr(1), 10, &offset))
                return fail("expected: +OFFSET item... (decimal offset)");
            at = record + offset;
        } else {
            return fail("unknown directive " + w[0]);
        }
        std::string bytes;
        // Items begin after the address or variable name, at index 2, but at index 1 for an offset
        // line, whose first word holds the offset. An unquoted item needs exactly two digits, so 7
        // and 007 are refused.
        for (size_t k = w[0] == "at" || part ? 2 : 1; k < w.size(); ++k) {
            uint64_t byte = 0;
            if (w[k][0] == '"')
                bytes += w[k].substr(1);
            else if (w[k].size() == 2 && parse_number(w[k], 16, &byte))
                bytes += static_cast<char>(byte);
            else
                return fail("not a string or a byte: " + w[k]);
        }
        // A shorter value is accepted and leaves the rest of the part's field as it was.
        if (part && bytes.size() > part->data_length)
            return fail(w[1] + "'s value is " + std::to_string(part->data_length) + " bytes long");
        // Testing at against both ends first keeps end - at + 1 from underflowing. With end
        // FFFFFFFF and at FFFFFFFE, two bytes fit and a third is refused.
        if (at < base || at > end || bytes.size() > end - at + 1)
            return fail("bytes outside the image");
        // As many bytes are removed as inserted, so the image keeps its size.
        image->replace(at - base, bytes.size(), bytes);
    }
    if (!have_image) {
        *error = "no image line";
        return false;
    }
    return true;
}
