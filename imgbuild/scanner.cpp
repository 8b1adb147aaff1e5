// SPDX-License-Identifier: MIT
#include "imgbuild/scanner.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "grammar_tokens.h"
#include "imgbuild/ignoring_case.h"
#include "platform/text_input.h"

namespace {

// kKeywords comes from grammar.y (grammar_tokens.h) in ascending order of the
// texts, which keyword_code() searches by halving.
constexpr int kKeywordCount = static_cast<int>(sizeof kKeywords / sizeof kKeywords[0]);

// The token rules, in order of priority: where one text matches two rules,
// the earlier one wins (the automaton below gives each accepting state the
// rule it matches first).
enum class ScanRule : unsigned char {
    none,        // no token ends here
    blanks,      // [ \t]+: skipped
    comment,     // ';' up to the line end: skipped
    hex_number,  // 0[xX][0-9A-Fa-f]+
    decimal,     // [0-9]+
    kilo_number, // [0-9]+[Kk]: times 1024
    word,        // [A-Za-z_][A-Za-z0-9_]*: a keyword or another word
    file_name,   // a double-quoted text within one line
    line_end,    // \n
    character,   // any other single character
    jam,         // a byte outside 1 to 127: no rule of the script's tables
};

// Automaton states.
enum class ScanState : unsigned char {
    start,
    blank,     // blanks and tabs
    comment,   // ';' up to the line end
    zero,      // "0", which may begin a hexadecimal number
    decimal,   // decimal digits
    zero_x,    // "0x": not a token by itself
    hex,       // 0x and hexadecimal digits
    kilo,      // decimal digits and K
    word,      // a word
    quote,     // a lone double quote: a character token
    name,      // inside a file name: not a token by itself
    file_name, // the closing quote
    line_end,  // a line end
    character, // any other character
    jam,       // a byte outside 1 to 127
    none,      // no move
};

// The rule that each state accepts, in the order of ScanState.
const ScanRule kRuleOf[] = {
    ScanRule::none,     ScanRule::blanks,    ScanRule::comment,    ScanRule::decimal,
    ScanRule::decimal,  ScanRule::none,      ScanRule::hex_number, ScanRule::kilo_number,
    ScanRule::word,     ScanRule::character, ScanRule::none,       ScanRule::file_name,
    ScanRule::line_end, ScanRule::character, ScanRule::jam,        ScanRule::none,
};
static_assert(sizeof kRuleOf / sizeof kRuleOf[0] == static_cast<size_t>(ScanState::none) + 1,
              "one rule for each state");

ScanRule rule_of(ScanState s) {
    return kRuleOf[static_cast<unsigned char>(s)];
}

bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool is_hex(unsigned char c) {
    return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

ScanState next_state(ScanState s, unsigned char c) {
    if (c == 0 || c > 127) // the tables cover the characters 1 to 127
        return s == ScanState::start ? ScanState::jam : ScanState::none;
    switch (s) {
    case ScanState::start:
        if (c == ' ' || c == '\t')
            return ScanState::blank;
        if (c == ';')
            return ScanState::comment;
        if (c == '0')
            return ScanState::zero;
        if (is_digit(c))
            return ScanState::decimal;
        if (is_letter(c))
            return ScanState::word;
        if (c == '"')
            return ScanState::quote;
        if (c == '\n')
            return ScanState::line_end;
        return ScanState::character;
    case ScanState::blank:
        return (c == ' ' || c == '\t') ? ScanState::blank : ScanState::none;
    case ScanState::comment:
        return c != '\n' ? ScanState::comment : ScanState::none;
    case ScanState::zero:
        if (c == 'x' || c == 'X')
            return ScanState::zero_x;
        [[fallthrough]];
    case ScanState::decimal:
        if (is_digit(c))
            return ScanState::decimal;
        return (c == 'k' || c == 'K') ? ScanState::kilo : ScanState::none;
    case ScanState::zero_x:
    case ScanState::hex:
        return is_hex(c) ? ScanState::hex : ScanState::none;
    case ScanState::word:
        return (is_letter(c) || is_digit(c)) ? ScanState::word : ScanState::none;
    case ScanState::quote:
    case ScanState::name:
        if (c == '"')
            return ScanState::file_name;
        return c != '\n' ? ScanState::name : ScanState::none;
    default:
        return ScanState::none;
    }
}

// States without any move: their token is complete without a look at the
// character after it.
bool is_final(ScanState s) {
    return s == ScanState::kilo || s == ScanState::file_name || s == ScanState::line_end ||
           s == ScanState::character || s == ScanState::jam;
}

// The scanner's state, kept for the whole run: the buffer, whose position 0
// holds the character before the token (a line end at the start), with
// pieces of input read behind `last`.
const int kPiece = 127;
const int kMoveAt = 127;  // a refill at or beyond this moves the token to the start
const int kTooLong = 128; // a token this long at a refill cannot be held
struct ScanBuffer {
    char text[257];
    ScanState states[256];
    int cur = 0;  // the last character of the previous token
    int last = 0; // the last character read
    bool started = false;
    bool ended = false;    // the input has ended; nothing more is read
    void* names = nullptr; // chain of file name copies, which live until the program ends
};
ScanBuffer scan;

[[noreturn]] void fail(const char* message) {
    fprintf(stderr, "%s\n", message);
    exit(1);
}

// Makes room for and reads the next piece of input. `start` is the current
// token's first position and moves with it. false at the end of the input.
bool refill(int* start) {
    if (scan.last >= kMoveAt) {
        const int len = scan.last - *start + 1;
        // The character before the token comes along to position 0.
        for (int i = 0; i <= len; ++i) {
            scan.text[i] = scan.text[*start - 1 + i];
            scan.states[i] = scan.states[*start - 1 + i];
        }
        *start = 1;
        scan.last = len;
        if (len >= kTooLong)
            fail("flex input buffer overflowed");
    }
    const int n = text_input_read(scan.text + scan.last + 1, kPiece);
    if (n < 0)
        fail("fgets() in flex scanner failed");
    if (n == 0) {
        scan.ended = true;
        return false;
    }
    scan.last += n;
    return true;
}

uint32_t digits(const char* p, const char* end, unsigned base) {
    uint32_t value = 0;
    for (; p < end; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        unsigned d = is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * base + d; // beyond 32 bits the value wraps
    }
    return value;
}

char* copy_name(const RunState& run, const char* text, int len) {
    void* block = malloc(sizeof(void*) + static_cast<size_t>(len) + 1);
    if (!block) // the name's own line: its line end has not been read yet
        fatal_on_line(run.line, "Insufficient memory for file name.\n");
    memcpy(block, &scan.names, sizeof scan.names);
    scan.names = block;
    char* copy = static_cast<char*>(block) + sizeof(void*);
    memcpy(copy, text, static_cast<size_t>(len));
    copy[len] = '\0';
    return copy;
}

// The code of the keyword word (any case), or kTokenOtherWord.
int keyword_code(const char* word) {
    int lo = 0, hi = kKeywordCount - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int cmp = compare_ignoring_case(word, kKeywords[mid].name);
        if (cmp == 0)
            return kKeywords[mid].token;
        if (cmp < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return kTokenOtherWord;
}

// Runs the automaton from the token's first position *start (which moves
// with the token when a refill moves it), recording each state it passes in
// scan.states; returns the position after the last character it took.
int run_automaton(int* start) {
    int p = *start; // the next character to look at
    ScanState s = ScanState::start;
    for (;;) {
        if (p > *start && is_final(s))
            return p;
        if (p > scan.last) {
            // A refill that meets the end may still have moved the token.
            const int before = *start;
            const bool more = !scan.ended && refill(start);
            p -= before - *start;
            if (!more)
                return p;
        }
        ScanState next = next_state(s, static_cast<unsigned char>(scan.text[p]));
        if (next == ScanState::none)
            return p;
        s = next;
        scan.states[p++] = s;
    }
}

// The token that the rule's text (length characters, ending in a '\0')
// makes, with its value in *value; -1 for text that is skipped.
int token_of(RunState& run, ScanRule rule, const char* text, int length, SemanticValue* value) {
    switch (rule) {
    case ScanRule::none:
    case ScanRule::blanks:
    case ScanRule::comment:
        return -1;
    case ScanRule::hex_number:
        value->number = digits(text + 2, text + length, 16);
        return kTokenNumber;
    case ScanRule::decimal:
        value->number = digits(text, text + length, 10);
        return kTokenNumber;
    case ScanRule::kilo_number:
        value->number = digits(text, text + length - 1, 10) << 10;
        return kTokenNumber;
    case ScanRule::word:
        return keyword_code(text);
    case ScanRule::file_name:
        value->text = copy_name(run, text + 1, length - 2);
        return kTokenFileName;
    case ScanRule::line_end:
        run.line = static_cast<int32_t>(static_cast<uint32_t>(run.line) + 1); // no overflow trap
        return kTokenNewline;
    case ScanRule::character:
        return static_cast<unsigned char>(text[0]);
    case ScanRule::jam:
        break;
    }
    fail("flex scanner jammed");
}

} // namespace

void restart_scanner() {
    scan.started = false;
    scan.ended = false;
}

int next_token(RunState& run, SemanticValue* value) {
    if (!scan.started) {
        scan.text[0] = '\n';
        scan.cur = scan.last = 0;
        scan.started = true;
    }
    for (;;) {
        int start = scan.cur + 1;
        const int p = run_automaton(&start);
        if (p == start)
            return kTokenEnd; // the input has ended between tokens
        int end = p - 1;
        while (end >= start && rule_of(scan.states[end]) == ScanRule::none)
            --end;
        if (end < start)
            fail("fatal flex scanner internal error");
        scan.cur = end;
        const char* token_text = scan.text + start;
        const int length = end - start + 1;
        const char hold = scan.text[end + 1];
        scan.text[end + 1] = '\0';
        const int token = token_of(run, rule_of(scan.states[end]), token_text, length, value);
        scan.text[end + 1] = hold;
        if (token >= 0)
            return token;
    }
}
