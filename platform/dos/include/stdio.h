// SPDX-License-Identifier: MIT
// The DOS build's own C library: <stdio.h>.
//
// Streams opened without "b" (and the three standard streams) are text
// streams, as DOS C libraries have them: on input CR LF arrives as one '\n'
// and Ctrl-Z (1Ah) is the end of the stream; on output '\n' is written as
// CR LF, a lone '\r' stays a lone CR. "rb" and "wb" streams pass bytes
// unchanged.
#ifndef FWKIT_DOS_STDIO_H
#define FWKIT_DOS_STDIO_H

#include <stdarg.h>
#include <stddef.h>

#define EOF (-1)
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#define BUFSIZ 512
#define FILENAME_MAX 80
#define FOPEN_MAX 8

typedef struct DosFile FILE;

#ifdef __cplusplus
extern "C" {
#endif

extern FILE* const stdin;
extern FILE* const stdout;
extern FILE* const stderr;

FILE* fopen(const char* name, const char* mode);
int fclose(FILE* f);
size_t fread(void* buf, size_t size, size_t count, FILE* f);
size_t fwrite(const void* buf, size_t size, size_t count, FILE* f);
int fseek(FILE* f, long offset, int whence);
long ftell(FILE* f);
void rewind(FILE* f);
int feof(FILE* f);
int ferror(FILE* f);
void clearerr(FILE* f);
int fflush(FILE* f);

int fgetc(FILE* f);
int getc(FILE* f);
int getchar(void);
int ungetc(int c, FILE* f);
char* fgets(char* s, int n, FILE* f);
int fputc(int c, FILE* f);
int putc(int c, FILE* f);
int putchar(int c);
int fputs(const char* s, FILE* f);
int puts(const char* s);

int printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int fprintf(FILE* f, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
int sprintf(char* s, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
int snprintf(char* s, size_t n, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
int vprintf(const char* fmt, va_list ap);
int vfprintf(FILE* f, const char* fmt, va_list ap);
int vsprintf(char* s, const char* fmt, va_list ap);
int vsnprintf(char* s, size_t n, const char* fmt, va_list ap);

void perror(const char* s);
int remove(const char* name);
int rename(const char* from, const char* to);

#ifdef __cplusplus
}
#endif

#endif
