// The decision between UTF-8 and Windows-1252 for a source file's bytes, and
// the text made of them: the text is always valid UTF-8; a Windows-1252 file
// gives one character per byte; a UTF-8 file gives its own bytes, less the
// byte order mark. Validity is checked against Qt's own UTF-8 decoder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include "fuzz/fuzz_support.h"
#include "platform/base/source_encoding.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool QtTakesAsUtf8(std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool valid = IsValidUtf8(bytes);
    FUZZ_CHECK(valid == QtTakesAsUtf8(bytes), "the UTF-8 check and Qt's decoder disagree");

    bool high = false;
    for (const char c : bytes)
        high = high || static_cast<unsigned char>(c) > 127;
    const bool marked = bytes.starts_with(ByteOrderMark);
    const SourceEncoding encoding = DetectSourceEncoding(bytes);
    FUZZ_CHECK((encoding == SourceEncoding::Utf8) == (marked || (high && valid)),
               "a file is taken for the wrong encoding");

    const std::string text = DecodeSourceText(bytes);
    FUZZ_CHECK(IsValidUtf8(text), "the text of a file is no valid UTF-8");
    if (encoding == SourceEncoding::Windows1252) {
        const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        FUZZ_CHECK(decoded.toUcs4().size() == static_cast<qsizetype>(size),
                   "a Windows-1252 file does not give one character per byte");
    } else {
        const std::string_view unmarked = marked ? bytes.substr(ByteOrderMark.size()) : bytes;
        FUZZ_CHECK(!IsValidUtf8(unmarked) || text == unmarked,
                   "a UTF-8 file's text is not its own bytes");
    }
    return 0;
}
