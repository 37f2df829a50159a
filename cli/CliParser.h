// The command line of every travik-cli command: each command describes its arguments and
// options once (CliCommand), and that description drives the parsing (through Qt's
// QCommandLineParser), the help text, the usage errors and the manual page.
//
// A usage error (an unknown option, a missing or malformed value, a missing argument)
// throws CliUsageError; main() prints it with the command's synopsis and exits with
// status 2. A refusal of a file or of what the map holds is a TravikError: status 1.
#pragma once

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace travik {

// A fault of the command line itself: exit status 2.
class CliUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CliOption {
    std::string Name;   // without the dashes: "scale"
    std::string Value;  // the value's name in the help ("N"); empty for a flag
    std::string Help;   // one sentence, Russian
};

class CliArgs;

struct CliCommand {
    std::string Name;         // "dxf"
    std::string Summary;      // one line for the list of commands
    std::string Synopsis;     // "КАРТА --scale N --out ФАЙЛ.dxf [--layers-dir ПАПКА]"
    std::string Description;  // paragraphs of the help, Russian
    std::vector<CliOption> Options;
    int MinArgs = 0, MaxArgs = 0;  // positional arguments; MaxArgs -1: any number
    std::string Example;           // one full command line
    std::function<int(const CliArgs&)> Run;
};

// The arguments of one command as parsed against its description.
class CliArgs {
public:
    // Parses `args` (the words after the command's name). Throws CliUsageError.
    static CliArgs Parse(const CliCommand& command, const std::vector<std::string>& args);

    const std::string& Command() const { return command_; }
    const std::vector<std::string>& Positional() const { return positional_; }
    const std::string& Arg(std::size_t i) const { return positional_.at(i); }

    bool Has(const std::string& option) const;  // the option was given
    // The option's value, or `fallback` when it was not given.
    std::string Value(const std::string& option, const std::string& fallback = {}) const;
    // The value, which must be given.
    std::string Required(const std::string& option) const;
    // A whole number from lo to hi.
    int Int(const std::string& option, int lo, int hi, int fallback) const;
    // A finite decimal number (a decimal point whatever the locale).
    std::optional<double> Number(const std::string& option) const;
    // One of `choices`, compared as given.
    std::string Choice(const std::string& option, std::initializer_list<const char*> choices,
                       const std::string& fallback) const;

    // A usage error about this command: "--scale: ...".
    [[noreturn]] void Fail(const std::string& message) const;

private:
    std::string command_;
    std::vector<std::string> positional_;
    std::map<std::string, std::string> values_;  // flags hold an empty value
};

// The whole argument as a finite decimal number with the decimal point, whatever the
// locale; a leading plus sign is taken. False for anything else.
bool ParseNumberArg(const std::string& s, double& v);
// The whole argument as a whole number (of int's range).
bool ParseWholeArg(const std::string& s, long long& v);

// The help of a command, as --help prints it.
std::string CommandHelp(const CliCommand& command);
// "Использование: travik-cli NAME SYNOPSIS".
std::string CommandUsageLine(const CliCommand& command);
// The manual page (roff) of travik-cli with every command, its options and its example.
std::string ManualPage(const std::vector<const CliCommand*>& commands, const std::string& version);

}  // namespace travik
