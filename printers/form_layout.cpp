/*
 * Turns the text of a form file into a tree of FormObject. LayoutReader takes one trimmed line at
 * a time: it opens an object on an object, inherited or inline heading, closes it on "end", and
 * stores name = value lines on the innermost open object. A value that leaves brackets open or
 * ends in "+" pulls the following lines into itself until it balances. Only the first finished
 * root is kept. TextValue separately turns a stored string value into UTF-8 text.
 */
#include "printers/form_layout.h"

#include <algorithm>
#include <charconv>

#include <QString>

#include "platform/base/code_page.h"

namespace {

// Only blanks and tabs are stripped; an all-blank line gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// ASCII case is ignored and the lengths must match, so "objects" is not "object".
bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// How a value line leaves the brackets of lists "(", collections "<" and
// binary data "{" (quoted text does not count), and whether it ends with a
// "+" that joins the next line's text to it.
struct LineBalance {
    int open = 0;
    bool joinsNext = false;
};

// A doubled '' inside a string toggles quoting twice and leaves it unchanged. last ends as a quote
// mark when the final non-blank character lies inside quotes, so a "+" inside text is no join:
// "'a+' +" joins the next line, "'a+'" does not.
LineBalance BalanceOf(std::string_view line) {
    LineBalance balance;
    bool quoted = false;
    char last = ' ';
    for (const char c : line) {
        if (c == '\'') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == '(' || c == '<' || c == '{')
                ++balance.open;
            else if (c == ')' || c == '>' || c == '}')
                --balance.open;
        }
        if (c != ' ' && c != '\t')
            last = quoted ? '\'' : c;
    }
    balance.joinsNext = last == '+';
    return balance;
}

// "Name: Class [n]", "Class [n]" or "Name: Class" after the keyword.
void ReadHeading(std::string_view rest, FormObject& object) {
    // The "[n]" part is dropped before the colon is looked for; with no colon the whole rest is
    // the class and name stays empty.
    if (const auto position = rest.find('['); position != std::string_view::npos)
        rest = Trimmed(rest.substr(0, position));
    const auto colon = rest.find(':');
    if (colon == std::string_view::npos) {
        object.className = std::string(rest);
        return;
    }
    object.name = std::string(Trimmed(rest.substr(0, colon)));
    object.className = std::string(Trimmed(rest.substr(colon + 1)));
}

std::optional<FormObject> Heading(std::string_view line) {
    // A line with "=" is always a property, even one starting with a keyword; a bare keyword with
    // no blank after it is no heading.
    if (line.find('=') != std::string_view::npos)
        return std::nullopt;
    const auto space = line.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view keyword = line.substr(0, space);
    if (!SameLetters(keyword, "object") && !SameLetters(keyword, "inherited") &&
        !SameLetters(keyword, "inline"))
        return std::nullopt;
    FormObject object;
    object.keyword = std::string(keyword);
    ReadHeading(Trimmed(line.substr(space + 1)), object);
    return object;
}

bool NamesProperty(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    });
}

