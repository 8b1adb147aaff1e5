// SPDX-License-Identifier: MIT
// DOS binding of platform/clock.h: milliseconds from the DOS date and time
// of day (INT 21h 2Ah and 2Ch, hundredths of a second). The time advances
// with the BIOS timer tick, so the clock moves in steps of about 55 ms. The
// date is read too, so that a wait across midnight keeps counting.
#include "platform/clock.h"

#include "platform/dos/dos.h"

namespace {

struct Moment {
    int32_t day; // days since 1 January 1980
    int32_t ms;  // milliseconds since midnight
};

int32_t days_since_1980(uint16_t year, uint8_t month, uint8_t day) {
    static const uint16_t before_month[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int32_t days = 0;
    for (uint16_t y = 1980; y < year; ++y)
        days += (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365;
    if (month >= 1 && month <= 12)
        days += before_month[month - 1];
    bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    if (leap && month > 2)
        ++days;
    return days + day - 1;
}

Moment now() {
    // Date, time, date again: a date that changed in between is read anew
    // with the time that belongs to it.
    for (;;) {
        DosRegs d{};
        d.eax = 0x2A00;
        dos_int21(&d);
        DosRegs t{};
        t.eax = 0x2C00;
        dos_int21(&t);
        DosRegs d2{};
        d2.eax = 0x2A00;
        dos_int21(&d2);
        if ((d.edx & 0xFFFF) != (d2.edx & 0xFFFF) || (d.ecx & 0xFFFF) != (d2.ecx & 0xFFFF))
            continue;
        uint8_t hour = (t.ecx >> 8) & 0xFF, minute = t.ecx & 0xFF;
        uint8_t second = (t.edx >> 8) & 0xFF, hundredths = t.edx & 0xFF;
        Moment m;
        m.day = days_since_1980(d.ecx & 0xFFFF, (d.edx >> 8) & 0xFF, d.edx & 0xFF);
        m.ms = ((hour * 60 + minute) * 60 + second) * 1000 + hundredths * 10;
        return m;
    }
}

Moment start;

} // namespace

void clock_start() {
    start = now();
}

int32_t clock_ms() {
    Moment m = now();
    return (m.day - start.day) * 86400000 + (m.ms - start.ms);
}

void clock_idle() {}
