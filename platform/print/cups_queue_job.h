#pragma once
// One print document as one job on a CUPS queue, its PDF streamed to the
// scheduler as it is produced: no spool file of our own, every answer of the
// scheduler checked.
#include <string>
#include <utility>
#include <vector>

#include "platform/print/checked_output.h"

class CupsQueueJob : public CheckedOutput {
  public:
    // `queue` is the full name ReadyCupsQueue gave.
    explicit CupsQueueJob(std::string queue) : queue_(std::move(queue)) {}
    ~CupsQueueJob() override;  // a job never finished is cancelled

    // Creates the job named `title` on the media the scheduler calls
    // `media` (its default when empty) and starts its document; raises
    // "I/O error %d" when the scheduler refuses. The job options (name and
    // value, as the scheduler knows them) go with it after the media.
    void Start(const std::string& title, const std::string& media,
               const std::vector<std::pair<std::string, std::string>>& jobOptions = {});
    // Ends the document; the job then prints. Raises "I/O error %d" when
    // the scheduler lost or refused any of it, and cancels the job.
    void Finish();
    // Withdraws the job (its document could not be completed).
    void Cancel();

  protected:
    bool Deliver(const char* data, std::size_t size) override;

  private:
    // Keeps the scheduler's last answer as the failure.
    void FailWithLastError();

    std::string queue_;
    int job_ = 0;
    bool sending_ = false;
};
