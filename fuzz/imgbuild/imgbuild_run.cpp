// SPDX-License-Identifier: MIT
#include "fuzz/imgbuild/imgbuild_run.h"

#include "fuzz/imgbuild/image_buffer_model.h"
#include "fuzz/support/exit_trap.h"
#include "imgbuild/parser.h"
#include "imgbuild/run_state.h"
#include "imgbuild/scanner.h"

namespace {

// A fresh run state, as main() starts with, and the scanner at the start of
// its input.
RunState fresh_run(bool verbose_run) {
    RunState run;
    run.verbose = verbose_run;
    restart_scanner();
    return run;
}

} // namespace

ImgbuildRun run_imgbuild(const std::string& script, const ModelFiles& files, size_t write_budget,
                         bool verbose_run) {
    RunState state = fresh_run(verbose_run);
    image_buffer_model_reset();
    file_model_reset(files, write_budget);
    text_input_model_reset(script);
    int parsed = 0;
    const TrappedRun run = run_trapped([&] { parsed = parse_script(state); });
    ImgbuildRun result;
    result.exit_code = run.exited ? run.code : parsed;
    result.files = file_model_contents();
    return result;
}
