// SPDX-License-Identifier: MIT
// <stdio.h> streams of the DOS C library over DOS file handles.
//
// Text streams translate as DOS C libraries do: on input CR LF becomes '\n'
// (DOS hands redirected bytes over unchanged) and Ctrl-Z ends the stream; on
// output '\n' becomes CR LF and a lone '\r' stays as it is. Binary streams
// ("b" in the mode) move bytes unchanged. stdout is buffered until exit, a
// full buffer or a write to stderr; stderr is flushed at the end of each call.
#include <stdio.h>
#include <string.h>

#include "platform/dos/dos.h"
#include "platform/dos/libc/format.h"
#include "platform/dos/libc/internal.h"

// Implements the streams as slots of a fixed table, each owning one buffer for its lifetime.
// Output funnels through put, put_raw and flush_out, and input through get and get_raw, except
// that large binary reads go straight from DOS into the caller's memory. The printf family runs
// format_to with a sink that leads either to put or to a bounded string. Since buffering makes
// DOS's file position differ from the caller's, fseek and ftell correct for the bytes held. exit
// reaches flush_all through a hook that put_raw sets.
enum : uint8_t {
    kOpen = 1,
    kRead = 2,
    kWrite = 4,
    kText = 8,
    kEof = 16,
    kError = 32,
    // Carried by stderr alone; fopen does not set it, so opened files keep their output until a
    // full buffer, fflush, fseek, fclose or exit.
    kUnbuffered = 64,
};

const int kBufSize = 256;
const uint8_t kCtrlZ = 0x1A;

struct DosFile {
    uint16_t handle;
    uint8_t flags;
    // Kept outside buf, so a byte can be pushed back even when pos is 0. The signed 16-bit type
    // keeps -1 apart from the byte 0xFF.
    int16_t pushed;    // ungetc byte, or -1
    // pos == len means that nothing is left and the next get_raw must ask DOS.
    uint16_t pos, len; // read buffer: next byte, bytes held
    uint16_t out;      // write buffer: bytes held
    uint8_t* buf;      // kBufSize bytes, for reading or for writing
};

