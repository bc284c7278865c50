#pragma once
// Deflates one piece of data at a time on a thread of its own, so that the
// printer draws the next page while the last one is packed. When no thread
// can be started (no memory, a process limit) each piece is deflated as it
// is started, on the caller's thread.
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

    // Whether the pieces are deflated on a thread of their own.
    bool InBackground() const { return thread_.joinable(); }

  private:
    void Run();
    // Deflates `data` on `zip` (ready: deflateInit succeeded); the piece as
    // it was when deflate could not take it.
    static Packed Pack(z_stream& zip, bool ready, std::string data);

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
    std::thread thread_;  // started once the rest is there; none when it could not start
    // Without a thread: the caller's own stream.
    z_stream inlineZip_{};
    bool inlineReady_ = false;
};

// Deflates `data` whole into `out` on `zip`, a stream that deflateInit set
// up (it is reset first); false when deflate failed.
bool DeflateWhole(z_stream& zip, std::string_view data, std::string& out);
