#include "fuzz/imgbuild/imgbuild_run.h"

#include "fuzz/imgbuild/image_buffer_model.h"
#include "fuzz/support/exit_trap.h"
#include "imgbuild/parser.h"
#include "imgbuild/run_state.h"
#include "imgbuild/scanner.h"

namespace {

// The run state's values at program start, taken before the first run.
struct StartState {
    decltype(BufferOrigin) origin = BufferOrigin;
    decltype(BufferSize) size = BufferSize;
    decltype(lineno) line = lineno;
};

void restore_start_state(bool verbose_run) {
    static const StartState start;
    BufferOrigin = start.origin;
    BufferSize = start.size;
    BufferExists = 0;
    lineno = start.line;
    verbose = verbose_run ? 1 : 0;
    yyrestart();
}

} // namespace

ImgbuildRun run_imgbuild(const std::string& script, const ModelFiles& files, size_t write_budget,
                         bool verbose_run) {
    restore_start_state(verbose_run);
    image_buffer_model_reset();
    file_model_reset(files, write_budget);
    text_input_model_reset(script);
    int parsed = 0;
    const TrappedRun run = run_trapped([&] { parsed = yyparse(); });
    ImgbuildRun result;
    result.exit_code = run.exited ? run.code : parsed;
    result.files = file_model_contents();
    return result;
}
