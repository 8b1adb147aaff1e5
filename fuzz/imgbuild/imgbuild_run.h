// SPDX-License-Identifier: MIT
// One imgbuild run inside a fuzz target: the script on the modelled
// standard input, the modelled files and image buffer, the run state as at
// program start, and exit() trapped. The same logic as the program's
// (parse_script), so the targets follow its statements wherever they change.
#ifndef FWKIT_FUZZ_IMGBUILD_IMGBUILD_RUN_H
#define FWKIT_FUZZ_IMGBUILD_IMGBUILD_RUN_H

#include <cstddef>
#include <string>

#include "fuzz/imgbuild/file_model.h"

struct ImgbuildRun {
    int exit_code = 0;
    ModelFiles files; // the files afterwards
};

ImgbuildRun run_imgbuild(const std::string& script, const ModelFiles& files, size_t write_budget,
                         bool verbose);

// The bytes text_input_read delivers next (text_input_model.cpp).
void text_input_model_reset(const std::string& bytes);

#endif
