/*
 * Turns the shell command's arguments into a CommandLine, or into the error message to show
 * instead. --help and --version are looked for first; then each argument is a file or an option,
 * long or one-letter, whose value is joined to it or is the next argument. Valued options are
 * applied through Apply; the on/off flags are recorded in order as option and value pairs. After
 * all arguments are read, the chosen action's rules are checked: --form-text and --table stand
 * alone with one file, and a print needs a file and only one kind of destination.
 */
#include "cli/options.h"

#include <span>

const char* const Usage =
    "Usage: qor-print [-o FILE | -P QUEUE [-O NAME=VALUE]...] [--pages RANGE]\n"
    "                 [--encoding CP] [--kind KIND] [--boxes|--no-boxes]\n"
    "                 [--numbered|--no-numbered] [--summary|--no-summary]\n"
    "                 [--include-dfm|--no-include-dfm] [--db-structure|--no-db-structure]\n"
    "                 [--form|--no-form] FILE...\n"
    "       qor-print [--encoding CP] --form-text FORM\n"
    "       qor-print [--encoding CP] --table TABLE\n"
    "       qor-print --help | --version\n"
    "\n"
    "Prints each FILE as the Print button of the window does: a project (.dpr, .dpk,\n"
    ".lpr, .lpi) with the units it names or its .lpi or .dproj lists, a Lazarus\n"
    "package (.lpk) with its units, a unit (.pas, .inc, .pp) with its summary and\n"
    "form, a text file (.txt) or a form (.dfm, .xfm, .lfm) with the tables it names.\n"
    "A FILE \"-\" is read from standard input. Sources may be UTF-8 or in a Windows\n"
    "code page (Windows-1252 unless --encoding or the settings name another); a\n"
    "file that is no text is refused. Several FILEs print one after another into\n"
    "the same output, the running page counting on. The options start from the\n"
    "saved settings; the flags change them for this run only and nothing is saved.\n"
    "\n"
    "  -o, --pdf FILE      print into one PDF file (a file that is no PDF is never\n"
    "                      overwritten); \"-o -\" writes it to standard output\n"
    "  -P, --printer QUEUE print on a CUPS queue (default: the default queue)\n"
    "  -O, --option NAME=VALUE\n"
    "                      pass a job option to the queue (number-up=2, copies=2,\n"
    "                      sides=two-sided-long-edge); may be repeated\n"
    "  --pages RANGE       only pages RANGE of the whole run: 3, 2-5 or 7-; each\n"
    "                      prints as in the whole run (on a queue: page-ranges)\n"
    "  --encoding CP       the code page of files that are not UTF-8 and of the\n"
    "                      names in forms and tables: 1250, 1251, 1253, 1254, 1257,\n"
    "                      932, 936, 949, 950, koi8-r, cp1251, windows-1251, gbk,\n"
    "                      shift_jis, ... (default: the settings' [qor16] CodePage,\n"
    "                      else 1252)\n"
    "  --kind KIND         what \"-\" holds: pas (the default), txt, dfm or dpr; a\n"
    "                      project from standard input finds its units from the\n"
    "                      current folder\n"
    "  --boxes             frame each page and box procedure headings (\"Boxes\")\n"
    "  --numbered          number the lines (\"Numbered\")\n"
    "  --summary           follow each unit by its summary (\"Summary\")\n"
    "  --include-dfm       follow each unit by its form file (\"Include DFM\")\n"
    "  --db-structure      follow each form by the fields of its tables (\"DB Structure\",\n"
    "                      turns \"Include DFM\" on)\n"
    "  --form              follow each form by a picture of its layout (\"Form\")\n"
    "  --form-text FORM    write the text form of a form to standard output (a form\n"
    "                      saved as text is written as it is)\n"
    "  --table TABLE       write the field listing of a Paradox or dBASE table\n"
    "  -h, --help          show this text\n"
    "  --version           show the program's name and version\n"
    "\n"
    "An option's value may follow it (--pdf FILE, -o FILE) or be joined to it\n"
    "(--pdf=FILE, -oFILE). After \"--\" every argument is a FILE.\n"
    "\n"
    "An error's first line is the program's own; the next says which file failed\n"
    "and why.\n"
    "\n"
    "Exit status: 0 when every FILE ends with \"Done!\", 1 when one ends with an\n"
    "error text on the status line, 2 when an error stopped one or the command\n"
    "line makes no sense; the worst of them.\n";

