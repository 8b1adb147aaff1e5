#include "imgbuild/scanner.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "imgbuild/run_state.h"
#include "platform/text_input.h"

YYSTYPE yylval;
char* yytext = nullptr;
int yyleng = 0;

namespace {

struct Keyword {
    const char* name;
    int yylex;
};

// In ascending order of the texts: screen() searches it by halving.
const Keyword keywords[] = {
    {"bin", TOK_BIN},       {"buffer", TOK_BUFFER}, {"byte", TOK_BYTE},   {"bytesum", TOK_BYTESUM},
    {"dword", TOK_DWORD},   {"exe", TOK_EXE},       {"input", TOK_INPUT}, {"mov", TOK_MOV},
    {"output", TOK_OUTPUT}, {"sub", TOK_SUB},       {"word", TOK_WORD},
};

// Automaton states. Each accepting state names the first rule it matches.
enum State : unsigned char {
    S_START,
    S_BLANK,    // rule 1: blanks and tabs
    S_COMMENT,  // rule 2: ';' up to the line end
    S_ZERO,     // rule 4: "0", which may begin a hexadecimal number
    S_DEC,      // rule 4: decimal digits
    S_ZERO_X,   // "0x": not a token by itself
    S_HEX,      // rule 3: 0x and hexadecimal digits
    S_KILO,     // rule 5: decimal digits and K
    S_WORD,     // rule 6
    S_QUOTE,    // rule 9: a lone double quote
    S_NAME,     // inside a file name: not a token by itself
    S_FILENAME, // rule 7: the closing quote
    S_NEWLINE,  // rule 8
    S_CHAR,     // rule 9: any other character
    S_JAM,      // rule 10: a byte outside 1 to 127
    S_NONE,     // no move
};

const unsigned char kRuleOf[] = {0, 1, 2, 4, 4, 0, 3, 5, 6, 9, 0, 7, 8, 9, 10, 0};

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsHex(unsigned char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

State Next(State s, unsigned char c) {
    if (c == 0 || c > 127) // the tables cover the characters 1 to 127
        return s == S_START ? S_JAM : S_NONE;
    switch (s) {
    case S_START:
        if (c == ' ' || c == '\t')
            return S_BLANK;
        if (c == ';')
            return S_COMMENT;
        if (c == '0')
            return S_ZERO;
        if (IsDigit(c))
            return S_DEC;
        if (IsLetter(c))
            return S_WORD;
        if (c == '"')
            return S_QUOTE;
        if (c == '\n')
            return S_NEWLINE;
        return S_CHAR;
    case S_BLANK:
        return (c == ' ' || c == '\t') ? S_BLANK : S_NONE;
    case S_COMMENT:
        return c != '\n' ? S_COMMENT : S_NONE;
    case S_ZERO:
        if (c == 'x' || c == 'X')
            return S_ZERO_X;
        [[fallthrough]];
    case S_DEC:
        if (IsDigit(c))
            return S_DEC;
        return (c == 'k' || c == 'K') ? S_KILO : S_NONE;
    case S_ZERO_X:
    case S_HEX:
        return IsHex(c) ? S_HEX : S_NONE;
    case S_WORD:
        return (IsLetter(c) || IsDigit(c)) ? S_WORD : S_NONE;
    case S_QUOTE:
    case S_NAME:
        if (c == '"')
            return S_FILENAME;
        return c != '\n' ? S_NAME : S_NONE;
    default:
        return S_NONE;
    }
}

// States without any move: their token is complete without a look at the
// character after it.
bool IsFinal(State s) {
    return s == S_KILO || s == S_FILENAME || s == S_NEWLINE || s == S_CHAR || s == S_JAM;
}

// The buffer: position 0 holds the character before the token (a line end
// at the start); pieces of input are read behind `last`.
const int kPiece = 127;
const int kMoveAt = 127;  // a refill at or beyond this moves the token to the start
const int kTooLong = 128; // a token this long at a refill cannot be held
char buf[257];
State states[256];
int cur = 0;  // the last character of the previous token
int last = 0; // the last character read
bool started = false;
bool ended = false; // the input has ended; nothing more is read

// Chain of file name copies, which live until the program ends.
void* names = nullptr;

[[noreturn]] void Fail(const char* message) {
    fprintf(stderr, "%s\n", message);
    exit(1);
}

// Makes room for and reads the next piece of input. `start` is the current
// token's first position and moves with it. false at the end of the input.
bool Refill(int* start) {
    if (last >= kMoveAt) {
        const int len = last - *start + 1;
        // The character before the token comes along to position 0.
        for (int i = 0; i <= len; ++i) {
            buf[i] = buf[*start - 1 + i];
            states[i] = states[*start - 1 + i];
        }
        *start = 1;
        last = len;
        if (len >= kTooLong)
            Fail("flex input buffer overflowed");
    }
    const int n = text_input_read(buf + last + 1, kPiece);
    if (n < 0)
        Fail("fgets() in flex scanner failed");
    if (n == 0) {
        ended = true;
        return false;
    }
    last += n;
    return true;
}

uint32_t Digits(const char* p, const char* end, unsigned base) {
    uint32_t value = 0;
    for (; p < end; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        unsigned d = IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * base + d; // beyond 32 bits the value wraps
    }
    return value;
}

char* CopyName(const char* text, int len) {
    void* block = malloc(sizeof(void*) + static_cast<size_t>(len) + 1);
    if (!block) // the name's own line: its line end has not been read yet
        FatalOnLine(lineno, "Insufficient memory for file name.\n");
    memcpy(block, &names, sizeof names);
    names = block;
    char* copy = static_cast<char*>(block) + sizeof(void*);
    memcpy(copy, text, static_cast<size_t>(len));
    copy[len] = '\0';
    return copy;
}

int Lower(int c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

int CompareIgnoringCase(const char* word, const char* name) {
    for (;; ++word, ++name) {
        int a = Lower(static_cast<unsigned char>(*word));
        int b = Lower(static_cast<unsigned char>(*name));
        if (a != b || a == 0)
            return a - b;
    }
}

} // namespace

int screen() {
    int lo = 0, hi = static_cast<int>(sizeof keywords / sizeof keywords[0]) - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int cmp = CompareIgnoringCase(yytext, keywords[mid].name);
        if (cmp == 0)
            return keywords[mid].yylex;
        if (cmp < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return TOK_OTHERWORD;
}

int yylex() {
    if (!started) {
        buf[0] = '\n';
        cur = last = 0;
        started = true;
    }
    for (;;) {
        int start = cur + 1;
        int p = start; // the next character to look at
        State s = S_START;
        for (;;) {
            if (p > start && IsFinal(s))
                break;
            if (p > last) {
                // A refill that meets the end may still have moved the token.
                const int before = start;
                const bool more = !ended && Refill(&start);
                p -= before - start;
                if (!more)
                    break;
            }
            State next = Next(s, static_cast<unsigned char>(buf[p]));
            if (next == S_NONE)
                break;
            s = next;
            states[p++] = s;
        }
        if (p == start)
            return TOK_END; // the input has ended between tokens
        int end = p - 1;
        while (end >= start && kRuleOf[states[end]] == 0)
            --end;
        if (end < start)
            Fail("fatal flex scanner internal error");
        const int rule = kRuleOf[states[end]];
        cur = end;
        yytext = buf + start;
        yyleng = end - start + 1;
        const char hold = buf[end + 1];
        buf[end + 1] = '\0';
        int token = -1;
        switch (rule) {
        case 1:
        case 2:
            break; // blanks and comments: scan on
        case 3:
            yylval.l = Digits(yytext + 2, yytext + yyleng, 16);
            token = TOK_NUMBER;
            break;
        case 4:
            yylval.l = Digits(yytext, yytext + yyleng, 10);
            token = TOK_NUMBER;
            break;
        case 5:
            yylval.l = Digits(yytext, yytext + yyleng - 1, 10) << 10;
            token = TOK_NUMBER;
            break;
        case 6:
            token = screen();
            break;
        case 7:
            yylval.txt = CopyName(yytext + 1, yyleng - 2);
            token = TOK_FILENAME;
            break;
        case 8:
            lineno = static_cast<int32_t>(static_cast<uint32_t>(lineno) + 1); // no overflow trap
            token = TOK_NEWLINE;
            break;
        case 9:
            token = static_cast<unsigned char>(yytext[0]);
            break;
        default:
            Fail("flex scanner jammed");
        }
        buf[end + 1] = hold;
        if (token >= 0)
            return token;
    }
}
