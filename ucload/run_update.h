// Dispatch on the loader's mode.
#ifndef FWKIT_UCLOAD_RUN_UPDATE_H
#define FWKIT_UCLOAD_RUN_UPDATE_H

#include <stdint.h>

// Loads the update (kLoadUpdate) or prints "Patch Level XX" (kShowLevel) from
// `file_name`. The result is a status value for report_status; FFFFh for an
// unknown mode, which is reported here.
uint16_t run_update_type(uint16_t type, const char* file_name);

#endif
