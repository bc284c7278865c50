#include "platform/print/pdf_file_output.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/interrupt_cleanup.h"
#include "platform/base/print_error_codes.h"

namespace {

bool DiskFull(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

// How many links a target may go through, as the kernel allows.
constexpr int MaxLinks = 40;

// The target's folder, opened, and its name in it, after following the links
// the protected-links rule allows; the earlier file's state when there is one.
struct ResolvedTarget {
    int folder = -1;
    std::string folderPath;
    std::string name;
    bool exists = false;
    struct stat info = {};
    int error = 0;        // of the system call that failed, or 0
    std::string refusal;  // why the target may not be followed, or empty
    bool noPdf = false;   // the earlier file is a regular file and no PDF
};

struct PathParts {
    std::string folder;
    std::string name;
};

PathParts SplitPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {".", path};
    return {path.substr(0, slash == 0 ? 1 : slash), path.substr(slash + 1)};
}

std::string Joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The kernel's rule for following a link in a sticky folder anyone may write to.
bool MayFollow(const struct stat& folder, const struct stat& link) {
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

ResolvedTarget Resolve(const std::string& path) {
    ResolvedTarget target;
    std::string current = path;
    for (int links = 0;; ++links) {
        PathParts parts = SplitPath(current);
        target.folderPath = std::move(parts.folder);
        target.name = std::move(parts.name);
        if (target.folder >= 0)
            close(target.folder);
        target.folder = open(target.folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (target.folder < 0 || target.name.empty() || target.name == "." || target.name == "..") {
            target.error = target.folder < 0 ? errno : EISDIR;
            return target;
        }
        if (fstatat(target.folder, target.name.c_str(), &target.info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                target.error = errno;
            target.exists = false;
            return target;
        }
        target.exists = true;
        if (!S_ISLNK(target.info.st_mode))
            return target;
        // A link: the file it names is the one replaced, as far as it may be followed.
        struct stat folder = {};
        if (fstat(target.folder, &folder) != 0) {
            target.error = errno;
            return target;
        }
        if (!MayFollow(folder, target.info)) {
            target.refusal = Joined(target.folderPath, target.name) +
                             " is a link of another user in a shared folder";
            return target;
        }
        if (links == MaxLinks) {
            target.error = ELOOP;
            return target;
        }
        char linked[PATH_MAX];
        const ssize_t length =
            readlinkat(target.folder, target.name.c_str(), linked, sizeof linked - 1);
        if (length <= 0) {
            target.error = length < 0 ? errno : ENOENT;
            return target;
        }
        linked[length] = '\0';
        const std::string next(linked);
        // A link to nowhere is replaced itself, as the name of a new file.
        struct stat nextInfo = {};
        const std::string nextPath = next.front() == '/' ? next : Joined(target.folderPath, next);
        if (lstat(nextPath.c_str(), &nextInfo) != 0 && errno == ENOENT)
            return target;
        current = nextPath;
    }
}

// Whether the open file starts as a PDF does, or is empty.
bool EmptyOrPdf(int fd, const struct stat& info) {
    if (info.st_size == 0)
        return true;
    char start[5] = {};
    return pread(fd, start, sizeof start, 0) == sizeof start &&
           std::memcmp(start, "%PDF-", sizeof start) == 0;
}

// Checks the earlier file through a descriptor of its own, never through its
// name again: why it may not be replaced, or empty.
std::string CheckEarlier(ResolvedTarget& target, PdfTargetRule rule) {
    const std::string path = Joined(target.folderPath, target.name);
    if (!target.refusal.empty())
        return target.refusal;
    if (!target.exists)
        return {};
    if (S_ISLNK(target.info.st_mode))
        return {};  // a link to nowhere
    if (!S_ISREG(target.info.st_mode))
        return path + " is no regular file";
    if (rule == PdfTargetRule::AnyRegularFile)
        return {};
    const int fd =
        openat(target.folder, target.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        target.error = errno;
        return {};
    }
    struct stat info = {};
    std::string refusal;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        refusal = path + " is no regular file";
    else if (!EmptyOrPdf(fd, info)) {
        refusal = path + " is no PDF";
        target.noPdf = true;
    } else
        target.info = info;
    close(fd);
    return refusal;
}

}  // namespace

bool TargetIsNoPdf(const std::string& path) {
    ResolvedTarget target = Resolve(path);
    CheckEarlier(target, PdfTargetRule::OnlyOverAPdf);
    if (target.folder >= 0)
        close(target.folder);
    return target.noPdf;
}

PdfFileOutput::~PdfFileOutput() {
    Discard();
    CloseFolder();
}

void PdfFileOutput::Start() {
    CloseFolder();
    ResolvedTarget target = Resolve(target_);
    folder_ = target.folder;
    folderPath_ = target.folderPath;
    name_ = target.name;
    const std::string refusal = CheckEarlier(target, rule_);
    if (!refusal.empty()) {
        Fail(DeviceWriteFault, refusal);
        Check();
    }
    if (target.error != 0) {
        FailWith(target.error, "Cannot create a file beside");
        Check();
    }
    if (target.exists && S_ISREG(target.info.st_mode)) {
        earlierMode_ = target.info.st_mode & 0777;
        earlierGroup_ = target.info.st_gid;
    }
    // Unnamed until complete: even a killed run leaves nothing behind.
    fd_ = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
        unnamed_ = true;
    } else if (!NameTemporary()) {
        Check();
    }
    open(QIODevice::WriteOnly);
}

bool PdfFileOutput::NameTemporary() {
    static thread_local std::mt19937 random{std::random_device{}()};
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "." + name_ + ".";
        for (int i = 0; i < 6; ++i)
            name += Letters[random() % (sizeof Letters - 1)];
        const std::string path = Joined(folderPath_, name);
        // Marked before it exists, so that no interrupt leaves it.
        RemoveOnInterrupt(path);
        int result = 0;
        if (unnamed_) {
            const std::string self = "/proc/self/fd/" + std::to_string(fd_);
            result = linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW);
            // Without /proc, the file itself, where the user may link it so.
            if (result != 0 && errno == ENOENT)
                result = linkat(fd_, "", folder_, name.c_str(), AT_EMPTY_PATH);
        } else {
            fd_ = openat(folder_, name.c_str(),
                         O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
            result = fd_ < 0 ? -1 : 0;
        }
        if (result == 0) {
            temporary_ = name;
            return true;
        }
        const int error = errno;
        KeepOnInterrupt(path);
        if (error != EEXIST) {
            FailWith(error, "Cannot create a file beside");
            return false;
        }
    }
    FailWith(EEXIST, "Cannot create a file beside");
    return false;
}

bool PdfFileOutput::Deliver(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            FailWith(written < 0 ? errno : ENOSPC, "Cannot write");
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void PdfFileOutput::Commit() {
    if (fd_ < 0)
        return;
    Flush();
    // An earlier file's mode stays, and its group where the user may give
    // it; a new file gets the permissions any newly created file would have.
    mode_t mode = 0;
    if (earlierMode_) {
        mode = *earlierMode_;
        // A group the user is no member of stays the user's own.
        [[maybe_unused]] const int given = fchown(fd_, static_cast<uid_t>(-1), earlierGroup_);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (!Failed() && fchmod(fd_, mode) != 0)
        FailWith(errno, "Cannot write");
    if (!Failed() && fsync(fd_) != 0)
        FailWith(errno, "Cannot write");
    if (!Failed() && unnamed_)
        NameTemporary();
    if (::close(fd_) != 0 && !Failed())
        FailWith(errno, "Cannot write");
    fd_ = -1;
    // Through the folder opened at the start: the name is replaced, never
    // a file that a link put there since would lead to.
    if (!Failed() && renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0)
        FailWith(errno, "Cannot replace");
    if (Failed()) {
        Discard();
        Check();
    }
    KeepOnInterrupt(Joined(folderPath_, temporary_));
    temporary_.clear();
    QIODevice::close();
}

void PdfFileOutput::Discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        unlinkat(folder_, temporary_.c_str(), 0);
        KeepOnInterrupt(Joined(folderPath_, temporary_));
        temporary_.clear();
    }
    if (isOpen())
        QIODevice::close();
}

void PdfFileOutput::CloseFolder() {
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = -1;
}

void PdfFileOutput::FailWith(int error, const char* what) {
    Fail(DiskFull(error) ? DiskWriteError : DeviceWriteFault,
         std::string(what) + " " + target_ + ": " + std::strerror(error));
}
