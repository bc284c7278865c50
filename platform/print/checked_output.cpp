/*
 * Gathers the PDF writer's writes into pieces of at least 64 KiB and hands each piece to Deliver.
 * After Fail records a code, writes return -1, Flush returns false, and Check raises the kept
 * error.
 */
#include "platform/print/checked_output.h"

#include "platform/base/errors.h"

namespace {
constexpr std::size_t PieceSize = std::size_t{64} * 1024;
}  // namespace

void CheckedOutput::Check() const {
    if (Failed())
        RaiseIOError(code_, detail_);
}

qint64 CheckedOutput::writeData(const char* data, qint64 size) {
    if (Failed())
        return -1;
    pending_.insert(pending_.end(), data, data + size);
    if (pending_.size() >= PieceSize && !Flush())
        return -1;
    return size;
}

bool CheckedOutput::Flush() {
    if (Failed())
        return false;
    if (pending_.empty())
        return true;
    const bool delivered = Deliver(pending_.data(), pending_.size());
    // Cleared even when delivery failed; later calls see Failed() and stop before using it.
    pending_.clear();
    return delivered;
}

void CheckedOutput::Fail(int code, const std::string& detail) {
    if (Failed())
        return;
    code_ = code;
    detail_ = detail;
}
