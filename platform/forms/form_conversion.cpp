#include "platform/forms/form_conversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string_view>

#include "platform/base/errors.h"
#include "platform/forms/bounded_output.h"
#include "platform/forms/form_byte_reader.h"
#include "platform/forms/form_resource_header.h"
#include "platform/forms/form_value_text.h"

namespace {

// Real forms are at most a few megabytes; anything far larger is refused
// before it can exhaust memory.
constexpr std::size_t MaxFormSize = 64u << 20;
// A real form's text is about twice its size, but nesting puts up to 512
// blanks before a value of one byte: the text has a limit of its own, a
// multiple of the form's size, so memory follows the form and not its nesting.
constexpr std::size_t MaxFormTextSize = 4 * MaxFormSize;
constexpr std::size_t TextBytesPerFormByte = 16;
constexpr std::size_t TextBytesOfAnyForm = 64u << 10;

std::size_t TextLimitOf(std::size_t formSize) {
    return std::min(MaxFormTextSize, TextBytesPerFormByte * formSize + TextBytesOfAnyForm);
}
// Objects, lists and collections nest; a damaged file must not run the stack dry.
constexpr int MaxNesting = 256;
// Binary data of this many bytes or more goes on lines of its own, this many per line.
constexpr std::size_t BytesPerHexLine = 32;

// The type byte that starts every value.
namespace Code {
constexpr std::uint8_t Null = 0;
constexpr std::uint8_t List = 1;
constexpr std::uint8_t Int8 = 2;
constexpr std::uint8_t Int16 = 3;
constexpr std::uint8_t Int32 = 4;
constexpr std::uint8_t Extended = 5;
constexpr std::uint8_t String = 6;
constexpr std::uint8_t Ident = 7;
constexpr std::uint8_t False = 8;
constexpr std::uint8_t True = 9;
constexpr std::uint8_t Binary = 10;
constexpr std::uint8_t Set = 11;
constexpr std::uint8_t LString = 12;
constexpr std::uint8_t Nil = 13;
constexpr std::uint8_t Collection = 14;
constexpr std::uint8_t Single = 15;
constexpr std::uint8_t Currency = 16;
constexpr std::uint8_t Date = 17;
constexpr std::uint8_t WString = 18;
constexpr std::uint8_t Int64 = 19;
constexpr std::uint8_t Utf8String = 20;
constexpr std::uint8_t Double = 21;
constexpr std::uint8_t UInt64 = 22;
}  // namespace Code

// Prefix byte of an object: the high nibble marks it, the low bits say what follows.
constexpr std::uint8_t PrefixMarker = 0xF0;
constexpr std::uint8_t PrefixInherited = 0x01;
constexpr std::uint8_t PrefixPosition = 0x02;
constexpr std::uint8_t PrefixInline = 0x04;

constexpr std::string_view LineEnd = "\r\n";

class FormTextWriter {
  public:
    FormTextWriter(FormByteReader& reader, std::ostream& out) : reader_(reader), out_(out) {}

    void WriteObject(int level);

  private:
    // Counts one level of nesting for as long as it lives.
    class NestingGuard {
      public:
        explicit NestingGuard(int& depth) : depth_(depth) {
            if (++depth_ > MaxNesting)
                throw StreamError("Form nesting is too deep");
        }
        ~NestingGuard() { --depth_; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

      private:
        int& depth_;
    };

    void Indent(int level) { out_ << std::string(static_cast<std::size_t>(level) * 2, ' '); }
    // Ends a line and stops the conversion when the text can go no further.
    void EndLine() {
        out_ << LineEnd;
        if (!out_)
            throw StreamError("Cannot write the form's text", "cannot write its text");
    }
    void StartLine(int level) {
        EndLine();
        Indent(level);
    }

    void WriteProperties(int level);
    void WriteValue(std::uint8_t type, int level);
    void WriteList(int level);
    void WriteCollection(int level);
    void WriteBinary(int level);
    void WriteSet();
    std::int64_t ReadInteger(std::uint8_t type);
    double ReadDouble();

