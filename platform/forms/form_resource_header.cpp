#include "platform/forms/form_resource_header.h"

#include <cstdint>
#include <string>

#include "platform/base/errors.h"
#include "platform/forms/form_byte_reader.h"

namespace {

constexpr std::string_view Signature = "TPF0";
constexpr std::uint8_t OrdinalMarker = 0xFF;
constexpr std::uint16_t RcData = 10;
const char* const NotAFormReason = "not a form file";

// A resource name is either 0xFF and a 16-bit ordinal or a zero-terminated string.
void SkipResourceName(FormByteReader& reader) {
    if (reader.PeekByte() == OrdinalMarker) {
        reader.ReadByte();
        reader.ReadUInt16();
        return;
    }
    while (reader.ReadByte() != 0) {
    }
}

std::string_view StreamBehindHeader(std::string_view file) {
    FormByteReader reader(file);
    reader.ReadByte();  // the marker of an ordinal type
    if (reader.ReadUInt16() != RcData)
        throw StreamError("Form resource is not of type RCDATA", NotAFormReason);
    SkipResourceName(reader);
    reader.ReadUInt16();  // memory flags
    const std::uint32_t size = reader.ReadUInt32();
    // A stream shorter than its size was damaged on the way (end-of-line conversion, cut off).
    if (size > reader.Remaining())
        throw StreamError("Form resource is shorter than its header says",
                          "damaged at byte " + std::to_string(file.size()));
    return file.substr(reader.Position(), size);
}

}  // namespace

std::string_view FormStreamOf(std::string_view file) {
    if (file.empty())
        throw StreamError("Form file is empty", "not a form file (it is empty)");
    std::string_view stream = file;
    if (static_cast<std::uint8_t>(file[0]) == OrdinalMarker) {
        try {
            stream = StreamBehindHeader(file);
        } catch (const StreamError& error) {
            // A header cut short is no form header at all.
            if (!error.Reason().empty())
                throw;
            throw StreamError(error.what(), NotAFormReason);
        }
    }
    if (stream.substr(0, Signature.size()) != Signature)
        throw StreamError("Not a binary form", NotAFormReason);
    return stream;
}