class LayoutReader {
  public:
    void Line(std::string_view raw) {
        const std::string_view line = Trimmed(raw);
        if (continuing_) {
            Continue(line);
            return;
        }
        if (done_ || line.empty())
            return;
        // Continuation lines never reach this point, so a value line that reads like "end" or a
        // heading stays part of the value.
        if (auto object = Heading(line)) {
            Open(std::move(*object));
            return;
        }
        if (SameLetters(line, "end")) {
            Close();
            return;
        }
        if (const auto equals = line.find('='); equals != std::string_view::npos)
            Property(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)));
    }

    std::optional<FormObject> Root() {
        while (!open_.empty())
            Close();
        return std::move(root_);
    }

  private:
    void Open(FormObject object) {
        // Past MaxFormDepth, and inside any skipped object, only a count is kept so that the
        // matching "end" lines still pair up.
        if (open_.size() >= static_cast<std::size_t>(MaxFormDepth) || skipped_ > 0) {
            ++skipped_;
            return;
        }
        open_.push_back(std::move(object));
    }

    void Close() {
        if (skipped_ > 0) {
            --skipped_;
            return;
        }
        if (open_.empty())
            return;
        FormObject object = std::move(open_.back());
        open_.pop_back();
        // Closing the outermost object finishes the form, and lines after it are ignored.
        if (open_.empty()) {
            root_ = std::move(object);
            done_ = true;
        } else {
            open_.back().children.push_back(std::move(object));
        }
    }

    void Property(std::string_view name, std::string_view value) {
        // A property outside any object, inside a skipped one, or whose name has characters other
        // than letters, digits, "_" and "." is dropped, but its value is still tracked so its
        // continuation lines are consumed.
        if (open_.empty() || skipped_ > 0 || !NamesProperty(name)) {
            Track(value, nullptr);
            return;
        }
        auto& properties = open_.back().properties;
        properties.emplace_back(std::string(name), std::string(value));
        // The pointer stays valid while continuation lines arrive, because no property is added
        // until the value ends.
        Track(value, &properties.back().second);
    }

    // A value whose brackets stay open, or that ends with "+", goes on.
    void Track(std::string_view text, std::string* value) {
        const LineBalance balance = BalanceOf(text);
        // Example: "Lines = (" gives depth 1, "'a'" keeps it, and ")" returns it to 0 and ends the
        // value.
        depth_ = std::max(0, depth_ + balance.open);
        continuing_ = depth_ > 0 || balance.joinsNext;
        value_ = continuing_ ? value : nullptr;
    }

    void Continue(std::string_view line) {
        if (value_ != nullptr) {
            *value_ += ' ';
            *value_ += line;
        }
        Track(line, value_);
    }

    std::vector<FormObject> open_;  // the objects not yet ended, outermost first
    std::optional<FormObject> root_;
    int skipped_ = 0;  // objects open below the deepest kept level
    // Brackets still open, summed over the current value's lines.
    int depth_ = 0;
    bool continuing_ = false;
    // The property text that continuation lines go to; null when the value is dropped.
    std::string* value_ = nullptr;
    bool done_ = false;
};

// Texts are UTF-8; a code up to 255 is a character of the form's own code page.
void AppendCode(std::string& text, unsigned long code) {
    // #233 becomes the form code page's character for that byte; larger codes are Unicode, and
    // codes past U+10FFFF become "?".
    if (code <= 0xFF) {
        text += LegacyToUtf8(std::string(1, static_cast<char>(code)));
        return;
    }
    const char32_t wide = code <= 0x10FFFF ? static_cast<char32_t>(code) : U'?';
    text += QString::fromUcs4(&wide, 1).toStdString();
}

}  // namespace

const std::string* FormObject::Property(std::string_view propertyName) const {
    for (const auto& [key, value] : properties)
        if (SameLetters(key, propertyName))
            return &value;
    return nullptr;
}

std::optional<long long> FormObject::Integer(std::string_view propertyName) const {
    const std::string* value = Property(propertyName);
    if (value == nullptr)
        return std::nullopt;
    const std::string_view text = Trimmed(*value);
    long long number = 0;
    // from_chars takes a leading minus but no "+" or "$" hex, and any text after the digits, as in
    // "12px", gives nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

bool FormObject::Inherited() const {
    return SameLetters(keyword, "inherited");
}

std::optional<FormObject> ReadFormLayout(const std::vector<std::string>& lines) {
    LayoutReader reader;
    for (const std::string& line : lines)
        reader.Line(line);
    return reader.Root();
}

// Example: 'It''s'#13#10+'ok' gives It's, CR, LF, ok. An unterminated quote takes the rest of the
// value; "#" with no digits, or any other character, ends the reading.
std::string TextValue(std::string_view value) {
    std::string text;
    std::size_t i = 0;
    const std::size_t size = value.size();
    while (i < size) {
        const char c = value[i];
        if (c == ' ' || c == '\t' || c == '+') {
            ++i;
        } else if (c == '\'') {
            for (++i; i < size; ++i) {
                if (value[i] != '\'') {
                    text += value[i];
                } else if (i + 1 < size && value[i + 1] == '\'') {
                    text += '\'';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        } else if (c == '#') {
            unsigned long code = 0;
            std::size_t digits = 0;
            for (++i; i < size && value[i] >= '0' && value[i] <= '9'; ++i, ++digits)
                code = std::min(code * 10 + static_cast<unsigned long>(value[i] - '0'), 0x110000UL);
            if (digits == 0)
                break;
            AppendCode(text, code);
        } else {
            break;
        }
    }
    return text;
}
