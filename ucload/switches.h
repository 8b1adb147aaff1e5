// SPDX-License-Identifier: MIT
// The loader's command line.
#ifndef FWKIT_UCLOAD_SWITCHES_H
#define FWKIT_UCLOAD_SWITCHES_H

#include <stdint.h>

enum class UpdateMode : uint16_t {
    load_update = 0, // write the file's update into the BIOS (the default)
    show_level = 1,  // only show the revision in the file (-V)
};

// What the command line asks for.
struct LoaderOptions {
    UpdateMode mode;
    // The update file, "ZOK.BIN" unless -F: names another (at most 255
    // characters).
    char file_name[256];
};

enum class SwitchesResult : uint8_t {
    run,        // every argument was valid
    show_usage, // -H or -?, or an invalid argument (reported already)
};

// Reads the switches -H, -?, -F:name and -V (also with '/', either case)
// into *options. Stops at -H or -?; reports each invalid argument.
SwitchesResult parse_switches(int argc, char** argv, LoaderOptions* options);

#endif
