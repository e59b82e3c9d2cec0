/*
 * Reads the argument words into a TCommandLineRequest without reading any date, time or duration.
 * TArgumentReader walks the list, splitting "--name=value" and handing out the following argument
 * as a value. ParseCommandLine dispatches on each name: it records the single verb, the row for
 * the verbs that take one, and the --add options, each at most once. After the loop it checks that
 * a verb was given and that add-only options came with --add, then turns the action name into its
 * code. IsCommandLineInvocation decides beforehand whether a start comes here at all.
 */
#include "app/CommandLineOptions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "alarm/AlarmDataFile.h"

namespace {

struct TActionName {
    const char* Name;
    std::int16_t Code;
};

// ActionFromName searches these in order with an exact, case-sensitive match, so "PowerOff" is
// unknown.
constexpr std::array<TActionName, 6> ActionNames{{
    {"none", actNone},
    {"poweroff", actPowerOff},
    {"restart", actRestart},
    {"logoff", actLogOff},
    {"url", actOpenAddress},
    {"file", actOpenFile},
}};

// "--show" is the one "--" word that opens the window. It is left out of IsCommandLineInvocation
// and refused when it appears among verbs.
const QString ShowOption = QStringLiteral("--show");

// Reads the arguments one by one; an option's value is the argument after it (whatever it
// looks like, so a reminder text may begin with "-") or follows "=" in the same argument.
class TArgumentReader final {
public:
    // The reader keeps a reference, so the list must outlive it; in ParseCommandLine the list is
    // the caller's argument.
    explicit TArgumentReader(const QStringList& arguments) : FArguments(arguments) {}

    bool AtEnd() const { return FIndex >= FArguments.size(); }

    // The next option's name, with any "=value" split off into the pending value.
    QString NextOption() {
        QString argument = FArguments[FIndex++];
        // The pending value is cleared first, so a value split off an earlier option cannot be
        // taken by this one.
        FPendingValue.reset();
        const qsizetype equals = argument.indexOf(u'=');
        // "equals > 2" needs a name before "=", so "--=x" stays whole. "--date=2026-01-02" gives
        // the name "--date" with "2026-01-02" pending. A word without a leading "--" keeps its "="
        // and falls through to the unknown-option or extra-argument error.
        if (argument.startsWith(QLatin1String("--")) && equals > 2) {
            FPendingValue = argument.mid(equals + 1);
            argument.truncate(equals);
        }
        return argument;
    }

    QString Value(const QString& option) {
        if (FPendingValue) {
            // exchange empties the pending value as it returns it, so each split value is used
            // once.
            return *std::exchange(FPendingValue, std::nullopt);
        }
        if (AtEnd()) {
            throw ECommandLineError(QStringLiteral("选项 %1 缺少值").arg(option));
        }
        // The next word is taken whatever it is, so "--hint --list" makes "--list" the hint text
        // and "--remove -1" hands "-1" to RowFromText.
        return FArguments[FIndex++];
    }

    // A flag given a value ("--keep=yes") is a mistake worth naming.
    void NoValue(const QString& option) const {
        // Only options that take no value call this; a split-off value for them is an error rather
        // than being silently dropped.
        if (FPendingValue) {
            throw ECommandLineError(QStringLiteral("选项 %1 不带值").arg(option));
        }
    }

private:
    const QStringList& FArguments;
    qsizetype FIndex = 0;
    std::optional<QString> FPendingValue;
};

// Only plain digits from 1 up pass: "12" gives 12, while "+3", " 3", "0" and "" are refused. A
// digit string too long for int fails toInt's ok.
int RowFromText(const QString& option, const QString& text) {
    bool ok = false;
    const int row = text.toInt(&ok);
    // toInt accepts a sign and blanks; a row is plain digits.
    const bool digitsOnly = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    if (!ok || !digitsOnly || row < 1) {
        throw ECommandLineError(
            QStringLiteral("%1 的序号“%2”无效：应为从 1 开始的整数").arg(option, text));
    }
    return row;
}

// A second occurrence is an error even when it repeats the same value.
void SetOnce(std::optional<QString>& field, const QString& option, QString value) {
    if (field) {
        throw ECommandLineError(QStringLiteral("选项 %1 重复出现").arg(option));
    }
    field = std::move(value);
}

}  // namespace

// Single-dash words such as "-h" do not count, so such a start goes to the window. "--show=x" does
// count, and the parser then refuses it as "--show" that is not alone.
bool IsCommandLineInvocation(const QStringList& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const QString& argument) {
        return argument.startsWith(QLatin1String("--")) && argument != ShowOption;
    });
}

bool IsCommandLineInvocation(int argc, char* argv[]) {
    QStringList arguments;
    // argv[0], the program's name, is skipped; the rest is read in the local 8-bit encoding.
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return IsCommandLineInvocation(arguments);
}

std::optional<std::int16_t> ActionFromName(const QString& name) {
    for (const TActionName& action : ActionNames) {
        if (name == QLatin1String(action.Name)) {
            return action.Code;
        }
    }
    return std::nullopt;
}

