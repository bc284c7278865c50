#pragma once
// A form's text read back into its objects: each object's heading, the
// properties it stores, and its children. Only what a picture of the layout
// needs is understood; everything else is kept as the text it stands as.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct FormObject {
    std::string keyword;  // "object", "inherited" or "inline", as written
    std::string name;     // empty for an unnamed object
    std::string className;
    // Name and value text as written; a value that runs over several lines
    // (a list, a collection, binary data, a string joined with "+") is joined
    // with one blank.
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<FormObject> children;

    // The value of a property, its name matched without regard to letter case.
    const std::string* Property(std::string_view propertyName) const;
    // An integer property; nothing when it is missing or not an integer.
    std::optional<long long> Integer(std::string_view propertyName) const;
    bool Inherited() const;
};

// Objects nested deeper than this are left out of the tree.
constexpr int MaxFormDepth = 64;

// The root object of a form's text, or nothing when the text holds no object.
// Lines that fit no part of the grammar are passed over, and an object the
// text does not close ends with the text.
std::optional<FormObject> ReadFormLayout(const std::vector<std::string>& lines);

// A text value: quoted pieces ('' for a quote inside), #nn character codes and
// "+" joins put together; codes above 255 become their Windows-1252 byte or "?".
// Reading stops at the first character that belongs to no text.
std::string TextValue(std::string_view value);
