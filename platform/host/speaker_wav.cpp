#include "platform/host/speaker_wav.h"
#include "platform/interval_timer.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int16_t kAmplitude = 8192;
constexpr uint32_t kHeaderBytes = 44;

int wav_fd = -1;
uint32_t data_bytes = 0;

void put16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

// The RIFF header of a PCM file holding data_bytes bytes of samples.
void write_header() {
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
    if (pwrite(wav_fd, h, sizeof h, 0) != static_cast<ssize_t>(sizeof h))
        return; // a short write leaves a file that a reader rejects; nothing better to do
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
        if (write(wav_fd, chunk, 2 * n) != static_cast<ssize_t>(2 * n))
            return;
        data_bytes += 2 * n;
    }
    write_header();
}

} // namespace

bool speaker_wav_open(const char* path) {
    if (wav_fd >= 0)
        close(wav_fd);
    wav_fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    data_bytes = 0;
    if (wav_fd < 0)
        return false;
    write_header();
    // pwrite leaves the file offset alone: the samples follow the header.
    return lseek(wav_fd, kHeaderBytes, SEEK_SET) == static_cast<off_t>(kHeaderBytes);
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
