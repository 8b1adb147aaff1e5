// The loader's command line.
#ifndef FWKIT_UCLOAD_SWITCHES_H
#define FWKIT_UCLOAD_SWITCHES_H

#include <stdint.h>

enum : uint16_t {
    kLoadUpdate = 0, // write the file's update into the BIOS (the default)
    kShowLevel = 1,  // only show the revision in the file (-V)
};

// The update file, "ZOK.BIN" unless -F: names another (at most 255 characters).
extern char update_file_name[256];
extern uint16_t update_type;

// Reads the switches -H, -?, -F:name and -V (also with '/', either case).
// Returns only when every argument was valid; otherwise reports each invalid
// one and shows the usage.
void parse_switches(int argc, char** argv);

// Prints the banner and the usage text and ends the program (exit code 255).
void show_usage();

#endif