namespace {

uint8_t buffers[FOPEN_MAX][kBufSize]; // .bss: not part of the executable file

// The first three slots are the standard streams on DOS handles 0, 1 and 2. end_call relies on
// stdout being slot 1.
DosFile files[FOPEN_MAX] = {
    {0, kOpen | kRead | kText, -1, 0, 0, 0, buffers[0]},
    {1, kOpen | kWrite | kText, -1, 0, 0, 0, buffers[1]},
    {2, kOpen | kWrite | kText | kUnbuffered, -1, 0, 0, 0, buffers[2]},
    {0, 0, -1, 0, 0, 0, buffers[3]},
    {0, 0, -1, 0, 0, 0, buffers[4]},
    {0, 0, -1, 0, 0, 0, buffers[5]},
    {0, 0, -1, 0, 0, 0, buffers[6]},
    {0, 0, -1, 0, 0, 0, buffers[7]},
};

bool flush_out(FILE* f) {
    uint16_t done = 0, at = 0, err;
    while (at < f->out) {
        // DOS can report success for a partial write, so the loop continues from what was taken.
        // Zero bytes taken counts as failure, as on a full disk; without that test the loop would
        // not end.
        if (!dos_write(f->handle, f->buf + at, f->out - at, &done, &err) || done == 0) {
            f->flags |= kError;
            // Discards the unwritten bytes, so put_raw has room again after a failure and its
            // index stays inside the buffer.
            f->out = 0;
            return false;
        }
        at += done;
    }
    f->out = 0;
    return true;
}

void flush_all() {
    for (FILE& f : files)
        if ((f.flags & kOpen) && f.out)
            flush_out(&f);
}

void put_raw(FILE* f, uint8_t c) {
    // Set before anything is buffered, so that exit finds the hook whenever a stream holds output.
    __dos_stdio_flush = flush_all;
    if (f->out == kBufSize)
        flush_out(f);
    f->buf[f->out++] = c;
}

// Ends one library call on f: stderr goes out at once, after stdout so that
// the two keep their order on a shared console.
void end_call(FILE* f) {
    if (f->flags & kUnbuffered) {
        if (files[1].out)
            flush_out(&files[1]);
        flush_out(f);
    }
}

int put(FILE* f, int c) {
    if (!(f->flags & kWrite)) {
        f->flags |= kError;
        return EOF;
    }
    if ((f->flags & kText) && c == '\n')
        put_raw(f, '\r');
    put_raw(f, static_cast<uint8_t>(c));
    // The error flag stays set until clearerr or rewind, so after one failed write further calls
    // also return EOF.
    return f->flags & kError ? EOF : static_cast<uint8_t>(c);
}

// The next byte of the file, through the buffer; -1 at the end.
int get_raw(FILE* f) {
    if (f->pos == f->len) {
        uint16_t err;
        f->pos = f->len = 0;
        if (!dos_read(f->handle, f->buf, kBufSize, &f->len, &err)) {
            f->flags |= kError;
            return EOF;
        }
        if (f->len == 0)
            return EOF;
    }
    return f->buf[f->pos++];
}

int peek_raw(FILE* f) {
    int c = get_raw(f);
    // get_raw has just advanced pos, so stepping back is valid even if it refilled the buffer.
    if (c != EOF)
        --f->pos;
    return c;
}

int get(FILE* f) {
    if (!(f->flags & kRead) || (f->flags & kEof))
        return EOF;
    // A pushed-back byte is returned as it is, without newline or Ctrl-Z handling.
    if (f->pushed >= 0) {
        int c = f->pushed;
        f->pushed = -1;
        return c;
    }
    int c = get_raw(f);
    // The CR is already in c, so it survives a refill caused by the peek. CR LF split across two
    // buffers still becomes one '\n', and a CR before any other byte is returned itself.
    if ((f->flags & kText) && c == '\r' && peek_raw(f) == '\n')
        c = get_raw(f);
    if (c == EOF || ((f->flags & kText) && c == kCtrlZ)) {
        f->flags |= kEof;
        return EOF;
    }
    return c;
}

struct FileSink {
    // Must stay the first member: the callback gets a FormatSink pointer and casts it back to the
    // whole sink. The same holds for BufferSink.
    FormatSink base;
    FILE* f;
};

void file_put(FormatSink* s, char c) {
    put(reinterpret_cast<FileSink*>(s)->f, c);
}

struct BufferSink {
    FormatSink base;
    char* p;
    size_t room; // bytes that may still be stored, the final NUL included
};

void buffer_put(FormatSink* s, char c) {
    BufferSink* b = reinterpret_cast<BufferSink*>(s);
    // Drops bytes once only the NUL's place is left. With n = 4, "hello" stores "hel", while
    // format_to still counts 5. With n = 0 nothing is stored.
    if (b->room > 1) {
        *b->p++ = c;
        --b->room;
    }
}

} // namespace

FILE* const stdin = &files[0];
FILE* const stdout = &files[1];
FILE* const stderr = &files[2];

FILE* fopen(const char* name, const char* mode) {
    FILE* f = nullptr;
    // The slot is only found here; it becomes taken when its flags are set at the end, so the
    // failing returns leave it free.
    for (FILE& slot : files)
        if (!(slot.flags & kOpen)) {
            f = &slot;
            break;
        }
    if (!f) {
        __dos_errno = 24; // EMFILE
        return nullptr;
    }
    bool plus = strchr(mode, '+') != nullptr;
    bool binary = strchr(mode, 'b') != nullptr;
    uint16_t handle = 0, err = 0;
    bool ok;
    uint8_t flags = kOpen | (binary ? 0 : kText);
    if (mode[0] == 'r') {
        ok = dos_open(name, plus ? 2 : 0, &handle, &err);
        flags |= kRead | (plus ? kWrite : 0);
    } else if (mode[0] == 'w') {
        ok = dos_create(name, &handle, &err);
        flags |= kWrite | (plus ? kRead : 0);
    } else if (mode[0] == 'a') {
        ok = dos_open(name, plus ? 2 : 1, &handle, &err);
        // Appending to a file that does not exist creates it; any other error is reported.
        if (!ok && err == 2)
            ok = dos_create(name, &handle, &err);
        uint32_t pos;
        if (ok)
            dos_seek(handle, 0, SEEK_END, &pos, &err);
        flags |= kWrite | (plus ? kRead : 0);
    } else {
        __dos_errno = 22; // EINVAL
        return nullptr;
    }
    if (!ok) {
        __dos_set_errno(err);
        return nullptr;
    }
    f->handle = handle;
    f->flags = flags;
    f->pushed = -1;
    f->pos = f->len = f->out = 0;
    return f;
}

