#pragma once
// The six options of a print, in the order of the window's boxes, and the
// keys under which the settings file keeps them.
enum PrintOption {
    IncludeDfmOption,   // "Include DFM"
    CanvasModeOption,   // "Boxes"
    NumberedOption,     // "Numbered"
    SummaryOption,      // "Summary"
    DbStructureOption,  // "DB Structure"
    FormPictureOption,  // "Form"
    PrintOptionCount,
};

// The settings file, in the user's settings folder.
inline constexpr const char* SettingsFileName = "THEQOR16.INI";

// The program's own keys, which the old settings did not have, keep to a
// section of their own: the code page of files that are not UTF-8.
inline constexpr const char* OwnSettingsSection = "qor16";
inline constexpr const char* CodePageKey = "CodePage";

struct OptionKey {
    const char* key;  // in the "setup" section
    bool fallback;
};

inline constexpr OptionKey OptionKeys[PrintOptionCount] = {
    {"DFM", false},     {"box", true},  {"line", true},
    {"summary", false}, {"DBS", false}, {"FORM", false},
};
