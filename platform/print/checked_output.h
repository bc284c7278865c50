#pragma once
// Where a print destination's PDF goes: a device that checks every write and
// keeps the first failure, while the PDF writer writes on regardless. The
// surface asks at each page break and at the end.
#include <string>
#include <vector>

#include <QIODevice>

class CheckedOutput : public QIODevice {
  public:
    bool isSequential() const override { return true; }
    // Raises the first failure as the platform's I/O error; nothing when all
    // went well.
    void Check() const;

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Gathered and passed on in large pieces, whatever pieces come in.
    qint64 writeData(const char* data, qint64 size) override;
    // Passes on what was gathered; false when that failed.
    bool Flush();
    // Hands one piece on; false (with Fail called) when it could not.
    virtual bool Deliver(const char* data, std::size_t size) = 0;
    // Keeps the first failure: its I/O error number and what explains it.
    void Fail(int code, const std::string& detail);
    bool Failed() const { return code_ != 0; }

  private:
    std::vector<char> pending_;
    int code_ = 0;
    std::string detail_;
};
