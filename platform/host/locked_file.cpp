#include "platform/host/locked_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

namespace {

bool fail(FileProblem* problem, const char* rule, int error) {
    problem->rule = rule;
    problem->error = error;
    return false;
}

bool same_inode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Eight lower-case letters and digits, from the system's random source (a
// clock mix where there is none): a name of the target's directory that no
// file is expected to have; it is created exclusively all the same.
void temporary_name(char name[9]) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != sizeof bytes) {
        unsigned long mix = static_cast<unsigned long>(getpid()) * 2654435761u ^
                            static_cast<unsigned long>(clock()) ^
                            static_cast<unsigned long>(time(nullptr));
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005u + 1442695040888963407u;
        }
    }
    name[0] = 'f';
    name[1] = 'w';
    for (int i = 0; i < 6; ++i)
        name[2 + i] = kChars[bytes[i] % 36];
    name[8] = '\0';
}

bool write_all(int fd, const void* data, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

int lock(int fd, int how) {
    int r;
    while ((r = flock(fd, how)) != 0 && errno == EINTR) {
    }
    return r;
}

} // namespace

LockedFile::~LockedFile() {
    close();
}

void LockedFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    if (dir_fd_ >= 0)
        ::close(dir_fd_);
    fd_ = dir_fd_ = -1;
}

bool LockedFile::open(const char* path, FileProblem* problem) {
    close();
    char* resolved = realpath(path, nullptr);
    if (resolved == nullptr)
        return fail(problem, "cannot be opened", errno);
    std::string target = resolved;
    std::free(resolved);
    // realpath gives an absolute name without links, "." or "..": its last
    // component is the file, everything before the last '/' its directory.
    const size_t slash = target.rfind('/');
    name_ = target.substr(slash + 1);
    const std::string dir = slash == 0 ? "/" : target.substr(0, slash);
    dir_fd_ = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd_ < 0)
        return fail(problem, "cannot be opened", errno);
    for (;;) {
        // O_NONBLOCK: a FIFO in the file's place must not stop the open.
        const int fd = openat(dir_fd_, name_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return fail(problem, "cannot be opened", errno);
        struct stat held, named;
        if (fstat(fd, &held) != 0) {
            const int error = errno;
            ::close(fd);
            return fail(problem, "cannot be opened", error);
        }
        if (!S_ISREG(held.st_mode)) {
            ::close(fd);
            return fail(problem, "is not a regular file", S_ISDIR(held.st_mode) ? EISDIR : 0);
        }
        if (lock(fd, LOCK_EX) != 0) {
            const int error = errno;
            ::close(fd);
            return fail(problem, "cannot be locked", error);
        }
        // Another run may have replaced the file while this one waited. (The
        // name is followed as openat follows it, so that the loop ends even
        // where the name has since become a link.)
        if (fstatat(dir_fd_, name_.c_str(), &named, 0) == 0 && same_inode(held, named)) {
            fd_ = fd;
            return true;
        }
        ::close(fd);
    }
}

uint64_t LockedFile::size() const {
    struct stat st;
    return fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

bool LockedFile::read(uint8_t* data, size_t n, FileProblem* problem) const {
    for (size_t done = 0; done < n;) {
        const ssize_t got = pread(fd_, data + done, n - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return fail(problem, "cannot be read", got < 0 ? errno : EIO);
        done += static_cast<size_t>(got);
    }
    return true;
}

bool LockedFile::replace(const void* data, size_t size, FileProblem* problem) {
    // A rename needs no write permission on the file itself; the file's own
    // bits decide, as they would for a write in place.
    if (faccessat(dir_fd_, name_.c_str(), W_OK, AT_EACCESS) != 0)
        return fail(problem, "is not writable", errno);
    struct stat old;
    if (fstat(fd_, &old) != 0)
        return fail(problem, "cannot be replaced", errno);
    char temp[9];
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary_name(temp);
        fd = openat(dir_fd_, temp, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return fail(problem, "cannot be replaced (no new file beside it)", errno);
    }
    if (fd < 0)
        return fail(problem, "cannot be replaced (no new file beside it)", EEXIST);
    fchmod(fd, old.st_mode & 07777);
    // The owner too, where the system allows it (a run as root on a user's
    // file); where it does not, the new file is the running user's.
    if ((old.st_uid != geteuid() || old.st_gid != getegid()) &&
        fchown(fd, old.st_uid, old.st_gid) != 0)
        fchmod(fd, old.st_mode & 0777);
    int error = 0;
    if (!write_all(fd, data, size) || fsync(fd) != 0 || lock(fd, LOCK_EX | LOCK_NB) != 0 ||
        renameat(dir_fd_, temp, dir_fd_, name_.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlinkat(dir_fd_, temp, 0);
        ::close(fd);
        return fail(problem, "cannot be replaced", error);
    }
    // The new inode is locked and in place: let go of the old one.
    ::close(fd_);
    fd_ = fd;
    const int dir = openat(dir_fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}
