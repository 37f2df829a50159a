/*
 * Turns the words after a command's name into checked options and positional arguments, and writes
 * the help and the manual page from the same CliCommand description. Parse sorts the words itself,
 * hands Qt a list in a fixed order and copies the result into a CliArgs. The typed getters then
 * convert the stored strings on demand, so a malformed number or choice is found only when a
 * command asks for it. Faults of the command line leave through Fail as CliUsageError.
 */
#include "cli/CliParser.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <charconv>
#include <cmath>

namespace travik {

namespace {

const CliOption kHelpOption{"help", "", "эта справка"};

// The command's own options are searched first, then the built-in help. The pointer refers into
// the command or to kHelpOption, so callers recognise help by comparing addresses; null means
// unknown.
const CliOption* FindOption(const CliCommand& c, const std::string& name) {
    for (const CliOption& o : c.Options)
        if (o.Name == name) return &o;
    return name == kHelpOption.Name ? &kHelpOption : nullptr;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// from_chars ignores the locale but takes no leading plus, so the plus is skipped here, and "+-5"
// is refused before the minus could be read as a sign. The output may be overwritten even on
// failure, as with "12abc", so only the return value tells whether it counts.
bool ParseNumberArg(const std::string& s, double& v) {
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') return false;
    }
    if (begin == end) return false;
    const auto res = std::from_chars(begin, end, v);
    // Reading has to reach the end of the text, and the finiteness test turns away "inf" and
    // "nan", which from_chars accepts.
    return res.ec == std::errc() && res.ptr == end && std::isfinite(v);
}

bool ParseWholeArg(const std::string& s, long long& v) {
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    if (begin != end && *begin == '+') ++begin;
    if (begin == end || *begin == '+') return false;
    // A number too large for long long comes back as an error instead of wrapping, and "12.5"
    // fails because reading stops at the point.
    const auto res = std::from_chars(begin, end, v);
    return res.ec == std::errc() && res.ptr == end;
}

// Help skips the checks for missing and surplus arguments, but an unknown option or a missing
// value still throws, even beside --help.
CliArgs CliArgs::Parse(const CliCommand& command, const std::vector<std::string>& args) {
    CliArgs out;
    out.command_ = command.Name;
    // The words are sorted first into options with their values and positional arguments,
    // so that a negative number ("-41.5") is an argument, and every fault is told in the
    // program's language; Qt's parser then reads the options from the sorted list.
    QStringList words{Q("travik-cli " + command.Name)};
    std::vector<std::string> positional;
    bool help = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        double number = 0;
        // Everything after the first "--" is positional, including words that start with dashes.
        if (a == "--") {
            positional.insert(positional.end(), args.begin() + static_cast<long>(i) + 1,
                              args.end());
            break;
        }
        if (a == "-h") {
            help = true;
            continue;
        }
        // An empty word, a lone "-" and anything that reads as a number are arguments. "-41.5"
        // lands here, while "-inf" does not, since it is not finite, and is refused below as an
        // unknown option.
        if (a.size() < 2 || a[0] != '-' || ParseNumberArg(a, number)) {
            positional.push_back(a);
            continue;
        }
        if (a[1] != '-') out.Fail("неизвестный параметр " + a);
        // Only the first equals sign splits: "--scale=2000" has it at index 7, so the name is the
        // 5 characters from index 2 and the value starts at index 8.
        const std::size_t eq = a.find('=');
        const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const CliOption* o = FindOption(command, name);
        if (!o) out.Fail("неизвестный параметр --" + name);
        if (o == &kHelpOption) {
            help = true;
            continue;
        }
        if (o->Value.empty()) {
            if (eq != std::string::npos) out.Fail("--" + name + " не принимает значения");
            words << Q("--" + name);
        } else if (eq != std::string::npos) {
            words << Q("--" + name) << Q(a.substr(eq + 1));
        } else {
            // The next word is taken as the value whatever it looks like, so a negative number
            // works here too. Advancing the index keeps that word from being sorted again as an
            // argument.
            if (i + 1 >= args.size()) out.Fail("--" + name + ": не указано значение " + o->Value);
            words << Q("--" + name) << Q(args[++i]);
        }
    }
    if (help) {
        out.values_["help"] = "";
        return out;
    }
    // The separator keeps Qt from reading a positional such as "-41.5" as options.
    words << "--";
    for (const std::string& p : positional) words << Q(p);

    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    for (const CliOption& o : command.Options) {
        QCommandLineOption qo(Q(o.Name), Q(o.Help));
        if (!o.Value.empty()) qo.setValueName(Q(o.Value));
        parser.addOption(qo);
    }
    if (!parser.parse(words)) out.Fail(parser.errorText().toStdString());
    // A flag is stored with an empty string, so its presence shows through Has and not through
    // Value. For an option given more than once, Qt returns the last value.
    for (const CliOption& o : command.Options)
        if (parser.isSet(Q(o.Name)))
            out.values_[o.Name] = o.Value.empty() ? std::string() : parser.value(Q(o.Name)).toStdString();
    for (const QString& p : parser.positionalArguments()) out.positional_.push_back(p.toStdString());

