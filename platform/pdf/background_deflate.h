#pragma once
// Deflates one piece of data at a time on a thread of its own, so that the
// printer draws the next page while the last one is packed.
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <zlib.h>

class BackgroundDeflate {
  public:
    // A piece as it comes back: its deflated bytes, or the piece as it was
    // when deflate could not take it (out of memory).
    struct Packed {
        std::string bytes;
        bool deflated = false;
    };

    explicit BackgroundDeflate(int level);
    // Waits for the piece in hand, if any.
    ~BackgroundDeflate();
    BackgroundDeflate(const BackgroundDeflate&) = delete;
    BackgroundDeflate& operator=(const BackgroundDeflate&) = delete;

    // Starts on `data`; the piece before must have been taken.
    void Start(std::string data);
    bool Busy() const { return started_; }
    // Waits for the piece started last and hands it over.
    Packed Take();

  private:
    void Run();

    const int level_;
    bool started_ = false;  // a piece was started and not taken (the caller's side)
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_: the piece to deflate, and the piece deflated.
    bool haveInput_ = false;
    bool haveOutput_ = false;
    bool stop_ = false;
    std::string input_;
    Packed output_;
    std::thread thread_;  // last: it starts once the rest is there
};

// Deflates `data` whole into `out` on `zip`, a stream that deflateInit set
// up (it is reset first); false when deflate failed.
bool DeflateWhole(z_stream& zip, std::string_view data, std::string& out);
