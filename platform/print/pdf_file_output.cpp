#include "platform/print/pdf_file_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>

#include "platform/base/interrupt_cleanup.h"
#include "platform/base/print_error_codes.h"

namespace {

bool DiskFull(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

}  // namespace

PdfFileOutput::~PdfFileOutput() {
    Discard();
}

void PdfFileOutput::Start() {
    const QFileInfo target(QString::fromStdString(target_));
    if (target.exists() && !target.isFile()) {
        Fail(DeviceWriteFault, target_ + " is no regular file");
        Check();
    }
    // A link to a file is followed, so that the file is replaced, not the link.
    if (const QString linked = target.canonicalFilePath(); target.isSymLink() && !linked.isEmpty())
        target_ = linked.toStdString();
    const QFileInfo real(QString::fromStdString(target_));
    std::string name =
        real.absolutePath().toStdString() + "/." + real.fileName().toStdString() + ".XXXXXX";
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        FailWith(errno, "Cannot create a file beside");
        Check();
    }
    temporary_ = name;
    RemoveOnInterrupt(temporary_);
    open(QIODevice::WriteOnly);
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
    // The new file gets the permissions any newly created file would have.
    const mode_t mask = umask(0);
    umask(mask);
    if (!Failed() && fchmod(fd_, 0666 & ~mask) != 0)
        FailWith(errno, "Cannot write");
    if (!Failed() && fsync(fd_) != 0)
        FailWith(errno, "Cannot write");
    if (::close(fd_) != 0 && !Failed())
        FailWith(errno, "Cannot write");
    fd_ = -1;
    if (!Failed() && std::rename(temporary_.c_str(), target_.c_str()) != 0)
        FailWith(errno, "Cannot replace");
    if (Failed()) {
        Discard();
        Check();
    }
    KeepOnInterrupt(temporary_);
    temporary_.clear();
    QIODevice::close();
}

void PdfFileOutput::Discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        KeepOnInterrupt(temporary_);
        temporary_.clear();
    }
    if (isOpen())
        QIODevice::close();
}

void PdfFileOutput::FailWith(int error, const char* what) {
    Fail(DiskFull(error) ? DiskWriteError : DeviceWriteFault,
         std::string(what) + " " + target_ + ": " + std::strerror(error));
}
