// SPDX-License-Identifier: MIT
// System control port B (61h): the speaker's switches beside status bits.
#ifndef FWKIT_PLATFORM_SYSTEM_CONTROL_PORT_H
#define FWKIT_PLATFORM_SYSTEM_CONTROL_PORT_H

#include <stdint.h>

constexpr uint16_t kSystemControlPortB = 0x61;

constexpr uint8_t kPortBTimer2Gate = 0x01;    // lets channel 2 count
constexpr uint8_t kPortBSpeakerData = 0x02;   // connects channel 2's output to the speaker
constexpr uint8_t kPortBRefreshToggle = 0x10; // read only
constexpr uint8_t kPortBTimer2Output = 0x20;  // read only
constexpr uint8_t kPortBSpeakerOn = kPortBTimer2Gate | kPortBSpeakerData;

#endif
