#pragma once
// A PDF file that is never left half written: it is written beside its
// target under a name of its own and renamed over the target only when
// complete. Until then the earlier file at the target stays as it was, and a
// failed or interrupted command leaves no temporary file behind.
#include <string>

#include "platform/print/checked_output.h"

class PdfFileOutput : public CheckedOutput {
  public:
    explicit PdfFileOutput(std::string target) : target_(std::move(target)) {}
    ~PdfFileOutput() override;  // an output never committed is removed

    // Refuses a target that exists and is no regular file (a FIFO would
    // block for ever, a device or folder cannot take the file), then
    // creates the temporary file; raises "I/O error %d".
    void Start();
    // Writes the rest, makes it durable and puts it in the target's place;
    // raises "I/O error %d" and removes the temporary file when any step fails.
    void Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

  protected:
    bool Deliver(const char* data, std::size_t size) override;

  private:
    // Keeps the failure of a system call; the error number says which I/O error.
    void FailWith(int error, const char* what);

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
};
