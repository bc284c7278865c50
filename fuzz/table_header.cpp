// The Paradox and dBASE table readers: the first byte of the input picks the
// table file's extension (which picks the reader), the rest is the file. A
// table either lists its fields or is refused with a message; every field it
// lists has a known type code and a positive display width.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/base/errors.h"
#include "platform/base/short_text.h"
#include "platform/tables/table_reading.h"
#include "platform/tables/tables.h"
#include "printers/table_listing.h"

namespace {

// .DB and no extension are Paradox, .DBF dBASE; any other extension lets the
// header decide.
const char* const Extensions[] = {".DB", ".DBF", "", ".dat"};

void CheckFields(const std::vector<TableField>& fields) {
    FUZZ_CHECK(!fields.empty(), "a table is listed without fields");
    for (const TableField& field : fields) {
        FUZZ_CHECK(field.DataType >= 0 && field.DataType <= 16, "a field type outside 0..16");
        FUZZ_CHECK(field.DisplayWidth > 0, "a field without display width");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    // Both readers straight on the header bytes, whatever the file's name.
    const TableHeader header(bytes.substr(0, TableHeader::MaxBytes));
    for (auto* reader : {&ReadParadoxFields, &ReadDbaseFields}) {
        try {
            CheckFields(reader("TABLE", header));
        } catch (const PlatformError&) {
            // A refusal with a message is what a damaged table gets.
        }
    }

    // The whole way from a file named by a form to the listing.
    const std::string path = FuzzFolder() + "/TABLE" + Extensions[data[0] % 4];
    WriteFuzzFile(path, bytes);
    try {
        const std::vector<std::string> listing = TableListing(path);
        FUZZ_CHECK(listing.size() > 3, "a table listing without field lines");
        for (const std::string& line : listing)
            FUZZ_CHECK(CharacterCount(line) <= 255, "a listing line longer than 255 characters");
    } catch (const PlatformError&) {
    }
    std::remove(path.c_str());
    return 0;
}
