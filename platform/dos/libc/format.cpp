// SPDX-License-Identifier: MIT
#include "platform/dos/libc/format.h"

#include <stdint.h>
#include <string.h>

namespace {

// Turns a printf format and its arguments into a stream of bytes for a sink. format_to parses each
// conversion into a fresh Spec and fetches the argument. Numbers go through emit_number, which
// makes the digits and picks the prefix, then through emit_field, which adds padding; characters
// and strings go to emit_field directly. Every byte leaves through Out, whose count becomes the
// return value even when the sink drops bytes.
struct Out {
    FormatSink* sink;
    int count;
    void put(char c) {
        sink->put(sink, c);
        ++count;
    }
    void repeat(char c, int n) {
        // A zero or negative n emits nothing, so callers may pass width minus length unchecked.
        while (n-- > 0)
            put(c);
    }
};

struct Spec {
    bool left = false, zero = false, plus = false, blank = false, alt = false;
    int width = 0;
    // -1 means that no precision was given, which differs from 0: with 0 the value zero prints no
    // digits.
    int precision = -1;
};

// Lays out blanks, prefix, zeros and body in that order, so that zeros come between the sign and
// the digits. "%+06d" with 42 has prefix "+" and total 3, so three zeros give "+00042". A
// precision turns the 0 flag off: "%8.5d" with -42 gives two blanks and "-00042".
void emit_field(Out& o, const Spec& s, const char* prefix, const char* body, int len) {
    int plen = static_cast<int>(strlen(prefix));
    int zeros = 0;
    if (s.precision >= 0 && len < s.precision)
        zeros = s.precision - len;
    int total = plen + zeros + len;
    if (!s.left && s.zero && s.precision < 0 && s.width > total) {
        zeros += s.width - total;
        total = s.width;
    }
    if (!s.left)
        o.repeat(' ', s.width - total);
    for (int i = 0; i < plen; ++i)
        o.put(prefix[i]);
    o.repeat('0', zeros);
    for (int i = 0; i < len; ++i)
        o.put(body[i]);
    if (s.left)
        o.repeat(' ', s.width - total);
}

void emit_number(Out& o, const Spec& s, uint64_t v, bool negative, unsigned base, bool upper) {
    char digits[24];
    int n = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Each 64-bit division here is a helper call that loops over 64 bits, so the loop stops once
    // the rest fits 32 bits. For 4294967296 in base 10 it runs once, stores '6' and leaves
    // 429496729 to the faster loop below.
    while (v > 0xFFFFFFFFu) { // 64-bit steps only where they are needed
        digits[n++] = set[v % base];
        v /= base;
    }
    for (uint32_t w = static_cast<uint32_t>(v); w; w /= base)
        digits[n++] = set[w % base];
    // Zero leaves both loops without a digit; this supplies its '0' unless the precision is
    // explicitly 0.
    if (n == 0 && s.precision != 0)
        digits[n++] = '0';
    char body[24];
    // The digits were produced lowest first, so they are reversed here.
    for (int i = 0; i < n; ++i)
        body[i] = digits[n - 1 - i];
    const char* prefix = "";
    if (negative)
        prefix = "-";
    else if (s.plus && base == 10)
        prefix = "+";
    else if (s.blank && base == 10)
        prefix = " ";
    else if (s.alt && base == 16 && n && !(n == 1 && body[0] == '0'))
        prefix = upper ? "0X" : "0x";
    else if (s.alt && base == 8 && (n == 0 || body[0] != '0') && s.precision <= n)
        prefix = "0"; // unless the digits or the precision's zeros already lead with 0
    emit_field(o, s, prefix, body, n);
}

} // namespace

