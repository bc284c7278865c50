#pragma once
// The file a PDF document becomes: objects written one after the other
// (never going back), each one's place counted as it goes, streams
// deflated, and the cross references at the end. Numbers may be reserved
// before their objects are written.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "platform/pdf/background_deflate.h"

class QIODevice;

class PdfOutput {
  public:
    explicit PdfOutput(QIODevice& out);
    ~PdfOutput();
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    // A number for an object to be written later.
    int Reserve();
    // Object `number` with `body` ("n 0 obj body endobj").
    void WriteObject(int number, std::string_view body);
    // A whole stream object: `dictionary` holds the entries besides /Length
    // and /Filter; the data goes out deflated.
    void WriteStream(int number, std::string_view dictionary, std::string_view data);
    // A stream written as it is, for readers that look for it undecoded
    // (an XMP packet).
    void WritePlainStream(int number, std::string_view dictionary, std::string_view data);
    // The same, the data deflated on a second thread while the caller goes
    // on: the object is written when the next such stream comes, or at Finish.
    void WriteStreamSoon(int number, std::string dictionary, std::string data);
    // The cross references and the trailer; every reserved object not
    // written by then is written as null, so that the references hold.
    void Finish(int catalog, int info);
    // Hands what is gathered to the device.
    void Flush();

  private:
    void BeginObject(int number);
    void EndObject();
    void Write(std::string_view text);
    // A stream object of `bytes`, deflated or as they are.
    void WriteStreamObject(int number, std::string_view dictionary, std::string_view bytes,
                           bool deflated);
    // Writes the stream the second thread has in hand, if any.
    void WritePendingStream();

    QIODevice& out_;
    std::string buffer_;
    std::uint64_t written_ = 0;           // bytes handed to out_ so far
    std::vector<std::uint64_t> offsets_;  // by object number - 1; 0 until written
    z_stream zip_{};
    bool zipReady_ = false;  // deflateInit took; else streams go out as they are
    std::string deflated_;
    std::unique_ptr<BackgroundDeflate> background_;  // started with the first such stream
    int pendingNumber_ = 0;
    std::string pendingDictionary_;
};
