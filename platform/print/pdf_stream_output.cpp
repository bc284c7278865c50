/*
 * Writes the PDF to a descriptor given at construction, retrying interrupted writes and continuing
 * partial ones until every byte is out; a failure is kept through Fail, and Commit flushes, closes
 * the device and raises through Check.
 */
#include "platform/print/pdf_stream_output.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "platform/base/print_error_codes.h"

bool PdfStreamOutput::Deliver(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that returns 0 is treated as a full disk.
            const int error = written < 0 ? errno : ENOSPC;
            Fail(error == ENOSPC ? DiskWriteError : DeviceWriteFault,
                 std::string("Cannot write the PDF to standard output: ") + std::strerror(error));
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void PdfStreamOutput::Commit() {
    if (!isOpen())
        return;
    Flush();
    QIODevice::close();
    Check();
}
