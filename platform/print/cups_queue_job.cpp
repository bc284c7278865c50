/*
 * Sends one PDF document to a CUPS queue as one job. Start creates the job and opens the document.
 * The PDF writer's pieces go out through Deliver as request data, and Finish closes the document.
 * Cancel, also run by the destructor, ends an open request and withdraws an unfinished job. While
 * a job exists, an interrupt handler is set to cancel it.
 */
#include "platform/print/cups_queue_job.h"

#include <cups/cups.h>

#include "platform/base/interrupt_cleanup.h"
#include "platform/print/cups_queue.h"

CupsQueueJob::~CupsQueueJob() {
    Cancel();
}

void CupsQueueJob::Start(const std::string& title, const std::string& media,
                         const std::vector<std::pair<std::string, std::string>>& jobOptions) {
    cups_option_t* options = nullptr;
    int count = 0;
    if (!media.empty())
        count = cupsAddOption("media", media.c_str(), count, &options);
    for (const auto& [name, value] : jobOptions)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    // Options are freed right after creation; a job number of 0 means the scheduler refused.
    job_ = cupsCreateJob(CUPS_HTTP_DEFAULT, queue_.c_str(), title.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (job_ == 0) {
        FailWithLastError();
        // Raises at once, since FailWithLastError has just recorded the failure.
        Check();
    }
    // An interrupted program withdraws its job, on a connection of its own:
    // the scheduler would otherwise keep it waiting for the rest for ever.
    SetInterruptWork(
        [queue = queue_, job = job_] { cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0); });
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue_.c_str(), job_, title.c_str(), CUPS_FORMAT_PDF,
                          1) != HTTP_STATUS_CONTINUE) {
        FailWithLastError();
        // sending_ is still false here, so Cancel only withdraws the created job.
        Cancel();
        Check();
    }
    sending_ = true;
    // Opened only after the document has started, so the writer cannot write before the request
    // exists.
    open(QIODevice::WriteOnly);
}

bool CupsQueueJob::Deliver(const char* data, std::size_t size) {
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, data, size) == HTTP_STATUS_CONTINUE)
        return true;
    FailWithLastError();
    return false;
}

void CupsQueueJob::Finish() {
    if (!sending_)
        return;
    Flush();
    sending_ = false;
    // Any status beyond the successful range counts as a failure of the whole document.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue_.c_str()) > IPP_STATUS_OK_CONFLICTING)
        FailWithLastError();
    QIODevice::close();
    // Also catches a failure an earlier Deliver kept, which Flush above did not raise.
    if (Failed()) {
        Cancel();
        Check();
    }
    // Cleared so the destructor's Cancel leaves a delivered job alone.
    job_ = 0;
    SetInterruptWork({});
}

void CupsQueueJob::Cancel() {
    if (sending_) {
        // The request must be ended before the connection can take another.
        sending_ = false;
        cupsFinishDocument(CUPS_HTTP_DEFAULT, queue_.c_str());
    }
    if (job_ != 0) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_.c_str(), job_, 0);
        SetInterruptWork({});
    }
    job_ = 0;
    if (isOpen())
        QIODevice::close();
}

void CupsQueueJob::FailWithLastError() {
    Fail(CupsErrorCode(cupsLastError()), CupsQueueDetail(queue_));
}
