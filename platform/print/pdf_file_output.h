#pragma once
// A PDF file that is never left half written: it is written beside its
// target, unnamed where the file system allows (else under a hidden name of
// its own), and put in the target's place only when complete. Until then the
// earlier file at the target stays as it was, and a failed or interrupted
// command leaves no temporary file behind.
//
// The target is resolved once, when the output starts: its folder is opened
// and the file checked and replaced through that folder, so that a link
// swapped in between is never followed. A link is followed only as the
// kernel's protected-links rule allows: in a sticky folder anyone may write
// to, only a link of the user's own or of the folder's owner.
#include <optional>
#include <string>

#include <sys/types.h>

#include "platform/print/checked_output.h"

// What an earlier file at the target may be for it to be replaced.
enum class PdfTargetRule {
    AnyRegularFile,
    OnlyOverAPdf,  // an empty file or a PDF; anything else is refused
};

// Whether the file at `path`, resolved as the output resolves it, is a
// regular file that is neither empty nor a PDF.
bool TargetIsNoPdf(const std::string& path);

class PdfFileOutput : public CheckedOutput {
  public:
    explicit PdfFileOutput(std::string target, PdfTargetRule rule = PdfTargetRule::AnyRegularFile)
        : target_(std::move(target)), rule_(rule) {}
    ~PdfFileOutput() override;  // an output never committed is removed

    // Resolves the target and refuses one that exists and is no regular file
    // (a FIFO would block for ever, a device or folder cannot take the file)
    // or that the rule does not allow, then creates the temporary file;
    // raises "I/O error %d".
    void Start();
    // Writes the rest, makes it durable and puts it in the target's place
    // with the earlier file's mode (and group, where the user may give it);
    // raises "I/O error %d" and removes the temporary file when any step fails.
    void Commit();
    // Drops what was written; the earlier file at the target stays.
    void Discard();

  protected:
    bool Deliver(const char* data, std::size_t size) override;

  private:
    // Keeps the failure of a system call; the error number says which I/O error.
    void FailWith(int error, const char* what);
    // Gives the unnamed file a hidden name in the folder; false when it failed.
    bool NameTemporary();
    void CloseFolder();

    std::string target_;
    PdfTargetRule rule_;
    int folder_ = -1;         // the target's folder, opened once
    std::string folderPath_;  // its path, for messages and interrupts
    std::string name_;        // the target's name in it
    std::string temporary_;   // the temporary file's name in it, once it has one
    bool unnamed_ = false;    // the temporary file has no name yet
    std::optional<mode_t> earlierMode_;
    gid_t earlierGroup_ = 0;
    int fd_ = -1;
};
