/*
 * Gathers the PDF's bytes in buffer_ and hands them to the device in large chunks. It records each
 * object's byte offset as the object begins, so that Finish can build the cross-reference table.
 * Numbers come from Reserve and may be written in any order. Streams are deflated in place with
 * the shared zip_, or through WriteStreamSoon on a BackgroundDeflate; its one pending result is
 * written before the next one starts, or at Finish. Finish has to be the last call.
 */
#include "platform/pdf/pdf_output.h"

#include <cstdio>
#include <utility>

#include <QIODevice>

#include "platform/pdf/pdf_syntax.h"

namespace {

// Deflate's middle levels: a page of text packs within a few per cent of
// the best level at a fraction of its time (see the writer's benchmark).
constexpr int kDeflateLevel = 6;
// Small writes are gathered; a page goes out in a few calls.
constexpr std::size_t kFlushSize = std::size_t{64} * 1024;

}  // namespace

PdfOutput::PdfOutput(QIODevice& out) : out_(out) {
    // If deflateInit fails, zipReady_ stays false and every stream goes out undeflated instead of
    // failing.
    zipReady_ = deflateInit(&zip_, kDeflateLevel) == Z_OK;
    // The second line's high bytes tell transfer programs the file is binary.
    Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfOutput::~PdfOutput() {
    if (zipReady_)
        deflateEnd(&zip_);
}

int PdfOutput::Reserve() {
    // Numbers start at 1, because object 0 is the free head of the xref. An offset of 0 means the
    // object is not yet written; no real object can have it, since the header sits at offset 0.
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
}

void PdfOutput::BeginObject(int number) {
    // The offset counts the bytes already flushed plus those still buffered, so it is exact
    // whether or not a flush happened in between.
    offsets_[static_cast<std::size_t>(number - 1)] = written_ + buffer_.size();
    AppendInteger(buffer_, number);
    buffer_ += " 0 obj\n";
}

void PdfOutput::EndObject() {
    Write("\nendobj\n");
    if (buffer_.size() >= kFlushSize)
        Flush();
}

void PdfOutput::WriteObject(int number, std::string_view body) {
    BeginObject(number);
    Write(body);
    EndObject();
}

void PdfOutput::Write(std::string_view text) {
    buffer_.append(text);
}

void PdfOutput::WriteStream(int number, std::string_view dictionary, std::string_view data) {
    // If deflating fails, the data goes out as it is, without /Filter.
    const bool deflated = zipReady_ && DeflateWhole(zip_, data, deflated_);
    WriteStreamObject(number, dictionary, deflated ? deflated_ : data, deflated);
}

void PdfOutput::WritePlainStream(int number, std::string_view dictionary, std::string_view data) {
    WriteStreamObject(number, dictionary, data, false);
}

void PdfOutput::WriteStreamSoon(int number, std::string dictionary, std::string data) {
    // Only one stream is in flight. The previous one is written first, which also keeps its
    // dictionary from being overwritten below.
    WritePendingStream();
    if (!background_)
        background_ = std::make_unique<BackgroundDeflate>(kDeflateLevel);
    pendingNumber_ = number;
    pendingDictionary_ = std::move(dictionary);
    background_->Start(std::move(data));
}

void PdfOutput::WritePendingStream() {
    if (!background_ || !background_->Busy())
        return;
    const BackgroundDeflate::Packed packed = background_->Take();
    WriteStreamObject(pendingNumber_, pendingDictionary_, packed.bytes, packed.deflated);
}

void PdfOutput::WriteStreamObject(int number, std::string_view dictionary, std::string_view bytes,
                                  bool deflated) {
    BeginObject(number);
    buffer_ += "<<";
    buffer_ += dictionary;
    if (deflated)
        buffer_ += " /Filter /FlateDecode";
    buffer_ += " /Length ";
    AppendInteger(buffer_, static_cast<std::int64_t>(bytes.size()));
    buffer_ += ">>\nstream\n";
    buffer_.append(bytes);
    Write("\nendstream");
    EndObject();
}

void PdfOutput::Finish(int catalog, int info) {
    WritePendingStream();
    for (std::size_t i = 0; i < offsets_.size(); ++i) {
        if (offsets_[i] == 0) {
            // A placeholder, so that every xref entry points at a real object.
            BeginObject(static_cast<int>(i + 1));
            Write("null");
            EndObject();
        }
    }
    const std::uint64_t xref = written_ + buffer_.size();
    buffer_ += "xref\n0 ";
    // /Size and the subsection count include object 0, hence the +1.
    AppendInteger(buffer_, static_cast<std::int64_t>(offsets_.size() + 1));
    buffer_ += "\n0000000000 65535 f \n";
    for (const std::uint64_t offset : offsets_) {
        // Each entry is exactly 20 bytes, as the xref format requires; 24 leaves room for
        // snprintf's terminating null.
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                      static_cast<unsigned long long>(offset));
        buffer_ += entry;
        if (buffer_.size() >= kFlushSize)
            Flush();
    }
    buffer_ += "trailer\n<< /Size ";
    AppendInteger(buffer_, static_cast<std::int64_t>(offsets_.size() + 1));
    buffer_ += " /Root ";
    AppendReference(buffer_, catalog);
    buffer_ += " /Info ";
    AppendReference(buffer_, info);
    buffer_ += " >>\nstartxref\n";
    AppendInteger(buffer_, static_cast<std::int64_t>(xref));
    buffer_ += "\n%%EOF\n";
    Flush();
}

void PdfOutput::Flush() {
    out_.write(buffer_.data(), static_cast<qint64>(buffer_.size()));
    written_ += buffer_.size();
    buffer_.clear();
}