TCommandLineRequest ParseCommandLine(const QStringList& arguments) {
    TCommandLineRequest request;
    std::optional<TCommandVerb> verb;
    QString verbOption;
    QStringList addOnlyOptions;  // given, and meaningful only with --add
    std::optional<QString> action;
    std::optional<QString> path;

    // Any second verb is an error, the same one included: "--list --list" names "--list" twice.
    const auto setVerb = [&](TCommandVerb value, const QString& option) {
        if (verb) {
            throw ECommandLineError(
                QStringLiteral("%1 与 %2 不能同时使用").arg(verbOption, option));
        }
        verb = value;
        verbOption = option;
    };

    TArgumentReader reader(arguments);
    while (!reader.AtEnd()) {
        const QString option = reader.NextOption();
        // --help wins as soon as it is met, so "--help --bogus" prints help while "--bogus --help"
        // fails on "--bogus". It is checked before NoValue, so "--help=x" also prints help.
        if (option == QLatin1String("--help")) {
            request.Verb = TCommandVerb::Help;
            return request;
        }
        if (option == QLatin1String("--version")) {
            reader.NoValue(option);
            setVerb(TCommandVerb::Version, option);
        } else if (option == QLatin1String("--list")) {
            reader.NoValue(option);
            setVerb(TCommandVerb::List, option);
        } else if (option == QLatin1String("--add")) {
            reader.NoValue(option);
            setVerb(TCommandVerb::Add, option);
        } else if (option == QLatin1String("--remove")) {
            // The verb is recorded before its row is read, so a clash with an earlier verb is
            // reported ahead of a missing or bad row.
            setVerb(TCommandVerb::Remove, option);
            request.Row = RowFromText(option, reader.Value(option));
        } else if (option == QLatin1String("--enable")) {
            setVerb(TCommandVerb::Enable, option);
            request.Row = RowFromText(option, reader.Value(option));
        } else if (option == QLatin1String("--disable")) {
            setVerb(TCommandVerb::Disable, option);
            request.Row = RowFromText(option, reader.Value(option));
        } else if (option == QLatin1String("--date")) {
            // Each add-only option is noted in the order met, so the error after the loop names
            // the first one given.
            SetOnce(request.Add.Date, option, reader.Value(option));
            addOnlyOptions << option;
        } else if (option == QLatin1String("--time")) {
            SetOnce(request.Add.Time, option, reader.Value(option));
            addOnlyOptions << option;
        } else if (option == QLatin1String("--in")) {
            SetOnce(request.Add.In, option, reader.Value(option));
            addOnlyOptions << option;
        } else if (option == QLatin1String("--action")) {
            SetOnce(action, option, reader.Value(option));
            addOnlyOptions << option;
        } else if (option == QLatin1String("--path")) {
            SetOnce(path, option, reader.Value(option));
            addOnlyOptions << option;
        } else if (option == QLatin1String("--hint")) {
            SetOnce(request.Add.Hint, option, reader.Value(option));
            addOnlyOptions << option;
        } else if (option == QLatin1String("--sound")) {
            SetOnce(request.Add.Sound, option, reader.Value(option));
            addOnlyOptions << option;
        } else if (option == QLatin1String("--repeat")) {
            SetOnce(request.Add.Repeat, option, reader.Value(option));
            addOnlyOptions << option;
        } else if (option == QLatin1String("--keep")) {
            // The two flags may repeat without error because they only set a bool.
            reader.NoValue(option);
            request.Add.Keep = true;
            addOnlyOptions << option;
        } else if (option == QLatin1String("--disabled")) {
            reader.NoValue(option);
            request.Add.Disabled = true;
            addOnlyOptions << option;
        } else if (option == ShowOption) {
            throw ECommandLineError(QStringLiteral("--show 只能单独使用"));
        } else if (option.startsWith(u'-')) {
            throw ECommandLineError(QStringLiteral("未知选项“%1”").arg(option));
        } else {
            throw ECommandLineError(QStringLiteral("多余的参数“%1”").arg(option));
        }
    }

    if (!verb) {
        throw ECommandLineError(QStringLiteral(
            "缺少命令：请给出 --list、--add、--remove、--enable、--disable、--version 或 --help"));
    }
    // This runs before the action name is looked up, so "--list --action x" reports --action as
    // add-only rather than as unknown.
    if (*verb != TCommandVerb::Add && !addOnlyOptions.isEmpty()) {
        throw ECommandLineError(QStringLiteral("%1 只能与 --add 同用").arg(addOnlyOptions.first()));
    }
    if (action) {
        const std::optional<std::int16_t> code = ActionFromName(*action);
        if (!code) {
            throw ECommandLineError(
                QStringLiteral("未知动作“%1”：可用 none、poweroff、restart、logoff、url、file")
                    .arg(*action));
        }
        request.Add.Action = *code;
    }
    // A missing --path leaves Path empty.
    request.Add.Path = path.value_or(QString());
    request.Verb = *verb;
    return request;
}
