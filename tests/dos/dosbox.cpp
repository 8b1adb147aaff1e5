// SPDX-License-Identifier: MIT
#include "tests/dos/dosbox.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace dosbox {

namespace {

// Runs DOS programs by preparing a temporary directory that DOSBox mounts as drive C:, with the
// executables in BIN and one directory S0, S1 and so on per step. Batch lines collect in steps_
// until run() writes them all to RUN.BAT and starts the emulator; programs leave their results in
// files, which the readers fetch afterwards. The order is therefore add_step, then files and lines
// for that step, then run(), then result().
std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Compares names without regard to case, since DOS does not distinguish it but the host may. Only
// the directory's own entries are searched, so the name must be a bare one. A missing directory
// sets ec and ends in the empty string, not in an exception.
std::string find_ci(const std::string& dir, const std::string& name) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (upper(e.path().filename().string()) == upper(name))
            return e.path().string();
    return "";
}

std::string join_args(const std::vector<std::string>& args) {
    std::string s;
    for (const std::string& a : args)
        s += " " + a;
    return s;
}

} // namespace

std::string bin_dir() {
    return FWKIT_DOS_BIN_DIR;
}

// Tries .COM before .EXE, the order DOS itself uses, and throws when neither exists, so a missing
// build shows up before any session starts.
std::string executable(const std::string& program) {
    for (const char* ext : {".COM", ".EXE"}) {
        std::string name = upper(program) + ext;
        if (fs::exists(bin_dir() + "/" + name))
            return name;
    }
    throw std::runtime_error("no DOS executable for " + program + " in " + bin_dir());
}

// Rewrites a batch file so that its output ends up in a log. With input IN.TXT and log LOG.TXT,
// "FILEVER A.BIN" becomes "FILEVER A.BIN < IN.TXT >> LOG.TXT"; a line that echoes gets only the
// log part. A program is recognised by the exact, upper-case first word.
std::string logged_batch(const std::string& bat, const std::string& log, const std::string& input) {
    const char* programs[] = {"ROMPROBE", "CPUSTEP", "FLASHINV", "FILEVER",
                              "LVLSHOW",  "UCLOAD",  "TONEA",    "TONEB"};
    std::istringstream in(bat);
    std::string line, out;
    while (std::getline(in, line)) {
        // A carriage return left by getline would spoil the match of a lone program name and end
        // up before the redirection; the line end is added again below.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string first = line.substr(0, line.find(' '));
        bool prints = line.find("echo") != std::string::npos && line != "@echo off" &&
                      line.rfind("rem", 0) != 0;
        bool program = false;
        for (const char* p : programs)
            program = program || first == p;
        out += line + (program ? " < " + input : "") + (prints || program ? " >> " + log : "") +
               "\r\n";
    }
    return out;
}

Session::Session(Options options)
    : options_(std::move(options)), temp_(std::make_shared<blackbox::TempDir>()) {
    fs::create_directory(temp_->path + "/BIN");
    for (const auto& e : fs::directory_iterator(bin_dir())) {
        std::string n = e.path().filename().string();
        // The size check keeps the unsigned subtraction from wrapping on short names.
        if (std::string ext = n.size() > 4 ? n.substr(n.size() - 4) : "";
            ext == ".COM" || ext == ".EXE")
            fs::copy_file(e.path(), temp_->path + "/BIN/" + n);
    }
}

int Session::add_step() {
    steps_.emplace_back();
    int n = static_cast<int>(steps_.size()) - 1;
    fs::create_directory(dir(n));
    return n;
}

std::string Session::dir(int step) const {
    return temp_->path + "/S" + std::to_string(step);
}

void Session::put(int step, const std::string& name, const std::string& bytes) {
    fs::create_directories(fs::path(dir(step) + "/" + name).parent_path()); // "SUB/X.BIN"
    blackbox::write_file(dir(step) + "/" + name, bytes);
}

void Session::line(int step, const std::string& text) {
    steps_.at(step).push_back(text);
}

// Starts the program through DORUN.COM, which is given the names of the two files that result()
// later reads for error output and exit code.
void Session::run_program(int step, const std::string& exe, const std::vector<std::string>& args) {
    if (find_ci(dir(step), "IN.TXT").empty())
        put(step, "IN.TXT", "");
    line(step, "C:\\BIN\\DORUN.COM ERR.TXT RC.TXT C:\\BIN\\" + exe + join_args(args) +
                   " < IN.TXT > OUT.TXT");
}

