// SPDX-License-Identifier: MIT
#include "tests/blackbox/runner.h"

#include <fcntl.h>
#include <signal.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace blackbox {

// Runs a built program in a fresh temporary directory and collects what it leaves behind. run()
// lays out the input files, builds environment and arguments, forks, and in the child redirects
// the standard streams, applies the limit and drops root before execve; the parent polls until the
// end or the deadline and reads the output files back. The Result shares ownership of the TempDir,
// so file() and has_file() work as long as a copy of it lives. The other functions handle files,
// paths and environment blocks for the tests.
TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fwkit-bb-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable copy that ends in NUL.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    path = buf.data();
}

TempDir::~TempDir() {
    // With an error_code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// A file that cannot be opened reads as "", just like an empty one; has_file tells the two apart
// for a Result.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string read_file_whatever_its_mode(const std::string& path) {
    struct stat st;
    // Only an existing file that this user owns and cannot read gets its mode changed; in the
    // other cases a plain read is all that can be done. Mode 0200 becomes 0600 for the read.
    if (access(path.c_str(), R_OK) == 0 || stat(path.c_str(), &st) != 0 || st.st_uid != geteuid() ||
        chmod(path.c_str(), st.st_mode | S_IRUSR) != 0)
        return read_file(path);
    const std::string bytes = read_file(path);
    // st_mode also carries the file type, so only the permission bits are put back.
    chmod(path.c_str(), st.st_mode & 07777);
    return bytes;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
    // again: "a" to "aa" turns "aba" into "aabaa". `from` must not be empty, as an empty string is
    // found at every position and the loop would not end.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string no_pseudo_terminal_reason() {
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    int slave = -1;
    // The slave side can be opened only after grantpt and unlockpt.
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    // Saved before the close calls, which may change errno.
    const int err = errno;
    if (slave >= 0)
        close(slave);
    if (master >= 0)
        close(master);
    return slave >= 0 ? ""
                      : "no pseudo-terminal can be had here (" + std::string(strerror(err)) + ")";
}

std::string program_path(const std::string& name) {
    return std::string(FWKIT_BIN_DIR) + "/" + name;
}

std::string source_path(const std::string& relative) {
    return std::string(FWKIT_SOURCE_DIR) + "/" + relative;
}

// block({"A=1"}, 8) gives "A=1", two NULs and three fill bytes. Entries that need more than `size`
// are not cut; the block then comes out longer.
std::string block(std::initializer_list<std::string> entries, size_t size, char fill) {
    std::string b;
    for (const std::string& e : entries) {
        b += e;
        b += '\0';
    }
    b += '\0';
    if (b.size() < size)
        b.append(size - b.size(), fill);
    return b;
}

std::vector<std::string> entries(const std::string& block) {
    std::vector<std::string> list;
    size_t at = 0;
    // "A=1\0B=2\0\0" gives entries at 0 and 4 and stops at the NUL at 8.
    while (at < block.size() && block[at] != '\0') {
        size_t end = block.find('\0', at);
        // Without a final NUL the rest of the block is the last entry.
        if (end == std::string::npos)
            end = block.size();
        list.push_back(block.substr(at, end - at));
        at = end + 1;
    }
    return list;
}

std::string Result::file(const std::string& name) const {
    return read_file(dir + "/" + name);
}

bool Result::has_file(const std::string& name) const {
    return std::filesystem::exists(dir + "/" + name);
}

