#include "platform/base/code_page.h"

#include <array>
#include <cctype>
#include <memory>
#include <vector>

#include <QList>
#include <QString>
#include <QStringDecoder>

#include "platform/base/windows1252.h"

namespace {

constexpr char32_t Unassigned = 0;

// A character Windows leaves unassigned comes out of the converters as a
// replacement, a substitute or a private-use character (the best fit tables);
// the published tables have nothing there.
char32_t Assigned(const QString& text, bool error) {
    const QList<uint> codes = text.toUcs4();
    if (error || codes.size() != 1)
        return Unassigned;
    const char32_t code = codes.front();
    if (code == 0xFFFD || code == 0x1A || (code >= 0xE000 && code <= 0xF8FF))
        return Unassigned;
    return code;
}

// A code page read once through its converter into tables: one byte, and
// for the double-byte pages (932, 936, 949, 950) every lead byte with every
// trail byte.
class CodePageTable {
  public:
    explicit CodePageTable(const std::string& converter) : name_(converter) {
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = static_cast<char>(b);
            bool error = false;
            const QString text = DecodeAlone(QByteArrayView(&byte, 1), error);
            // A lead byte alone gives nothing yet: its character needs the next byte.
            lead_[b] = text.isEmpty() && !error;
            single_[b] = Assigned(text, error);
        }
        for (int b = 0x80; b <= 0xFF; ++b) {
            if (!lead_[b])
                continue;
            auto& row = pairs_[b - 0x80];
            row = std::make_unique<std::array<char32_t, 256>>();
            for (int t = 0; t <= 0xFF; ++t) {
                const char pair[2] = {static_cast<char>(b), static_cast<char>(t)};
                bool error = false;
                const QString text = DecodeAlone(QByteArrayView(pair, 2), error);
                (*row)[t] = Assigned(text, error);
            }
        }
    }

    const std::string& Name() const { return name_; }

    std::string Decode(std::string_view bytes) const {
        std::u32string codes;
        codes.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b < 0x80) {
                codes += b;
                continue;
            }
            if (lead_[b] && i + 1 < bytes.size()) {
                const char32_t pair = (*pairs_[b - 0x80])[static_cast<unsigned char>(bytes[i + 1])];
                if (pair != Unassigned) {
                    codes += pair;
                    ++i;
                    continue;
                }
            }
            codes += single_[b] != Unassigned ? single_[b] : b;
        }
        return QString::fromUcs4(codes.data(), static_cast<qsizetype>(codes.size())).toStdString();
    }

  private:
    // A fresh converter for every piece: resetting one does not reliably
    // clear its state on every Qt.
    QString DecodeAlone(QByteArrayView bytes, bool& error) const {
        QStringDecoder decoder(name_.c_str());
        QString text = decoder(bytes);
        error = decoder.hasError();
        return text;
    }

    std::string name_;
    std::array<char32_t, 256> single_{};
    std::array<bool, 256> lead_{};
    std::array<std::unique_ptr<std::array<char32_t, 256>>, 128> pairs_;
};

std::unique_ptr<CodePageTable>& Chosen() {
    static std::unique_ptr<CodePageTable> chosen;  // null: Windows-1252
    return chosen;
}

std::string Lower(std::string_view name) {
    std::string lower;
    for (const char c : name)
        if (c != ' ')
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The Windows code page numbers, with or without "cp" or "windows-" before them.
std::optional<std::string> ByNumber(const std::string& lower) {
    std::string digits = lower;
    for (const char* prefix : {"windows-", "windows", "cp", "ms"})
        if (digits.starts_with(prefix)) {
            digits.erase(0, std::string_view(prefix).size());
            break;
        }
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int number = std::stoi(digits);
    if (number == 874 || (number >= 1250 && number <= 1258))
        return "windows-" + digits;
    switch (number) {
        case 932:
            return "windows-31j";
        case 936:
        case 949:
        case 950:
            return "windows-" + digits;
        case 20866:
            return "koi8-r";
        case 21866:
            return "koi8-u";
        default:
            break;
    }
    // The old DOS code pages: 437, 850, 866, ...
    if (number >= 437 && number <= 869)
        return "ibm-" + digits;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CodePageConverterName(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower.empty())
        return std::nullopt;
    const std::string converter = ByNumber(lower).value_or(lower);
    // A UTF-8 file is told by its bytes; UTF-16 and UTF-32 are no code pages of sources.
    if (converter.starts_with("utf") || converter.starts_with("ucs"))
        return std::nullopt;
    QStringDecoder decoder(converter.c_str());
    if (!decoder.isValid())
        return std::nullopt;
    // Only byte-oriented code pages that keep ASCII as it is read a Pascal source.
    const QString ascii = decoder(QByteArrayView("begin end;"));
    if (decoder.hasError() || ascii != QLatin1String("begin end;"))
        return std::nullopt;
    return converter;
}

bool SetLegacyCodePage(std::string_view name) {
    if (name.empty()) {
        Chosen().reset();
        return true;
    }
    const auto converter = CodePageConverterName(name);
    if (!converter)
        return false;
    // Windows-1252 keeps its own table, the one every file used before.
    if (*converter == "windows-1252" || *converter == "1252") {
        Chosen().reset();
        return true;
    }
    if (!Chosen() || Chosen()->Name() != *converter)
        Chosen() = std::make_unique<CodePageTable>(*converter);
    return true;
}

std::string LegacyCodePageName() {
    return Chosen() ? Chosen()->Name() : "windows-1252";
}

std::string LegacyToUtf8(std::string_view bytes) {
    return Chosen() ? Chosen()->Decode(bytes) : Windows1252ToUtf8(bytes);
}