    const int n = static_cast<int>(out.positional_.size());
    if (n < command.MinArgs) out.Fail("не хватает аргументов");
    // A negative MaxArgs lifts the upper limit. Otherwise the index MaxArgs is that of the first
    // surplus argument: with a limit of 1 and three given, the second is named.
    if (command.MaxArgs >= 0 && n > command.MaxArgs)
        out.Fail("лишний аргумент '" + out.positional_[static_cast<std::size_t>(command.MaxArgs)] +
                 "'");
    return out;
}

bool CliArgs::Has(const std::string& option) const { return values_.count(option) != 0; }

std::string CliArgs::Value(const std::string& option, const std::string& fallback) const {
    const auto it = values_.find(option);
    return it == values_.end() ? fallback : it->second;
}

std::string CliArgs::Required(const std::string& option) const {
    if (!Has(option)) Fail("не указан параметр --" + option);
    return Value(option);
}

// The range is tested on the long long before narrowing, so 3000000000 is refused rather than cut
// down to an int. The fallback is returned without a range test.
int CliArgs::Int(const std::string& option, int lo, int hi, int fallback) const {
    if (!Has(option)) return fallback;
    long long v = 0;
    if (!ParseWholeArg(Value(option), v) || v < lo || v > hi)
        Fail("--" + option + " '" + Value(option) + "': нужно целое число от " + std::to_string(lo) +
             " до " + std::to_string(hi));
    return static_cast<int>(v);
}

std::optional<double> CliArgs::Number(const std::string& option) const {
    if (!Has(option)) return std::nullopt;
    double v = 0;
    if (!ParseNumberArg(Value(option), v)) Fail("--" + option + " '" + Value(option) + "': не число");
    return v;
}

// The list of permitted values is built while comparing, so it is complete by the time no choice
// has matched. The fallback need not be one of the choices.
std::string CliArgs::Choice(const std::string& option, std::initializer_list<const char*> choices,
                            const std::string& fallback) const {
    if (!Has(option)) return fallback;
    const std::string v = Value(option);
    std::string list;
    for (const char* c : choices) {
        if (v == c) return v;
        list += list.empty() ? "" : ", ";
        list += c;
    }
    Fail("--" + option + " '" + v + "': допустимо " + list);
}

void CliArgs::Fail(const std::string& message) const { throw CliUsageError(message); }

std::string CommandUsageLine(const CliCommand& c) {
    return "Использование: travik-cli " + c.Name + (c.Synopsis.empty() ? "" : " " + c.Synopsis);
}

// Two passes: the first builds the left column and finds its width, the second pads each entry and
// folds its help text.
std::string CommandHelp(const CliCommand& c) {
    std::string s = CommandUsageLine(c) + "\n\n" + c.Description;
    if (!s.ends_with('\n')) s += '\n';
    std::vector<const CliOption*> options;
    for (const CliOption& o : c.Options) options.push_back(&o);
    options.push_back(&kHelpOption);
    std::vector<std::string> left;
    std::size_t width = 0;
    for (const CliOption* o : options) {
        std::string l = (o == &kHelpOption ? "-h, --" : "--") + o->Name;
        if (!o->Value.empty()) l += " " + o->Value;
        // Columns are counted in characters, not UTF-8 bytes.
        width = std::max(width, static_cast<std::size_t>(Q(l).size()));
        left.push_back(std::move(l));
    }
    s += "\nПараметры:\n";
    for (std::size_t i = 0; i < options.size(); ++i) {
        // The longest entry still gets two spaces after it. With "-h, --help" as the widest, at 10
        // characters, "--scale N" has 9 and gets 3.
        const std::size_t pad = width - static_cast<std::size_t>(Q(left[i]).size()) + 2;
        s += "  " + left[i] + std::string(pad, ' ');
        // The help is folded at the 80th column under its own start.
        const std::size_t indent = width + 4;
        // Help text starts after two leading spaces, the left column and a gap of two, hence width
        // + 4. The first word is never folded, so an overlong one cannot leave an empty line
        // before it.
        std::size_t column = indent;
        bool first = true;
        for (const QString& word : Q(options[i]->Help).split(' ', Qt::SkipEmptyParts)) {
            const std::size_t len = static_cast<std::size_t>(word.size());
            if (!first && column + 1 + len > 80) {
                s += "\n" + std::string(indent, ' ');
                column = indent;
            } else if (!first) {
                s += ' ';
                ++column;
            }
            s += word.toStdString();
            column += len;
            first = false;
        }
        s += "\n";
    }
    if (!c.Example.empty()) s += "\nПример:\n  " + c.Example + "\n";
    return s;
}

namespace {

// Text for roff: backslashes and dashes escaped, no line starting with a control character.
std::string Roff(const std::string& text) {
    // A roff line that starts with a dot or an apostrophe is taken as a request and would not be
    // printed, so ".bim" at a line start becomes "\&.bim". An escaped dash prints as a plain minus
    // that can be copied into a shell.
    std::string out;
    bool lineStart = true;
    for (char ch : text) {
        if (lineStart && (ch == '.' || ch == '\'')) out += "\\&";
        lineStart = ch == '\n';
        if (ch == '\\')
            out += "\\e";
        else if (ch == '-')
            out += "\\-";
        else
            out += ch;
    }
    return out;
}

}  // namespace

std::string ManualPage(const std::vector<const CliCommand*>& commands, const std::string& version) {
    std::string s = ".TH TRAVIK-CLI 1 \"\" \"travik " + version + "\" \"Команды пользователя\"\n";
    s += ".SH ИМЯ\ntravik-cli \\- пакетные команды векторизатора карт TRAVIK\n";
    s += ".SH СИНТАКСИС\n.B travik-cli\n\\fIКОМАНДА\\fR [\\fIПАРАМЕТРЫ\\fR] [\\fIАРГУМЕНТЫ\\fR]\n"
         ".br\n.B travik-cli\n\\fIКОМАНДА\\fR \\fB\\-\\-help\\fR\n.br\n.B travik-cli\n"
         "\\fB\\-\\-version\\fR\n";
    s += ".SH ОПИСАНИЕ\n.B travik-cli\nслужит сценариям: читает карты TRAVIK и их сопутствующие "
         "файлы, проверяет их, пишет их изображение, печать и выгрузки, ориентирует растры и "
         "пересчитывает координаты. Параметр и его значение пишутся через пробел или через "
         "знак равенства (\\fB\\-\\-scale=2000\\fR); отрицательное число \\- аргумент, а не "
         "параметр; после \\fB\\-\\-\\fR всё \\- аргументы. Параметр \\fB\\-\\-progress\\fR "
         "выводит ход долгой работы на стандартный поток ошибок так, как его выводят "
         "программы GDAL: 0...10...20...100 \\- done.\n";
    s += ".SH КОМАНДЫ\n";
    for (const CliCommand* c : commands) {
        s += ".SS " + Roff(c->Name) + "\n.B travik-cli " + Roff(c->Name) + "\n" +
             Roff(c->Synopsis) + "\n.PP\n" + Roff(c->Description);
        // The next macro must start on its own line to be recognised.
        if (!s.ends_with('\n')) s += '\n';
        for (const CliOption& o : c->Options) {
            // .TP makes the following line the tag and the text after it the indented body. .BI
            // alternates bold and italic and joins its arguments without a space, so the value is
            // quoted with a leading space inside.
            s += (o.Value.empty() ? ".TP\n.B \\-\\-" : ".TP\n.BI \\-\\-") + Roff(o.Name);
            if (!o.Value.empty()) s += " \" " + Roff(o.Value) + "\"";
            s += "\n" + Roff(o.Help) + "\n";
        }
        // Filling is off between .nf and .fi, so the example keeps its own line breaks.
        if (!c->Example.empty()) s += ".PP\nПример:\n.PP\n.RS\n.nf\n" + Roff(c->Example) + "\n.fi\n.RE\n";
    }
    s += ".SH КОДЫ ВОЗВРАТА\n0 \\- успех; 1 \\- файл или значение отвергнуто (сообщение "
         "на стандартном потоке ошибок); 2 \\- ошибка в командной строке: неизвестная команда "
         "или параметр, неверное или отсутствующее значение, недостающий аргумент.\n";
    s += ".SH СМ. ТАКЖЕ\n.BR travik (1),\n.BR ogr2ogr (1),\n.BR gdalinfo (1)\n";
    return s;
}

}  // namespace travik
