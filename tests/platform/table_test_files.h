/*
 * Helpers shared by the table reader's tests: they locate sample files, read and write files as
 * raw bytes, patch little-endian values into a byte string, and compare what ReadTableFields
 * returns or raises against what a test expects. With the patching helpers a test can alter bytes
 * of a sample and write it back before reading it as a table.
 */
#pragma once
// Files and checks shared by the table reader's tests.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/tables/tables.h"

inline std::string TableSample(const std::string& file) {
    // Samples are found from QOR_SOURCE_DIR rather than the working folder.
    return std::string(QOR_SOURCE_DIR) + "/tests/data/tables/" + file;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // An ASSERT in a helper returning void ends only this helper, not the calling test.
    ASSERT_TRUE(out.good()) << path;
}

inline void Put8(std::string& bytes, std::size_t at, unsigned value) {
    // at() throws std::out_of_range for a position past the end, so a patch never grows the
    // string.
    bytes.at(at) = static_cast<char>(value & 0xFF);
}

// Low byte first, and only 16 bits kept: 0x1234 puts 0x34 at `at` and 0x12 at `at + 1`.
inline void Put16(std::string& bytes, std::size_t at, unsigned value) {
    Put8(bytes, at, value);
    Put8(bytes, at + 1, value >> 8);
}

struct ExpectedField {
    std::string label;
    std::string type;  // the type's name
    int width;
};

inline std::string TypeName(int code) {
    // A code outside the table yields a name that matches no expected type, so the check fails
    // with a readable message instead of indexing out of bounds.
    if (code < 0 || code >= static_cast<int>(std::size(FieldTypeNames)))
        return "code out of range";
    return FieldTypeNames[code];
}

inline void ExpectFields(const std::vector<TableField>& fields,
                         const std::vector<ExpectedField>& expected) {
    // This stops before fields[i] is indexed past its end when the counts differ.
    ASSERT_EQ(fields.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(fields[i].DisplayLabel, expected[i].label);
        EXPECT_EQ(TypeName(fields[i].DataType), expected[i].type);
        EXPECT_EQ(fields[i].DisplayWidth, expected[i].width);
    }
}

// The message of the PlatformError that reading `path` raises; a failure when
// the table reads or anything else is thrown.
inline std::string TableError(const std::string& path) {
    try {
        const auto fields = ReadTableFields(path);
        ADD_FAILURE() << path << " read as a table of " << fields.size() << " fields";
    } catch (const PlatformError& error) {
        return error.what();
    }
    // Reached only after ADD_FAILURE. The empty string then also fails any comparison with an
    // expected message.
    return {};
}