namespace {

// "--name" turns the option on and "--no-name" turns it off; flags have no one-letter form.
struct Flag {
    const char* name;
    PrintOption option;
};

const Flag Flags[] = {
    {"boxes", CanvasModeOption},         {"numbered", NumberedOption},
    {"summary", SummaryOption},          {"include-dfm", IncludeDfmOption},
    {"db-structure", DbStructureOption}, {"form", FormPictureOption},
};

enum class Valued { Pdf, Printer, FormText, Table, Encoding, Kind, Pages, JobOption };

// An option that takes a value, by long name and, where it has one, by letter.
struct ValuedOption {
    const char* name;
    char letter;  // 0: long form only
    Valued what;
};

// Only --pdf, --printer and --option have letters: -o, -P and -O.
const ValuedOption ValuedOptions[] = {
    {"pdf", 'o', Valued::Pdf},          {"printer", 'P', Valued::Printer},
    {"form-text", 0, Valued::FormText}, {"table", 0, Valued::Table},
    {"encoding", 0, Valued::Encoding},  {"kind", 0, Valued::Kind},
    {"pages", 0, Valued::Pages},        {"option", 'O', Valued::JobOption},
};

// The kinds a source read from standard input may be, by their extension.
const char* const StandardInputKinds[] = {"pas", "inc", "pp",  "txt", "dfm",
                                          "xfm", "lfm", "dpr", "lpr"};

using Result = std::variant<CommandLine, std::string>;

// Applies one valued option; an error message when it makes no sense.
std::optional<std::string> Apply(CommandLine& line, Valued what, const std::string& shown,
                                 const std::string& value) {
    // Returns nothing on success; `shown` is the option as it was typed, "--pdf" or "-o", so the
    // message names what the user wrote.
    switch (what) {
        case Valued::Pdf:
            // An empty PDF name would fall back to the default printer.
            if (value.empty())
                return shown + " needs a value";
            line.pdf = value;
            break;
        case Valued::Printer:
            // An empty queue name is kept as given; only that the queue is set counts against
            // --pdf below.
            line.queue = value;
            break;
        case Valued::Encoding:
            if (value.empty())
                return shown + " needs a value";
            line.encoding = value;
            break;
        case Valued::Kind: {
            std::string lower;
            // Only ASCII letters are lowered: "--kind DFM" is kept as "dfm".
            for (const char c : value)
                lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            bool known = false;
            for (const char* kind : StandardInputKinds)
                known = known || lower == kind;
            if (!known)
                return shown + " takes pas, txt, dfm or dpr, not " + value;
            line.kind = lower;
            break;
        }
        case Valued::Pages:
            line.pages = ParsePageRange(value);
            if (!line.pages)
                return shown + " takes a page, a range or an open range (3, 2-5, 7-), not " + value;
            break;
        case Valued::JobOption: {
            // Split at the first "=": "copies=2" gives "copies" and "2", "a=b=c" gives "a" and
            // "b=c"; "=2" is refused for its empty name, while "copies=" passes with an empty
            // value.
            const auto equals = value.find('=');
            if (equals == std::string::npos || equals == 0)
                return shown + " takes NAME=VALUE, not " + value;
            line.jobOptions.emplace_back(value.substr(0, equals), value.substr(equals + 1));
            break;
        }
        case Valued::FormText:
        case Valued::Table:
            if (line.action != CommandLine::Action::Print)
                return "only one --form-text or --table at a time";
            line.action = what == Valued::FormText ? CommandLine::Action::FormText
                                                   : CommandLine::Action::Table;
            // The named file goes in front of any file already read; the check after the loop then
            // demands that it is the only one.
            line.files.insert(line.files.begin(), value);
            break;
    }
    return std::nullopt;
}

// Looked for before anything is parsed, so "--bogus --help" shows the help rather than an error;
// the first one found wins, and a "--help" after "--" is a file name.
std::optional<CommandLine::Action> HelpOrVersion(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h")
            return CommandLine::Action::Help;
        if (arg == "--version")
            return CommandLine::Action::Version;
    }
    return std::nullopt;
}

}  // namespace

