// SPDX-License-Identifier: MIT
// A check of the C library that the programs are built against: prints
// formatted numbers and strings, its arguments and an environment variable,
// then copies standard input to standard output through fgets (text mode),
// and reads a file back through the binary and text modes. Built for the
// host and for DOS; the two outputs must be the same bytes apart from the
// line ends.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    printf("[%5d|%-5d|%05d|%x|%X|%04X|%lu|%ld|%lx]\n", 42, 42, -42, 0xbeefu, 0xbeefu, 0x1au,
           4000000000ul, -2000000000l, 0xdeadbeeful);
    printf("[%s|%8s|%-8s|%.2s|%c|%%|%u]\n", "abc", "abc", "abc", "abc", 'Z', 0u);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat" // '+' and ' ' on %u: no sign for unsigned values
    printf("[%+u|% u|%#.3o|%#o|%#.0o|%#5.3o|%+d|% d]\n", 7u, 7u, 8u, 8u, 0u, 9u, 7, 7);
#pragma GCC diagnostic pop
    char buf[16];
#pragma GCC diagnostic push
#ifndef __clang__                                    // a warning of GCC's only
#pragma GCC diagnostic ignored "-Wformat-truncation" // the cut is what is checked
#endif
    int n = snprintf(buf, sizeof buf, "%s-%d", "truncated-output", 12345);
#pragma GCC diagnostic pop
    printf("[%s|%d]\n", buf, n);
    unsigned long long big = 0xFEDCBA9876543210ull >> (argc > 100 ? 1 : 0);
    long long negative = -static_cast<long long>(big >> 2);
    printf("[%llu|%lld|%llx|%llu|%lld]\n", big / 10, negative / 7, big % 1000003, big >> 40,
           negative % 1000);
    for (int i = 1; i < argc; ++i)
        printf("arg %d: %s\n", i, argv[i]);
    const char* v = getenv("LIBCHECK");
    printf("env: %s\n", v ? v : "(none)");

    char line[64];
    while (fgets(line, sizeof line, stdin)) {
        size_t len = strlen(line);
        printf("line %u:", static_cast<unsigned>(len));
        for (size_t i = 0; i < len; ++i)
            printf(" %02x", static_cast<unsigned char>(line[i]));
        printf("\n");
    }
    printf("stdin eof %d\n", feof(stdin) ? 1 : 0);

    FILE* f = fopen("OUT.BIN", "wb");
    fputs("a\nb\r\n\x1a"
          "c",
          f);
    fclose(f);
    f = fopen("OUT.BIN", "rb");
    fseek(f, 0, SEEK_END);
    printf("binary size %ld\n", ftell(f));
    fclose(f);
    f = fopen("OUT.BIN", "r");
    int c, count = 0;
    while ((c = fgetc(f)) != EOF)
        ++count;
    printf("text bytes %d\n", count);
    fclose(f);
    printf("lone cr:\rend\n");
    if (!fopen("NOSUCH.FIL", "rb"))
        perror("NOSUCH.FIL");
    return argc;
}
