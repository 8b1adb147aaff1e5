// A model of the BIOS update service, the diagnostic port and the processor
// for the loader's logic: slots in memory, every call and port write recorded,
// failures injected by sub-function and slot.
#ifndef FWKIT_UCLOAD_TESTS_SERVICE_MODEL_H
#define FWKIT_UCLOAD_TESTS_SERVICE_MODEL_H

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

struct ServiceModel {
    std::vector<std::string> slots; // 2048 bytes each
    uint32_t cpu = 0x0652;          // EAX of CPUID leaf 1
    uint8_t al = 0x42;              // what the service leaves in AL
    // A call of sub-function fail_function (on fail_slot for reads and
    // writes) fails with fail_code.
    int fail_function = -1;
    int fail_slot = -1;
    uint8_t fail_code = 0;

    std::vector<std::pair<uint8_t, uint16_t>> calls;       // sub-function, SI
    std::vector<uint8_t> port80;                           // values written to port 80h
    std::vector<std::pair<uint16_t, std::string>> written; // slot, record
    std::vector<uint16_t> reads() const;                   // slots read, in order
};

// The model the test's calls go to; reset by each test.
extern ServiceModel service;

#endif
