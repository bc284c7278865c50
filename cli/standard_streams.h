#pragma once
// What qor-print writes on its two standard streams.
#include <optional>
#include <streambuf>
#include <string>

// Standard error with a memory of where its line stands, so that an error
// message starts on a line of its own even after a progress report that is
// still waiting for its end ("  UNIT1.PAS: page 1 2 3").
class StandardErrorLines : private std::streambuf {
  public:
    StandardErrorLines();            // takes standard error over
    ~StandardErrorLines() override;  // and gives it back
    StandardErrorLines(const StandardErrorLines&) = delete;
    StandardErrorLines& operator=(const StandardErrorLines&) = delete;

    // Ends the line that is open, if any.
    void StartLine();

  private:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

    std::streambuf* target_;
    bool atLineStart_ = true;
};

// Standard output for the listings, every write checked: a full device or a
// closed pipe is an error the command reports, not a silent loss (a closed
// pipe no longer ends the program by SIGPIPE).
class CheckedStandardOutput : private std::streambuf {
  public:
    CheckedStandardOutput();            // takes standard output over
    ~CheckedStandardOutput() override;  // and gives it back
    CheckedStandardOutput(const CheckedStandardOutput&) = delete;
    CheckedStandardOutput& operator=(const CheckedStandardOutput&) = delete;

    // Writes out what is pending; why standard output did not take all that
    // was written to it, or nothing when everything arrived.
    std::optional<std::string> Failure();

  private:
    int_type overflow(int_type c) override;
    int sync() override;
    bool WritePending();

    std::streambuf* saved_;
    char buffer_[8192];
    int error_ = 0;
};