namespace {

constexpr uid_t kNobody = 65534;

// The program as user nobody may start it. A checkout in a directory that
// only its owner may enter (/root, mktemp -d) keeps nobody from the build's
// own copy, so a run that drops root starts a copy of the program from a
// directory of this test process that anyone may search, made once.
std::string program_for_nobody(const std::string& name) {
    // Both statics last until the process exits, when the directory and its copies are removed.
    static TempDir dir;
    static std::set<std::string> copied;
    const std::string copy = dir.path + "/" + name;
    if (copied.insert(name).second) {
        namespace fs = std::filesystem;
        // mkdtemp makes the directory with mode 0700, which would shut nobody out.
        fs::permissions(dir.path, fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
        fs::copy_file(program_path(name), copy, fs::copy_options::overwrite_existing);
    }
    return copy;
}

} // namespace

Result run(const Run& job) {
    Result r;
    r.keep = std::make_shared<TempDir>();
    const std::string root = r.keep->path;
    // The stream files and the block file lie beside work, not in it, so the program finds only
    // the job's own files in its working directory.
    r.dir = root + "/work";
    std::filesystem::create_directory(r.dir);
    for (const auto& [name, bytes] : job.files) {
        std::filesystem::path p = std::filesystem::path(r.dir) / name;
        std::filesystem::create_directories(p.parent_path());
        write_file(p.string(), bytes);
    }
    if (job.prepare)
        job.prepare(r.dir);
    const std::string in_path = job.stdin_path.empty() ? root + "/stdin" : job.stdin_path;
    const std::string out_path = root + "/stdout", err_path = root + "/stderr",
                      blk_path = root + "/envblk";
    if (job.stdin_path.empty())
        write_file(in_path, job.stdin_data);
    if (job.with_envblk)
        write_file(blk_path, job.envblk);

    // A clean environment: only what the job gives, plus what the tools
    // around the test need (search path, sanitizer settings).
    std::vector<std::string> env;
    for (const char* keep : {"PATH", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* v = std::getenv(keep))
            env.push_back(std::string(keep) + "=" + v);
    // The leak check cannot stop the threads of a program that is traced.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Appended last so that it overrides a detect_leaks set earlier in the list.
    if (!job.wrapper.empty())
        env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0");
    else if (asan)
        env.push_back(std::string("ASAN_OPTIONS=") + asan);
    if (job.with_envblk)
        env.push_back("FWKIT_ENVBLK=" + blk_path);
    if (!job.machine.empty())
        env.push_back("FWKIT_MACHINE=" + job.machine);
    for (const std::string& e : job.env)
        env.push_back(e);

    const bool drop_root = job.unprivileged && geteuid() == 0;
    const std::string prog =
        drop_root ? program_for_nobody(job.program) : program_path(job.program);
    // The pointers refer to strings in job, prog and env, none of which may change from here on.
    // Both arrays are complete before the fork, so the child only has to pass them on.
    std::vector<char*> argv, envp;
    for (const std::string& w : job.wrapper)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(const_cast<char*>(prog.c_str()));
    for (const std::string& a : job.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    if (drop_root) {
        if (chown(root.c_str(), kNobody, kNobody) != 0)
            throw std::runtime_error("chown failed");
        // The iterator leaves out root itself, hence the chown above. lchown keeps links from
        // passing the change on to their targets.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (lchown(entry.path().c_str(), kNobody, kNobody) != 0)
                throw std::runtime_error("chown failed");
    }

    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The files are opened before root is dropped, so the program gets its streams even where
        // nobody could not open them.
        int in = open(in_path.c_str(), O_RDONLY | O_NOCTTY);
        int out = job.stdout_path.empty()
                      ? open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                      : open(job.stdout_path.c_str(), O_WRONLY | O_NOCTTY);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A failed setup shows up as exit code 127, the same as a failed execve.
        if (in < 0 || out < 0 || err < 0 || chdir(r.dir.c_str()) != 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setpgid(0, 0);
        // SIGXFSZ at its default, as a user's shell leaves it: what a write
        // beyond RLIMIT_FSIZE does to the program is the program's own doing.
        signal(SIGXFSZ, SIG_DFL);
        if (job.limit.resource >= 0) {
            // Soft and hard limit are both lowered, so an unprivileged program cannot raise its
            // limit again.
            const rlimit limit = {job.limit.value, job.limit.value};
            setrlimit(job.limit.resource, &limit);
        }
        // The order matters: after setuid the process may no longer change its groups.
        if (drop_root &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(127);
        // argv[0] is the wrapper's first word if there is a wrapper. execve does not search PATH,
        // so it has to be a path.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    const time_t deadline = time(nullptr) + job.timeout_seconds;
    for (;;) {
        // WNOHANG lets the loop look at the clock between polls, which a blocking wait would not.
        pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid)
            break;
        if (w < 0 && errno != EINTR)
            throw std::runtime_error("waitpid failed");
        // time() counts whole seconds, so a limit of 60 strikes between 60 and 61 seconds after
        // the start.
        if (time(nullptr) > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child so that no zombie stays; status then normally holds
            // SIGKILL and exit_code stays -1.
            waitpid(pid, &status, 0);
            r.timed_out = true;
            break;
        }
        usleep(2000);
    }
    if (WIFEXITED(status))
        r.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.term_signal = WTERMSIG(status);
    // With stdout_path set this file was never created, so out becomes "".
    r.out = read_file(out_path);
    r.err = read_file(err_path);
    // Checked after the run because the program may have removed the file.
    r.envblk_exists = std::filesystem::exists(blk_path);
    if (r.envblk_exists)
        r.envblk = read_file(blk_path);
    return r;
}

} // namespace blackbox