int format_to(FormatSink* sink, const char* fmt, va_list ap) {
    Out o{sink, 0};
    for (; *fmt; ++fmt) {
        if (*fmt != '%') {
            o.put(*fmt);
            continue;
        }
        Spec s;
        for (;; ++fmt) {
            char f = fmt[1];
            if (f == '-')
                s.left = true;
            else if (f == '0')
                s.zero = true;
            else if (f == '+')
                s.plus = true;
            else if (f == ' ')
                s.blank = true;
            else if (f == '#')
                s.alt = true;
            else
                break;
        }
        ++fmt;
        if (*fmt == '*') {
            // A negative width argument means left alignment; a negative precision argument needs
            // no such step, as any value below 0 already counts as not given.
            s.width = va_arg(ap, int);
            if (s.width < 0) {
                s.left = true;
                s.width = -s.width;
            }
            ++fmt;
        } else {
            while (*fmt >= '0' && *fmt <= '9')
                s.width = s.width * 10 + (*fmt++ - '0');
        }
        if (*fmt == '.') {
            ++fmt;
            s.precision = 0;
            if (*fmt == '*') {
                s.precision = va_arg(ap, int);
                ++fmt;
            } else {
                while (*fmt >= '0' && *fmt <= '9')
                    s.precision = s.precision * 10 + (*fmt++ - '0');
            }
        }
        int shortness = 0; // 1: h, 2: hh
        int longness = 0;  // 2: ll (64 bits); l, z, t are 32 bits here
        while (*fmt == 'h' || *fmt == 'l' || *fmt == 'z' || *fmt == 't' || *fmt == 'j') {
            if (*fmt == 'h')
                ++shortness;
            else if (*fmt == 'l')
                ++longness;
            else if (*fmt == 'j')
                longness = 2;
            ++fmt;
        }
        char c = *fmt;
        switch (c) {
        case 'd':
        case 'i': {
            if (longness >= 2) {
                int64_t v = va_arg(ap, int64_t);
                // Negating in unsigned arithmetic keeps the lowest value defined: INT64_MIN
                // becomes 2 to the power 63.
                emit_number(o, s, v < 0 ? 0 - uint64_t(v) : uint64_t(v), v < 0, 10, false);
                break;
            }
            int32_t v = va_arg(ap, int32_t);
            // Arguments narrower than int arrive promoted, so h and hh cut them back: "%hhd" with
            // 300 prints 44.
            if (shortness == 1)
                v = static_cast<int16_t>(v);
            else if (shortness >= 2)
                v = static_cast<int8_t>(v);
            uint32_t mag = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
            emit_number(o, s, mag, v < 0, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            unsigned base = c == 'u' ? 10 : c == 'o' ? 8 : 16;
            s.plus = s.blank = false; // a sign or its blank is for signed conversions only
            if (longness >= 2) {
                emit_number(o, s, va_arg(ap, uint64_t), false, base, c == 'X');
                break;
            }
            uint32_t v = va_arg(ap, uint32_t);
            if (shortness == 1)
                v = static_cast<uint16_t>(v);
            else if (shortness >= 2)
                v = static_cast<uint8_t>(v);
            emit_number(o, s, v, false, base, c == 'X');
            break;
        }
        case 'p': {
            Spec p = s;
            p.alt = true;
            emit_number(o, p, reinterpret_cast<uintptr_t>(va_arg(ap, void*)), false, 16, false);
            break;
        }
        case 'c': {
            char ch = static_cast<char>(va_arg(ap, int));
            Spec cs = s;
            cs.precision = -1;
            cs.zero = false;
            emit_field(o, cs, "", &ch, 1);
            break;
        }
        case 's': {
            const char* str = va_arg(ap, const char*);
            if (!str)
                str = "(null)";
            int len = 0;
            while (str[len] && (s.precision < 0 || len < s.precision))
                ++len;
            // emit_field reads precision as a minimum digit count, so it is cleared after limiting
            // the length; otherwise "%.3s" with "ab" would print "0ab".
            Spec ss = s;
            ss.precision = -1;
            ss.zero = false;
            emit_field(o, ss, "", str, len);
            break;
        }
        case '%':
            o.put('%');
            break;
        // The format ended inside a conversion. Returning here keeps the loop's ++fmt from
        // stepping past the terminator.
        case 0:
            return o.count;
        default:
            o.put('%');
            o.put(c);
            break;
        }
    }
    return o.count;
}