Result ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    if (const auto action = HelpOrVersion(args)) {
        line.action = *action;
        return line;
    }
    bool printOptions = false;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-" alone is a file, standard input by the usage; so is any argument not starting with
        // "-", and every argument after "--".
        if (onlyFiles || arg.size() < 2 || arg[0] != '-') {
            line.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        // --name, --name=value, -x, -xvalue
        const bool longForm = arg[1] == '-';
        // "--pdf=out.pdf" gives the name "pdf" and the joined value "out.pdf"; "-oout.pdf" gives
        // "o" and "out.pdf", since a short option's name is its one letter.
        const std::size_t equals = longForm ? arg.find('=') : std::string::npos;
        const std::string name =
            longForm ? arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2)
                     : arg.substr(1, 1);
        const std::string shown = (longForm ? "--" : "-") + name;
        std::optional<std::string> joined;
        if (longForm && equals != std::string::npos)
            joined = arg.substr(equals + 1);
        else if (!longForm && arg.size() > 2)
            joined = arg.substr(2);

        std::optional<std::string> error;
        bool known = false;
        // Names and letters in the table are distinct, so at most one entry matches.
        for (const ValuedOption& option : ValuedOptions) {
            if (longForm ? name != option.name : name[0] != option.letter)
                continue;
            known = true;
            // The value is joined to the option or is the next argument.
            if (!joined && i + 1 < args.size())
                joined = args[++i];
            error = joined ? Apply(line, option.what, shown, *joined) : shown + " needs a value";
            // Notes options that only a print uses; --encoding is also allowed with --form-text
            // and --table.
            printOptions |= option.what != Valued::FormText && option.what != Valued::Table &&
                            option.what != Valued::Encoding;
        }
        // A one-letter option is looked for among the valued options only.
        for (const Flag& flag : longForm ? std::span(Flags) : std::span<const Flag>()) {
            const bool on = name == flag.name;
            if (!on && name != std::string("no-") + flag.name)
                continue;
            known = true;
            // "--boxes=yes" is refused: a flag's meaning is in its name alone.
            if (joined)
                error = shown + " takes no value";
            line.options.push_back({flag.option, on});
            printOptions = true;
        }
        // Parsing stops at the first unknown option or error; later arguments are not looked at.
        if (!known)
            return "unknown option " + arg;
        if (error)
            return *error;
    }

    if (line.action == CommandLine::Action::FormText || line.action == CommandLine::Action::Table) {
        const char* option =
            line.action == CommandLine::Action::FormText ? "--form-text" : "--table";
        // "--table t.db x.pas" fails for its second file, "--table t.db --boxes" for the print
        // option.
        if (line.files.size() != 1 || printOptions)
            return std::string(option) + " takes one file and no other option";
        return line;
    }
    // A print, the default action, needs at least one FILE.
    if (line.files.empty())
        return "no FILE to print";
    // -o and -P together are refused, and -O with a PDF, because the job options go only to a
    // queue.
    if (!line.pdf.empty() && line.queue)
        return "--pdf and --printer exclude each other";
    if (!line.pdf.empty() && !line.jobOptions.empty())
        return "-O passes options to a print queue, not to a PDF";
    return line;
}
