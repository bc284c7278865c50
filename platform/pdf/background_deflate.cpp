/*
 * Deflates pieces for the printer on one worker thread, handed over through a single mutex and
 * condition variable. Start puts a piece into input_ and wakes Run; Run packs it outside the lock
 * and puts the result into output_; Take waits until output_ is there and hands it back. When the
 * thread could not be created, Start packs the piece at once on inlineZip_, and Take then finds
 * the output ready.
 */
#include "platform/pdf/background_deflate.h"

#include <exception>
#include <system_error>
#include <utility>

bool DeflateWhole(z_stream& zip, std::string_view data, std::string& out) {
    if (deflateReset(&zip) != Z_OK)
        return false;
    // deflateBound is the most one Z_FINISH can write for this size, so the buffer never has to
    // grow.
    out.resize(deflateBound(&zip, static_cast<uLong>(data.size())));
    zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zip.avail_in = static_cast<uInt>(data.size());
    zip.next_out = reinterpret_cast<Bytef*>(out.data());
    zip.avail_out = static_cast<uInt>(out.size());
    // The bound leaves room for all of it: one call ends the stream.
    if (deflate(&zip, Z_FINISH) != Z_STREAM_END)
        return false;
    // The buffer is cut back to the bytes actually written.
    out.resize(out.size() - zip.avail_out);
    return true;
}

BackgroundDeflate::BackgroundDeflate(int level) : level_(level) {
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the pieces are packed in line, as they come.
        inlineReady_ = deflateInit(&inlineZip_, level_) == Z_OK;
    }
}

BackgroundDeflate::~BackgroundDeflate() {
    if (!thread_.joinable()) {
        if (inlineReady_)
            deflateEnd(&inlineZip_);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

BackgroundDeflate::Packed BackgroundDeflate::Pack(z_stream& zip, bool ready, std::string data) {
    Packed packed;
    try {
        // A failed reset, a deflate that does not end the stream, or a failed allocation all hand
        // back the piece undeflated.
        packed.deflated = ready && DeflateWhole(zip, data, packed.bytes);
    } catch (const std::exception&) {
        packed.deflated = false;  // no memory for the deflated bytes
    }
    if (!packed.deflated)
        packed.bytes = std::move(data);
    return packed;
}

void BackgroundDeflate::Start(std::string data) {
    if (!thread_.joinable()) {
        output_ = Pack(inlineZip_, inlineReady_, std::move(data));
        haveOutput_ = true;
        started_ = true;
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        input_ = std::move(data);
        haveInput_ = true;
    }
    started_ = true;
    changed_.notify_all();
}

BackgroundDeflate::Packed BackgroundDeflate::Take() {
    std::unique_lock lock(mutex_);
    // Without a thread, haveOutput_ is already set by Start, so the wait returns at once.
    changed_.wait(lock, [this] { return haveOutput_; });
    haveOutput_ = false;
    started_ = false;
    return std::move(output_);
}

void BackgroundDeflate::Run() {
    z_stream zip{};
    // The worker's own stream: set up once, reset for each piece, and ended only after the loop
    // stops.
    const bool ready = deflateInit(&zip, level_) == Z_OK;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return haveInput_ || stop_; });
        // Stop ends the loop only once no input waits, so a piece started before destruction is
        // still packed.
        if (!haveInput_)
            break;
        std::string data = std::move(input_);
        haveInput_ = false;
        // The lock is released while packing, so Take can hold the mutex while it waits.
        lock.unlock();
        Packed packed = Pack(zip, ready, std::move(data));
        lock.lock();
        output_ = std::move(packed);
        haveOutput_ = true;
        changed_.notify_all();
    }
    lock.unlock();
    if (ready)
        deflateEnd(&zip);
}
