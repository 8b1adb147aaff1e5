// SPDX-License-Identifier: MIT
// speaker.wav: what the modelled PC speaker sounded, as 16-bit mono PCM.
//
// Every call is async-signal-safe (open, write and pwrite on one descriptor, no
// allocation), so the speaker model may finish the file from a signal handler.
// The header's sizes are brought up to date after each append, so the file is
// a complete wave file whenever the program ends. A write that fails (a full
// disk, a device in the file's place) is reported on standard error, the
// file is cut back to the last complete state (or removed when there is none
// or it cannot be cut) and nothing more is recorded: the file never disagrees
// with its header, unless even the removal fails, which the line then says.
#ifndef FWKIT_PLATFORM_HOST_SPEAKER_WAV_H
#define FWKIT_PLATFORM_HOST_SPEAKER_WAV_H

#include <stdint.h>

constexpr uint32_t kSpeakerWavRate = 44100; // samples per second

// Creates (or empties) the file and writes its header. False, after one line
// on standard error that names the file and the reason, if it cannot.
bool speaker_wav_open(const char* path);

// Appends `samples` samples of the timer's square wave for a count of
// `divisor` (0 counts as 65536, as the timer takes it), starting in phase.
void speaker_wav_tone(uint32_t divisor, uint32_t samples);

// Appends `samples` samples of silence.
void speaker_wav_silence(uint32_t samples);

#endif
