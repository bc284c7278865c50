/*
 * Builds a PDF file in memory and passes it to a QIODevice in large pieces. Callers take object
 * numbers from Reserve, write each object once through WriteObject, WriteStream or
 * BeginObject/Write/EndObject, and end with Finish. Each object's byte offset is recorded as it
 * starts, so Finish can write the cross-reference table and trailer. Streams are deflated with one
 * z_stream that is reset for each stream.
 */
#include "platform/pdf_output.h"

#include <cstdio>

#include <QIODevice>

#include "platform/pdf_syntax.h"

namespace {

// Deflate's middle levels: a page of text packs within a few per cent of
// the best level at a fraction of its time (see the writer's benchmark).
constexpr int kDeflateLevel = 6;
// Small writes are gathered; a page goes out in a few calls.
constexpr std::size_t kFlushSize = 64 * 1024;

}  // namespace

PdfOutput::PdfOutput(QIODevice& out) : out_(out) {
    deflateInit(&zip_, kDeflateLevel);
    // The second line's high bytes tell transfer programs the file is binary.
    Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfOutput::~PdfOutput() {
    deflateEnd(&zip_);
}

// Object numbers are 1-based: the first call returns 1, and its offset sits at index 0. An offset
// of 0 means the number is reserved but not yet written; the header always comes first, so no real
// object can start at 0.
int PdfOutput::Reserve() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
}

void PdfOutput::BeginObject(int number) {
    // The offset counts bytes already flushed plus bytes still buffered, so it is the object's
    // position in the file. `number` must come from Reserve.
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
    // Reset rather than re-initialised, so the level set in the constructor carries over to every
    // stream.
    deflateReset(&zip_);
    // deflateBound is the worst-case compressed size, so a single Z_FINISH call below compresses
    // all of the input.
    deflated_.resize(deflateBound(&zip_, static_cast<uLong>(data.size())));
    zip_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zip_.avail_in = static_cast<uInt>(data.size());
    zip_.next_out = reinterpret_cast<Bytef*>(deflated_.data());
    zip_.avail_out = static_cast<uInt>(deflated_.size());
    deflate(&zip_, Z_FINISH);  // the bound leaves room for all of it
    // The space the call did not use is subtracted, leaving only the compressed bytes, which
    // become /Length.
    const std::size_t size = deflated_.size() - zip_.avail_out;

    BeginObject(number);
    buffer_ += "<<";
    buffer_ += dictionary;
    buffer_ += " /Filter /FlateDecode /Length ";
    AppendInteger(buffer_, static_cast<std::int64_t>(size));
    buffer_ += ">>\nstream\n";
    buffer_.append(deflated_.data(), size);
    Write("\nendstream");
    EndObject();
}

void PdfOutput::Finish(int catalog, int info) {
    for (std::size_t i = 0; i < offsets_.size(); ++i) {
        if (offsets_[i] == 0) {
            // A reserved number that was never written becomes a null object, so every table entry
            // points at a real object.
            BeginObject(static_cast<int>(i + 1));
            Write("null");
            EndObject();
        }
    }
    // Taken before the table is appended; startxref must point at the "xref" keyword.
    const std::uint64_t xref = written_ + buffer_.size();
    buffer_ += "xref\n0 ";
    // One more than the reserved objects, because the table starts with the free entry of object
    // 0.
    AppendInteger(buffer_, static_cast<std::int64_t>(offsets_.size() + 1));
    buffer_ += "\n0000000000 65535 f \n";
    for (const std::uint64_t offset : offsets_) {
        char entry[24];
        // Each entry is exactly 20 bytes: offset 1234 becomes "0000001234 00000 n \n".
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
    // Advancing written_ keeps later offsets as file positions even though the buffer starts again
    // from zero.
    written_ += buffer_.size();
    buffer_.clear();
}
