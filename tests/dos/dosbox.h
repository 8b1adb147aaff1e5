// SPDX-License-Identifier: MIT
// Headless DOSBox sessions for the tests of the DOS build.
//
// A session is one DOSBox run over a fresh directory mounted as C:, with the
// DOS executables in C:\BIN. Each step gets its own directory C:\Sn and a few
// lines of the batch file RUN.BAT (CR LF line ends), which the session's
// [autoexec] calls; several steps share one session to save start-up time.
// Standard input is always redirected (a program reading an unredirected
// console would wait for ever), and the whole session runs under timeout, so
// a hang is a failure. FWKIT_DOS_KEEP=1 keeps a copy of each session's
// directory (its RUN.BAT, dosbox.conf, dosbox.log and the steps' files).
#ifndef FWKIT_TESTS_DOS_DOSBOX_H
#define FWKIT_TESTS_DOS_DOSBOX_H

#include <memory>
#include <string>
#include <vector>

#include "tests/blackbox/runner.h"

namespace dosbox {

struct Options {
    std::string cputype = "auto"; // DOSBox [cpu] cputype
    std::string audio_capture;    // host file for SDL's disk audio driver ("" none)
    std::string floppy;           // a disk image to mount as A: (a copy of it; "" none)
    int timeout_seconds = 60;
};

struct StepResult {
    bool finished = false; // the step's last line ran
    int exit_code = -1;    // from RC.TXT, -1 when absent
    std::string out, err;  // OUT.TXT, ERR.TXT
};

class Session {
  public:
    explicit Session(Options options = {});

    // A new step; returns its number. Its directory is created at once.
    int add_step();
    // The step's directory on the host and its DOS name ("C:\S3").
    std::string dir(int step) const;
    // Puts a file into the step's directory before the run.
    void put(int step, const std::string& name, const std::string& bytes);
    // Appends a batch line to the step (run with the step's directory current).
    void line(int step, const std::string& text);
    // The line that runs a program through DORUN: stdin from IN.TXT (created
    // empty unless put), stdout to OUT.TXT, stderr to ERR.TXT, the exit code
    // to RC.TXT.
    void run_program(int step, const std::string& exe, const std::vector<std::string>& args);
    // The line that runs a program as a direct child of the shell (needed for
    // the environment channel, and for a resident program to stay); the exit
    // code is fetched by LASTRC into rc_name.
    void run_direct(int step, const std::string& exe, const std::vector<std::string>& args,
                    const std::string& out_name = "OUT.TXT", const std::string& rc_name = "RC.TXT");

    // Runs DOSBox; false when it had to be killed (a hang).
    bool run();
    bool timed_out() const { return timed_out_; }

    StepResult result(int step) const;
    // A file of the step's directory after the run, found without regard to
    // case (DOS upper-cases the names it creates); "" when absent.
    std::string file(int step, const std::string& name) const;
    bool has_file(int step, const std::string& name) const;

    std::string root() const { return temp_->path; }

  private:
    Options options_;
    std::shared_ptr<blackbox::TempDir> temp_;
    std::vector<std::vector<std::string>> steps_;
    bool timed_out_ = false;
};

// A copy of a batch file (LF or CR LF lines) fit to run in a session, whose
// batch output DOS cannot redirect: every line that prints (an echo or one
// of the kit's programs) appends to `log`, every program reads `input` (never
// the console); the batch logic is unchanged. Appending is also safe under a
// quirk of DOSBox's shell: `IF ERRORLEVEL n ECHO X > F` opens F even when the
// condition is false (creating or emptying it), so a plain `>` could lose
// what was logged; `>>` leaves the log as it was.
std::string logged_batch(const std::string& bat, const std::string& log, const std::string& input);

// The name of a program's DOS executable ("FILEVER.COM"), as built.
std::string executable(const std::string& program);
// The directory of the DOS executables.
std::string bin_dir();

} // namespace dosbox

#endif