    FormByteReader& reader_;
    std::ostream& out_;
    int depth_ = 0;
};

bool IsIntegerType(std::uint8_t type) {
    return type == Code::Int8 || type == Code::Int16 || type == Code::Int32 || type == Code::Int64;
}

std::int64_t FormTextWriter::ReadInteger(std::uint8_t type) {
    switch (type) {
        case Code::Int8:
            return static_cast<std::int8_t>(reader_.ReadByte());
        case Code::Int16:
            return static_cast<std::int16_t>(reader_.ReadUInt16());
        case Code::Int32:
            return static_cast<std::int32_t>(reader_.ReadUInt32());
        case Code::Int64:
            return static_cast<std::int64_t>(reader_.ReadUInt64());
        default:
            throw StreamError("Form integer value expected");
    }
}

double FormTextWriter::ReadDouble() {
    const std::uint64_t bits = reader_.ReadUInt64();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void FormTextWriter::WriteObject(int level) {
    const NestingGuard guard(depth_);
    std::uint8_t prefix = 0;
    std::string position;
    if ((reader_.PeekByte() & PrefixMarker) == PrefixMarker) {
        prefix = reader_.ReadByte();
        if (prefix & PrefixPosition)
            position = " [" + std::to_string(ReadInteger(reader_.ReadByte())) + "]";
    }
    const std::string_view className = reader_.ReadShortString();
    if (className.empty())
        throw StreamError("Form object without a class name");
    const std::string_view name = reader_.ReadShortString();

    // With both bits set, inline wins: the object is a frame placed on the form.
    const char* keyword = (prefix & PrefixInline)      ? "inline"
                          : (prefix & PrefixInherited) ? "inherited"
                                                       : "object";
    Indent(level);
    out_ << keyword << ' ';
    if (!name.empty())
        out_ << name << ": ";
    out_ << className << position;
    EndLine();

    WriteProperties(level + 1);
    while (reader_.PeekByte() != 0)
        WriteObject(level + 1);
    reader_.ReadByte();
    Indent(level);
    out_ << "end";
    EndLine();
}

// Properties up to and including the empty name that ends them.
void FormTextWriter::WriteProperties(int level) {
    while (true) {
        const std::string_view name = reader_.ReadShortString();
        if (name.empty())
            return;
        Indent(level);
        out_ << name << " = ";
        WriteValue(reader_.ReadByte(), level);
        EndLine();
    }
}

void FormTextWriter::WriteValue(std::uint8_t type, int level) {
    switch (type) {
        case Code::List:
            return WriteList(level);
        case Code::Int8:
        case Code::Int16:
        case Code::Int32:
        case Code::Int64:
            out_ << ReadInteger(type);
            return;
        case Code::UInt64:
            out_ << reader_.ReadUInt64();
            return;
        case Code::Extended:
            out_ << FormFloatText(ExtendedValue(reader_.ReadBytes(10)));
            return;
        case Code::String:
            out_ << QuotedAnsiText(reader_.ReadShortString());
            return;
        case Code::LString:
            out_ << QuotedAnsiText(reader_.ReadBytes(reader_.ReadUInt32()));
            return;
        case Code::WString:
            out_ << QuotedUnicodeText(
                DecodeUtf16(reader_.ReadBytes(std::uint64_t{reader_.ReadUInt32()} * 2)));
            return;
        case Code::Utf8String:
            out_ << QuotedUnicodeText(DecodeUtf8(reader_.ReadBytes(reader_.ReadUInt32())));
            return;
        case Code::Ident:
            out_ << reader_.ReadShortString();
            return;
        case Code::False:
            out_ << "False";
            return;
        case Code::True:
            out_ << "True";
            return;
        case Code::Nil:
            out_ << "nil";
            return;
        case Code::Binary:
            return WriteBinary(level);
        case Code::Set:
            return WriteSet();
        case Code::Collection:
            return WriteCollection(level);
        case Code::Single: {
            const std::uint32_t bits = reader_.ReadUInt32();
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            out_ << FormFloatText(value) << 's';
            return;
        }
        case Code::Currency:
            // The stored value is the amount times 10000, written as it is.
            out_ << static_cast<std::int64_t>(reader_.ReadUInt64()) << 'c';
            return;
        case Code::Date:
            out_ << FormFloatText(ReadDouble()) << 'd';
            return;
        case Code::Double:
            out_ << FormFloatText(ReadDouble());
            return;
        default:
            throw StreamError("Unsupported form value type " + std::to_string(type));
    }
}

void FormTextWriter::WriteList(int level) {
    const NestingGuard guard(depth_);
    out_ << '(';
    while (true) {
        const std::uint8_t type = reader_.ReadByte();
        if (type == Code::Null)
            break;
        StartLine(level + 1);
        WriteValue(type, level + 1);
    }
    out_ << ')';
}

void FormTextWriter::WriteCollection(int level) {
    const NestingGuard guard(depth_);
    out_ << '<';
    while (true) {
        std::uint8_t type = reader_.ReadByte();
        if (type == Code::Null)
            break;
        std::string order;
        if (IsIntegerType(type)) {
            order = " [" + std::to_string(ReadInteger(type)) + "]";
            type = reader_.ReadByte();
        }
        if (type != Code::List)
            throw StreamError("Form collection item expected");
        StartLine(level + 1);
        out_ << "item" << order;
        EndLine();
        WriteProperties(level + 2);
        Indent(level + 1);
        out_ << "end";
    }
    out_ << '>';
}

void FormTextWriter::WriteBinary(int level) {
    const std::string_view data = reader_.ReadBytes(reader_.ReadUInt32());
    out_ << '{';
    if (data.size() < BytesPerHexLine) {
        out_ << HexText(data) << '}';
        return;
    }
    for (std::size_t at = 0; at < data.size(); at += BytesPerHexLine) {
        StartLine(level + 1);
        out_ << HexText(data.substr(at, BytesPerHexLine));
    }
    out_ << '}';
}

void FormTextWriter::WriteSet() {
    out_ << '[';
    const char* separator = "";
    while (true) {
        const std::string_view element = reader_.ReadShortString();
        if (element.empty())
            break;
        out_ << separator << element;
        separator = ", ";
    }
    out_ << ']';
}

// Converts into `out` until the text is done or passes `limit` characters.
// True when it passed the limit; the output then holds the first `limit`
// characters, and the conversion stopped there. A text that passes its
// form's own limit first raises StreamError.
bool ConvertFormBytes(std::string_view bytes, std::ostream& out, std::size_t limit) {
    if (bytes.size() > MaxFormSize)
        throw StreamError("Form file is too large", "too large for a form");
    const std::size_t ownLimit = TextLimitOf(bytes.size());
    const std::string_view stream = FormStreamOf(bytes);
    FormByteReader reader(stream);
    reader.ReadBytes(4);  // the signature, checked with the header
    if (!out)
        throw StreamError("Cannot write the form's text", "cannot write its text");
    BoundedOutput bounded(out.rdbuf(), std::min(limit, ownLimit));
    std::ostream text(&bounded);
    text.imbue(out.getloc());
    try {
        FormTextWriter(reader, text).WriteObject(0);
    } catch (const StreamError& error) {
        // Once the text is past the limit, what the rest of the form holds
        // no longer matters.
        if (!bounded.Overflowed()) {
            if (!error.Reason().empty())
                throw;
            // Where in the file the form stopped making sense.
            const auto at =
                static_cast<std::size_t>(stream.data() - bytes.data()) + reader.Position();
            throw StreamError(error.what(), "damaged at byte " + std::to_string(at));
        }
    }
    // Whatever follows the root object is not part of the form.
    if (bounded.Overflowed() && ownLimit < limit)
        throw StreamError("The form's text is too large", "its text is too large for its size");
    return bounded.Overflowed();
}

std::string ReadFormBytes(std::istream& in) {
    std::string bytes;
    char chunk[16 * 1024];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > MaxFormSize)
            throw StreamError("Form file is too large", "too large for a form");
    }
    if (in.bad())
        throw StreamError("Cannot read the form file", "cannot be read");
    return bytes;
}

void ConvertWholeForm(std::string_view bytes, std::ostream& out) {
    if (ConvertFormBytes(bytes, out, MaxFormTextSize))
        throw StreamError("The form's text is too large", "its text is too large");
}

}  // namespace

void ConvertFormToText(std::istream& in, std::ostream& out) {
    ConvertWholeForm(ReadFormBytes(in), out);
}

std::string ConvertFormBytesToText(const std::string& bytes) {
    std::ostringstream out;
    ConvertWholeForm(bytes, out);
    return std::move(out).str();
}

bool ConvertFormToPrintableText(std::istream& in, std::ostream& out, std::size_t printable) {
    return ConvertFormBytes(ReadFormBytes(in), out, printable + 1);
}
