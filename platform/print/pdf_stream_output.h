#pragma once
// A PDF written straight to an open descriptor (standard output): nothing to
// replace and nothing to remove, every write checked.
#include <string>

#include "platform/print/checked_output.h"

class PdfStreamOutput : public CheckedOutput {
  public:
    explicit PdfStreamOutput(int fd) : fd_(fd) {}

    void Start() { open(QIODevice::WriteOnly); }
    // Writes the rest; raises "I/O error %d" when any write failed.
    void Commit();

  protected:
    bool Deliver(const char* data, std::size_t size) override;

  private:
    int fd_;
};