// Starts the program straight from the command interpreter, so that its changes to the parent
// environment are visible to the lines after it. No ERR.TXT is requested this way, and result()
// knows only OUT.TXT and RC.TXT; other names need file().
void Session::run_direct(int step, const std::string& exe, const std::vector<std::string>& args,
                         const std::string& out_name, const std::string& rc_name) {
    if (find_ci(dir(step), "IN.TXT").empty())
        put(step, "IN.TXT", "");
    line(step, "C:\\BIN\\" + exe + join_args(args) + " < IN.TXT > " + out_name);
    // Has to follow at once, before another program replaces the last exit code.
    line(step, "C:\\BIN\\LASTRC.COM > " + rc_name);
}

bool Session::run() {
    std::string bat = "@echo off\r\n";
    for (size_t i = 0; i < steps_.size(); ++i) {
        bat += "cd \\S" + std::to_string(i) + "\r\n";
        for (const std::string& l : steps_[i])
            bat += l + "\r\n";
        // Written after the step's last line. If a program hangs, its step and all later ones lack
        // the marker.
        bat += "echo done > DONE.TXT\r\n";
    }
    bat += "cd \\\r\n";
    blackbox::write_file(temp_->path + "/RUN.BAT", bat);

    bool audio = !options_.audio_capture.empty();
    std::string mount_a;
    if (!options_.floppy.empty()) {
        // The session works on a copy, so writes to A: leave the caller's image unchanged.
        fs::copy_file(options_.floppy, temp_->path + "/FLOPPY.IMG");
        mount_a = "imgmount a \"" + temp_->path + "/FLOPPY.IMG\" -t floppy\n";
    }
    // Sound is switched on only for a capture. In the autoexec part, "call" lets control return
    // from RUN.BAT to "exit", which closes the emulator.
    std::string conf = "[sdl]\nfullscreen=false\n"
                       "[dosbox]\nmemsize=16\n"
                       "[cpu]\ncore=normal\ncputype=" +
                       options_.cputype +
                       "\ncycles=max\n"
                       "[mixer]\nnosound=" +
                       (audio ? "false" : "true") +
                       "\nrate=22050\nblocksize=1024\n"
                       "[speaker]\npcspeaker=" +
                       (audio ? "true" : "false") +
                       "\npcrate=22050\n"
                       "[sblaster]\nsbtype=none\n[gus]\ngus=false\n"
                       "[autoexec]\nmount c \"" +
                       temp_->path + "\"\n" + mount_a + "c:\ncall RUN.BAT\nexit\n";
    blackbox::write_file(temp_->path + "/dosbox.conf", conf);

    // The dummy video driver needs no display, and the private HOME keeps the user's own DOSBox
    // settings out.
    std::string env = "SDL_VIDEODRIVER=dummy HOME=\"" + temp_->path + "\" ";
    if (audio)
        env += "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=\"" + options_.audio_capture +
               "\" SDL_DISKAUDIODELAY=46 ";
    else
        env += "SDL_AUDIODRIVER=dummy ";
    std::string cmd = env + "timeout -k 2 " + std::to_string(options_.timeout_seconds) +
                      " dosbox -conf \"" + temp_->path +
                      "/dosbox.conf\" -noconsole < /dev/null > \"" + temp_->path +
                      "/dosbox.log\" 2>&1";
    int status = std::system(cmd.c_str());
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // timeout answers 124 when the limit passed, and 137 (128 + 9) when the KILL sent 2 seconds
    // later was needed. Other codes count as a finished run, so expect_on_dos also checks each
    // step's marker.
    timed_out_ = code == 124 || code == 137 || code == -1;
    // FWKIT_DOS_KEEP=1 keeps a copy of every session's directory for a look.
    if (const char* keep = std::getenv("FWKIT_DOS_KEEP"); keep && *keep == '1') {
        std::string copy = temp_->path + "-kept";
        fs::copy(temp_->path, copy, fs::copy_options::recursive);
        std::fprintf(stderr, "DOSBox session kept in %s\n", copy.c_str());
    }
    return !timed_out_;
}

// A missing file and an empty one both give the empty string; has_file tells them apart.
std::string Session::file(int step, const std::string& name) const {
    std::string p = find_ci(dir(step), name);
    return p.empty() ? "" : blackbox::read_file(p);
}

bool Session::has_file(int step, const std::string& name) const {
    return !find_ci(dir(step), name).empty();
}

StepResult Session::result(int step) const {
    StepResult r;
    r.finished = has_file(step, "DONE.TXT");
    r.out = file(step, "OUT.TXT");
    r.err = file(step, "ERR.TXT");
    std::string rc = file(step, "RC.TXT");
    // atoi stops at the line end, so "255\r\n" gives 255. Without a leading digit exit_code keeps
    // its initial value.
    if (!rc.empty() && std::isdigit(static_cast<unsigned char>(rc[0])))
        r.exit_code = std::atoi(rc.c_str());
    return r;
}

} // namespace dosbox
