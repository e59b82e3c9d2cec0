// Reading the command line: which arguments leave the window alone, what each verb and
// option becomes, and the message that names a wrong word.

#include <gtest/gtest.h>

#include "alarm/AlarmDataFile.h"
#include "app/CommandLineOptions.h"

namespace {

// True means the command line is run instead of the window. Any double-dash argument other than a
// lone --show counts, even an unknown or conflicting one, so that the parser can report it. "1"
// and Qt's single-dash options keep the window.
TEST(CommandLineInvocation, OnlyDoubleDashOptionsOtherThanShowSkipTheWindow) {
    const struct {
        QStringList Arguments;
        bool Expected;
    } cases[] = {
        {{}, false},
        {{"1"}, false},  // the hidden start of the start-at-login entry
        {{"--show"}, false},
        {{"-platform", "offscreen"}, false},  // Qt's own options still reach the window
        {{"--list"}, true},
        {{"1", "--version"}, true},
        {{"--show", "--list"}, true},  // refused by the parser rather than ignored
        {{"--frobnicate"}, true},      // an unknown option is an error, not a window
    };
    // The joined arguments label each case in a failure.
    for (const auto& c : cases) {
        EXPECT_EQ(IsCommandLineInvocation(c.Arguments), c.Expected)
            << c.Arguments.join(' ').toStdString();
    }
}

// The row may follow as a separate argument or as "=value", and verbs without a row leave it at 0.
// --help wins over any other verb, even beside an unknown option.
TEST(ParseCommandLine, VerbsAndRows) {
    const struct {
        QStringList Arguments;
        TCommandVerb Verb;
        int Row;
    } cases[] = {
        {{"--list"}, TCommandVerb::List, 0},
        {{"--version"}, TCommandVerb::Version, 0},
        {{"--remove", "3"}, TCommandVerb::Remove, 3},
        {{"--enable=12"}, TCommandVerb::Enable, 12},
        {{"--disable", "1"}, TCommandVerb::Disable, 1},
        {{"--list", "--help"}, TCommandVerb::Help, 0},
        {{"--help", "--frobnicate"}, TCommandVerb::Help, 0},
    };
    for (const auto& c : cases) {
        const TCommandLineRequest request = ParseCommandLine(c.Arguments);
        EXPECT_EQ(request.Verb, c.Verb) << c.Arguments.join(' ').toStdString();
        EXPECT_EQ(request.Row, c.Row) << c.Arguments.join(' ').toStdString();
    }
}

// Values are taken whole, even when they start with a dash or contain spaces, and "--path=…" works
// like a separate value. Date and Time stay unset when not given, and "file" maps to actOpenFile.
TEST(ParseCommandLine, AddTakesEveryOptionAndValuesMayBeginWithADash) {
    const TCommandLineRequest request =
        ParseCommandLine({"--add", "--in", "90s", "--action", "file", "--path=/tmp/a b.sh",
                          "--hint", "-别忘了-", "--sound", "铃 声.mp3", "--keep", "--disabled",
                          "--repeat", "weekdays"});
    EXPECT_EQ(request.Verb, TCommandVerb::Add);
    EXPECT_EQ(request.Add.In, QString("90s"));
    EXPECT_EQ(request.Add.Repeat, QString("weekdays"));
    EXPECT_FALSE(request.Add.Date);
    EXPECT_FALSE(request.Add.Time);
    EXPECT_EQ(request.Add.Action, actOpenFile);
    EXPECT_EQ(request.Add.Path, "/tmp/a b.sh");
    EXPECT_EQ(request.Add.Hint, QString("-别忘了-"));
    EXPECT_EQ(request.Add.Sound, QString("铃 声.mp3"));
    EXPECT_TRUE(request.Add.Keep);
    EXPECT_TRUE(request.Add.Disabled);
}

// The order of options does not matter: --time may come before --add. Without their options Hint
// and Sound stay unset, the action is actNone and the path is empty.
TEST(ParseCommandLine, AddDefaults) {
    const TCommandLineRequest request = ParseCommandLine({"--time", "08:00", "--add"});
    EXPECT_EQ(request.Add.Action, actNone);
    EXPECT_TRUE(request.Add.Path.isEmpty());
    EXPECT_FALSE(request.Add.Hint);  // no reminder unless asked for
    EXPECT_FALSE(request.Add.Sound);
    EXPECT_FALSE(request.Add.Keep);
    EXPECT_FALSE(request.Add.Disabled);
}

// Each name's position in this list is its action code, so the test holds only while the action
// constants are 0 to 5 in this order.
TEST(ParseCommandLine, ActionNamesAreTheCodesZeroToFive) {
    const QStringList names{"none", "poweroff", "restart", "logoff", "url", "file"};
    for (int code = 0; code < names.size(); ++code) {
        EXPECT_EQ(ParseCommandLine({"--add", "--action", names[code]}).Add.Action, code);
    }
}

// Each message names the word at fault. A row must be a positive decimal that fits, with no
// spaces, so "99999999999" is refused. Options that belong to --add are refused with other verbs.
// Action names are case-sensitive. A repeated option is refused even when one use is "=value".
// Flags take no value, and --show must stand alone.
TEST(ParseCommandLine, WrongCommandLinesNameTheWordAtFault) {
    const struct {
        QStringList Arguments;
        const char* Message;
    } cases[] = {
        {{}, "缺少命令"},
        {{"--frobnicate"}, "未知选项“--frobnicate”"},
        {{"--list", "extra"}, "多余的参数“extra”"},
        {{"--list", "--add"}, "--list 与 --add 不能同时使用"},
        {{"--remove"}, "选项 --remove 缺少值"},
        {{"--remove", "0"}, "--remove 的序号“0”无效"},
        {{"--enable", "-1"}, "--enable 的序号“-1”无效"},
        {{"--disable", "2x"}, "--disable 的序号“2x”无效"},
        {{"--disable", " 2"}, "--disable 的序号“ 2”无效"},
        {{"--remove", "99999999999"}, "--remove 的序号“99999999999”无效"},
        {{"--list", "--keep"}, "--keep 只能与 --add 同用"},
        {{"--remove", "1", "--hint", "x"}, "--hint 只能与 --add 同用"},
        {{"--list", "--repeat", "daily"}, "--repeat 只能与 --add 同用"},
        {{"--add", "--action", "shutdown"}, "未知动作“shutdown”"},
        {{"--add", "--action", "Poweroff"}, "未知动作“Poweroff”"},
        {{"--add", "--time", "1:00", "--time", "2:00"}, "选项 --time 重复出现"},
        {{"--add", "--hint"}, "选项 --hint 缺少值"},
        {{"--list", "--sound", "a.wav"}, "--sound 只能与 --add 同用"},
        {{"--add", "--sound", "a.wav", "--sound=b.wav"}, "选项 --sound 重复出现"},
        {{"--list=yes"}, "选项 --list 不带值"},
        {{"--show", "--list"}, "--show 只能单独使用"},
    };
    // The check uses contains, so a message may carry more text around the fragment.
    for (const auto& c : cases) {
        const std::string arguments = c.Arguments.join(' ').toStdString();
        try {
            ParseCommandLine(c.Arguments);
            ADD_FAILURE() << "accepted: " << arguments;
        } catch (const ECommandLineError& error) {
            EXPECT_TRUE(error.Message.contains(QString::fromUtf8(c.Message)))
                << arguments << " gave " << error.Message.toStdString();
        }
    }
}

}  // namespace