int fclose(FILE* f) {
    if (!(f->flags & kOpen))
        return EOF;
    bool ok = !f->out || flush_out(f);
    // dos_close stands first so that the handle is released even when the flush failed.
    ok = dos_close(f->handle) && ok;
    f->flags = 0;
    return ok ? 0 : EOF;
}

int fflush(FILE* f) {
    if (!f) {
        flush_all();
        return 0;
    }
    return f->out && !flush_out(f) ? EOF : 0;
}

int fgetc(FILE* f) {
    return get(f);
}
int getc(FILE* f) {
    return get(f);
}
int getchar() {
    return get(stdin);
}

int ungetc(int c, FILE* f) {
    if (c == EOF || f->pushed >= 0)
        return EOF;
    f->pushed = static_cast<uint8_t>(c);
    // get refuses to read while kEof is set, so the flag must go for the pushed byte to be
    // delivered.
    f->flags &= ~kEof;
    return f->pushed;
}

char* fgets(char* s, int n, FILE* f) {
    if (n <= 0)
        return nullptr;
    int i = 0;
    // Leaves one place for the NUL. The '\n' is kept, and a last line without one is still
    // returned.
    while (i < n - 1) {
        int c = get(f);
        if (c == EOF)
            break;
        s[i++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (i == 0)
        return nullptr;
    s[i] = 0;
    return s;
}

size_t fread(void* buf, size_t size, size_t count, FILE* f) {
    size_t total = size * count;
    // Also keeps a size of 0 away from the division at the end.
    if (total == 0)
        return 0;
    unsigned char* p = static_cast<unsigned char*>(buf);
    size_t got = 0;
    if (!(f->flags & kText)) {
        // Bytes already buffered first, then large pieces straight from DOS.
        if (f->pushed >= 0 && got < total) {
            p[got++] = static_cast<unsigned char>(f->pushed);
            f->pushed = -1;
        }
        while (got < total && f->pos < f->len)
            p[got++] = f->buf[f->pos++];
        while (got < total && !(f->flags & (kEof | kError))) {
            // A remainder under 256 bytes goes through the buffer, so many small reads share one
            // DOS call. Larger ones skip it, which keeps the order because the buffer was emptied
            // above.
            if (total - got < static_cast<size_t>(kBufSize)) {
                int c = get(f);
                if (c == EOF)
                    break;
                p[got++] = static_cast<unsigned char>(c);
                continue;
            }
            // DOS takes a 16-bit count, so bigger requests are split.
            size_t want = total - got > 0xFE00 ? 0xFE00 : total - got;
            uint16_t done, err;
            if (!dos_read(f->handle, p + got, static_cast<uint16_t>(want), &done, &err)) {
                f->flags |= kError;
                break;
            }
            if (done == 0) {
                f->flags |= kEof;
                break;
            }
            got += done;
        }
    } else {
        while (got < total) {
            int c = get(f);
            if (c == EOF)
                break;
            p[got++] = static_cast<unsigned char>(c);
        }
    }
    // Counts whole items only: 10 bytes of 4-byte items give 2.
    return got / size;
}

size_t fwrite(const void* buf, size_t size, size_t count, FILE* f) {
    size_t total = size * count;
    const unsigned char* p = static_cast<const unsigned char*>(buf);
    size_t i = 0;
    for (; i < total; ++i)
        if (put(f, p[i]) == EOF)
            break;
    end_call(f);
    return size ? i / size : 0;
}

int fseek(FILE* f, long offset, int whence) {
    // Pending output belongs at the old position and must be written before the move.
    if (f->out && !flush_out(f))
        return -1;
    // DOS stands after the whole buffer, not at the caller's place. With 256 bytes read and 10
    // consumed, moving by 5 becomes 5 - 246 = -241, which lands on 15.
    if (whence == SEEK_CUR)
        offset -= static_cast<long>(f->len - f->pos) + (f->pushed >= 0 ? 1 : 0);
    f->pos = f->len = 0;
    f->pushed = -1;
    uint32_t pos;
    uint16_t err;
    if (!dos_seek(f->handle, offset, static_cast<uint8_t>(whence), &pos, &err)) {
        __dos_set_errno(err);
        return -1;
    }
    f->flags &= ~kEof;
    return 0;
}

long ftell(FILE* f) {
    uint32_t pos;
    uint16_t err;
    if (!dos_seek(f->handle, 0, SEEK_CUR, &pos, &err)) {
        __dos_set_errno(err);
        return -1;
    }
    // Unread bytes are subtracted and unwritten ones added: DOS at 256 with 246 unread gives 10.
    return static_cast<long>(pos) - (f->len - f->pos) - (f->pushed >= 0 ? 1 : 0) + f->out;
}

void rewind(FILE* f) {
    fseek(f, 0, SEEK_SET);
    f->flags &= ~kError;
}

int feof(FILE* f) {
    // Set only once a read has run into the end, not on reaching the last byte.
    return (f->flags & kEof) != 0;
}
int ferror(FILE* f) {
    return (f->flags & kError) != 0;
}
void clearerr(FILE* f) {
    f->flags &= ~(kEof | kError);
}

int fputc(int c, FILE* f) {
    int r = put(f, c);
    end_call(f);
    return r;
}
int putc(int c, FILE* f) {
    return fputc(c, f);
}
int putchar(int c) {
    return fputc(c, stdout);
}

int fputs(const char* s, FILE* f) {
    int r = 0;
    for (; *s && r != EOF; ++s)
        r = put(f, static_cast<unsigned char>(*s));
    // Flushing once per string rather than per byte keeps stderr to few DOS calls.
    end_call(f);
    return r == EOF ? EOF : 0;
}

int puts(const char* s) {
    if (fputs(s, stdout) == EOF)
        return EOF;
    return fputc('\n', stdout);
}

int vfprintf(FILE* f, const char* fmt, va_list ap) {
    FileSink sink{{file_put}, f};
    int n = format_to(&sink.base, fmt, ap);
    end_call(f);
    // The sink's callback returns nothing, so a failed write shows only in the stream's flag.
    return f->flags & kError ? -1 : n;
}

int fprintf(FILE* f, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = vfprintf(f, fmt, ap);
    va_end(ap);
    return n;
}

int vprintf(const char* fmt, va_list ap) {
    return vfprintf(stdout, fmt, ap);
}

int printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = vfprintf(stdout, fmt, ap);
    va_end(ap);
    return n;
}

int vsnprintf(char* s, size_t n, const char* fmt, va_list ap) {
    BufferSink sink{{buffer_put}, s, n};
    int count = format_to(&sink.base, fmt, ap);
    // sink.p stands just after the last stored byte, so a cut-off result is terminated too. The
    // returned count is the full length, which lets callers detect the cut.
    if (n)
        *sink.p = 0;
    return count;
}

int vsprintf(char* s, const char* fmt, va_list ap) {
    return vsnprintf(s, 0xFFFF, fmt, ap);
}

int snprintf(char* s, size_t n, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = vsnprintf(s, n, fmt, ap);
    va_end(ap);
    return r;
}

int sprintf(char* s, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = vsnprintf(s, 0xFFFF, fmt, ap);
    va_end(ap);
    return r;
}

int remove(const char* name) {
    uint16_t err;
    if (dos_delete(name, &err))
        return 0;
    // Records the DOS error as an errno number, so that a following perror names the cause.
    __dos_set_errno(err);
    return -1;
}

int rename(const char* from, const char* to) {
    uint16_t err;
    if (dos_rename(from, to, &err))
        return 0;
    __dos_set_errno(err);
    return -1;
}
