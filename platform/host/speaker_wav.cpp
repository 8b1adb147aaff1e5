// SPDX-License-Identifier: MIT
#include "platform/host/speaker_wav.h"
#include "platform/host/host_file.h"
#include "platform/host/host_warning.h"
#include "platform/interval_timer.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int16_t kAmplitude = 8192;
constexpr uint32_t kHeaderBytes = 44;

int wav_fd = -1;
bool wav_regular = false; // a regular file, which can be cut back
uint32_t data_bytes = 0;  // sample bytes written
int64_t stated = -1;      // sample bytes that the header in the file states; -1 none yet
char wav_path[4096] = "";

// "PROG: PATH: cannot be written: REASON; WHAT IS LEFT" on standard error,
// with async-signal-safe calls only.
void report(int err, const char* left) {
    host_warning_from_signal_handler(wav_path, file_action_text(FileAction::open_for_writing), err,
                                     left);
}

// A write failed: the file is left as a whole wave file of the sound so far,
// or removed, or emptied, and nothing more is recorded. Where even that
// fails, the line says that the file is incomplete.
void give_up(int err) {
    const char* left = "the sound is not recorded";
    struct stat link;
    if (!wav_regular) {
        // A device or FIFO: nothing stays to disagree with a header.
    } else if (stated >= 0 && ftruncate(wav_fd, kHeaderBytes + stated) == 0) {
        left = "it holds the sound up to there";
    } else if (lstat(wav_path, &link) == 0 && S_ISREG(link.st_mode) && unlink(wav_path) == 0) {
        // (A link stays; the file it leads to is emptied below.)
        left = "it is removed";
    } else if (ftruncate(wav_fd, 0) == 0) {
        left = "it is left empty";
    } else {
        left = "it is incomplete: its header does not match its length";
    }
    close(wav_fd);
    wav_fd = -1;
    report(err, left);
}

void put16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

// The RIFF header of a PCM file holding data_bytes bytes of samples.
bool write_header() {
    unsigned char h[kHeaderBytes] = {'R', 'I', 'F', 'F', 0,   0,   0,   0, 'W', 'A', 'V',
                                     'E', 'f', 'm', 't', ' ', 0,   0,   0, 0,   0,   0,
                                     0,   0,   0,   0,   0,   0,   0,   0, 0,   0,   0,
                                     0,   0,   0,   'd', 'a', 't', 'a', 0, 0,   0,   0};
    put32(h + 4, kHeaderBytes - 8 + data_bytes);
    put32(h + 16, 16);                  // format chunk size
    put16(h + 20, 1);                   // PCM
    put16(h + 22, 1);                   // mono
    put32(h + 24, kSpeakerWavRate);     // sample rate
    put32(h + 28, kSpeakerWavRate * 2); // bytes per second
    put16(h + 32, 2);                   // bytes per sample frame
    put16(h + 34, 16);                  // bits per sample
    put32(h + 40, data_bytes);
    if (!write_all(wav_fd, h, sizeof h, 0)) {
        give_up(errno);
        return false;
    }
    stated = data_bytes;
    return true;
}

// Appends samples; sample i is given by level(i).
template <typename Level> void append(uint32_t samples, Level level) {
    if (wav_fd < 0)
        return;
    unsigned char chunk[4096];
    uint32_t done = 0;
    while (done < samples) {
        uint32_t n = 0;
        for (; n < sizeof chunk / 2 && done < samples; ++n, ++done)
            put16(chunk + 2 * n, static_cast<uint16_t>(level(done)));
        if (!write_all(wav_fd, chunk, 2 * n)) {
            give_up(errno);
            return;
        }
        data_bytes += 2 * n;
    }
    write_header();
}

} // namespace

bool speaker_wav_open(const char* path) {
    if (wav_fd >= 0)
        close(wav_fd);
    wav_fd = -1;
    data_bytes = 0;
    stated = -1;
    const size_t len = std::strlen(path);
    if (len >= sizeof wav_path) {
        std::memcpy(wav_path, path, sizeof wav_path - 1);
        wav_path[sizeof wav_path - 1] = '\0';
        report(ENAMETOOLONG, "the sound is not recorded");
        return false;
    }
    std::memcpy(wav_path, path, len + 1);
    // A FIFO without a reader is refused at once instead of holding the
    // program.
    struct stat st;
    wav_fd = open_for_writing(path, O_CREAT | O_TRUNC, &st);
    if (wav_fd < 0) {
        report(errno, "the sound is not recorded");
        return false;
    }
    wav_regular = S_ISREG(st.st_mode);
    if (!write_header())
        return false;
    // pwrite leaves the file offset alone: the samples follow the header.
    if (lseek(wav_fd, kHeaderBytes, SEEK_SET) == static_cast<off_t>(kHeaderBytes))
        return true;
    give_up(errno);
    return false;
}

void speaker_wav_tone(uint32_t divisor, uint32_t samples) {
    uint64_t counts = divisor ? divisor : 65536;
    append(samples, [counts](uint32_t i) {
        // Half periods of the square wave completed by sample i.
        uint64_t halves = uint64_t{i} * 2 * kPitClockHz / (counts * kSpeakerWavRate);
        return (halves & 1) ? -kAmplitude : kAmplitude;
    });
}

void speaker_wav_silence(uint32_t samples) {
    append(samples, [](uint32_t) { return int16_t{0}; });
}
