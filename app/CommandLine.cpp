/*
 * Runs the command-line verbs without a display. RunCommandLineProgram sets up a core application
 * and UTF-8 output and error streams, then parses the arguments. It builds a context holding the
 * alarm file path, one current moment, both streams and a probe for a running program.
 * RunCommandLine then dispatches the verb. --list reads the file and prints one tab-separated line
 * per alarm. --add, --remove, --enable and --disable edit the items inside a ChangeAlarmFile
 * callback, then report any kept copies. Usage errors exit with clsBadUsage and every other
 * failure with clsFailed, each printed after the program's name.
 */
#include "app/CommandLine.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLockFile>
#include <cstdio>

#include "alarm/AlarmFileChange.h"
#include "alarm/AlarmRepeat.h"
#include "app/AlarmListColumns.h"
#include "app/CommandLineAlarm.h"
#include "app/Itssys.h"
#include "app/SingleInstance.h"
#include "platform/Console.h"
#include "platform/DateTimeText.h"
#include "platform/SystemBackend.h"

namespace {

const QString ProgramName = QStringLiteral("chengchuan-timer");

// One alarm on one line: tabs and line breaks inside a text would split it.
QString OneLine(QString text) {
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            c = u' ';
        }
    }
    return text;
}

// The row number, the list view's columns 开启 to 提示, then the path, the reminder text and
// the repeat rule in words and the sound file.
QString ListLine(const TAlarmData& alarm, int row) {
    QStringList fields;
    // The list view's cells come from AlarmCellText, given the 0-based row, so both views show the
    // same texts.
    for (int column = colNumber; column <= colHint; ++column) {
        fields << AlarmCellText(alarm, row, column);
    }
    fields << OneLine(alarm.Path) << OneLine(alarm.HintText) << RepeatWords(alarm)
           << OneLine(alarm.Music);
    return fields.join(u'\t');
}

// Raised inside a change, so that nothing is written.
void CheckRow(int row, const lum::TItems<TAlarmData>& items, const QString& fileName) {
    // Rows count from 1, so with 3 alarms row 3 passes and row 4 throws; the message already names
    // the file, so NamingTheFile leaves it unchanged.
    if (row > items.GetCount()) {
        throw Exception(QStringLiteral("没有第 %1 条定时：“%2”中共有 %3 条")
                            .arg(row)
                            .arg(fileName)
                            .arg(items.GetCount()));
    }
}

QString Moment(const TAlarmData& alarm) {
    return alarm.Date + u' ' + alarm.Time;
}

void WarnOfKeptCopies(const TChangedAlarmFile& saved, const TCommandLineContext& context) {
    if (!saved.KeptCopies.isEmpty()) {
        context.Err << ConflictNotice(context.AlarmFileName, saved.KeptCopies) << '\n';
    }
}

int List(const TCommandLineContext& context) {
    const std::unique_ptr<TAlarmDataFile> file = ReadAlarmFile(context.AlarmFileName);
    const lum::TItems<TAlarmData>& items = *file->Items;
    // ListLine takes the 0-based row, as the list view does.
    for (int row = 0; row < items.GetCount(); ++row) {
        context.Out << ListLine(*items.GetItem(row), row) << '\n';
    }
    return clsOk;
}

int Add(const TAddOptions& options, const TCommandLineContext& context) {
    // The alarm and its moment are made from the one context.Now, which the check for a past
    // moment below also uses.
    const TCommandLineAlarm added = MakeCommandLineAlarm(options, context.Now);
    int row = 0;
    const TChangedAlarmFile saved =
        ChangeAlarmFile(context.AlarmFileName, [&](lum::TItems<TAlarmData>& items) {
            items.Add(std::make_unique<TAlarmData>(added.Alarm).release());  // the list owns it
            // Read just after Add, the count is the new alarm's 1-based number: with 3 alarms it
            // prints 4, the number that --remove or --enable expects.
            row = items.GetCount();
        });
    WarnOfKeptCopies(saved, context);
    context.Out << row << '\n';
    // A moment already past is still written and the verb succeeds; only a note goes to the error
    // stream.
    if (added.Moment <= context.Now) {
        context.Err
            << QStringLiteral("注意：%1 已经过去，这条定时不会响。").arg(Moment(added.Alarm))
            << '\n';
    } else if (added.Alarm.Enabled && context.ProgramRunning && !context.ProgramRunning()) {
        context.Err << QStringLiteral("注意：%1 没有在运行，这条定时要等程序启动后才会执行。")
                           .arg(ApplicationTitle())
                    << '\n';
    }
    return clsOk;
}

int ChangeRow(const TCommandLineRequest& request, const TCommandLineContext& context) {
    const QString& fileName = context.AlarmFileName;
    const int row = request.Row;
    TAlarmData changed;
    // The callback runs inside ChangeAlarmFile; a throw from CheckRow escapes it, and
    // RunCommandLine turns it into clsFailed.
    const TChangedAlarmFile saved = ChangeAlarmFile(fileName, [&](lum::TItems<TAlarmData>& items) {
        CheckRow(row, items, fileName);
        TAlarmData& alarm = *items.GetItem(row - 1);
        // A copy taken before any Delete, so the report below can still name the removed alarm's
        // date and time.
        changed = alarm;
        if (request.Verb == TCommandVerb::Remove) {
            items.Delete(row - 1, true);
        } else {
            // Any verb other than Remove reaching here is Enable or Disable, so this sets true for
            // Enable and false for Disable.
            alarm.Enabled = request.Verb == TCommandVerb::Enable;
        }
    });
    WarnOfKeptCopies(saved, context);
    const QString done = request.Verb == TCommandVerb::Remove   ? QStringLiteral("已删除")
                         : request.Verb == TCommandVerb::Enable ? QStringLiteral("已开启")
                                                                : QStringLiteral("已关闭");
    context.Out << QStringLiteral("%1第 %2 条定时（%3）").arg(done).arg(row).arg(Moment(changed))
                << '\n';
    return clsOk;
}

// Messages begin with the program's name, as the shell's own do.
void PrintError(QTextStream& err, const QString& message) {
    err << ProgramName << QStringLiteral("：") << message << '\n';
}

// Every failure of a verb concerns the alarm file: say which one, unless the message does.
QString NamingTheFile(const QString& message, const TCommandLineContext& context) {
    // A plain substring test: a message that quotes the file path anywhere is left as it is.
    if (message.contains(context.AlarmFileName)) {
        return message;
    }
    return QStringLiteral("“%1”：%2").arg(context.AlarmFileName, message);
}

// Writes UTF-8 whatever the locale says, so Chinese reaches a pipe or a log file intact.
class TUtf8Stream final {
public:
    explicit TUtf8Stream(FILE* file) : FStream(file, QIODevice::WriteOnly) {
        // Set once before any write, so every line goes out as UTF-8.
        FStream.setEncoding(QStringConverter::Utf8);
    }
    QTextStream& Stream() { return FStream; }

private:
    QTextStream FStream;
};

// Whether a program holds the alarm file's single-instance lock: a free lock is taken and
// given back at once; one that cannot be made at all counts as held, so no wrong note is given.
bool ProgramRunsFor(const QString& alarmFileName) {
    // The same lock path that the window program's TSingleInstance claims for this alarm file.
    QLockFile lock(TSingleInstance(alarmFileName).LockFilePath());
    lock.setStaleLockTime(0);  // only a dead owner's lock is free, as the program sees it
    // A zero timeout returns at once instead of waiting for a holder to let go.
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    return true;
}

}  // namespace

QString CommandLineHelp() {
    // The placeholders are filled in at the end: %1 the program name, %2 the local short date
    // format, %3 the alarm file path.
    return QStringLiteral(
               "用法：%1 [命令] [选项]\n"
               "\n"
               "不带命令时打开主窗口；程序已在运行时，把它的窗口调到前面（--show 同此）。\n"
               "\n"
               "命令：\n"
               "  --list               列出定时，每行一条，以制表符分隔：序号、开启、日期、\n"
               "                       时间、自动删除、动作、提示、地址、提示文本、重复、声音\n"
               "  --add 时刻 [选项]    添加定时，打印它的序号\n"
               "  --remove N           删除第 N 条定时\n"
               "  --enable N           开启第 N 条定时\n"
               "  --disable N          关闭第 N 条定时\n"
               "  --version            显示版本\n"
               "  --help               显示本说明\n"
               "\n"
               "--add 的时刻：\n"
               "  --time HH:MM[:SS]    时间（24 小时制）\n"
               "  --date YYYY-MM-DD    日期，也可用本机的短日期格式（%2）；省略时为今天\n"
               "  --in 时长            从现在起多久，如 90s、45m、1h30m（代替 --date 和 --time）\n"
               "--add 的选项：\n"
               "  --action 动作        none（无动作，默认）、poweroff（关机）、restart（重启）、\n"
               "                       logoff（注销）、url（打开网址）、file（打开程序或文件）\n"
               "  --path 文本          网址或文件路径\n"
               "  --hint 文本          开启提示并使用这段文本；不给则不提示\n"
               "  --repeat 规则        重复：daily（每天）、weekdays（周一至周五）、\n"
               "                       weekly:1,3,5（每周这几天，1 为周一）、monthly（每月）、\n"
               "                       yearly（每年）、every:时长（每隔多久，如 every:45m）；\n"
               "                       重复的定时执行后移到下一次，不会自动删除\n"
               "  --sound 文件         到时播放的声音文件（WAV、OGG、MP3、FLAC）：\n"
               "                       有提示时循环播放到提示框关闭，否则播放一遍\n"
               "  --keep               执行后不自动删除\n"
               "  --disabled           添加为关闭状态\n"
               "\n"
               "定时保存在 %3。\n"
               "退出码：0 成功；1 文件无法读写或没有该序号；2 命令行有误。\n")
        .arg(ProgramName, platform::ShortDateFormat(), AlarmFilePath());
}

int RunCommandLine(const TCommandLineRequest& request, const TCommandLineContext& context) {
    try {
        // Each case returns; the final clsFailed after the try is reached only for a verb value
        // outside these cases.
        switch (request.Verb) {
            case TCommandVerb::Help:
                context.Out << CommandLineHelp();
                return clsOk;
            case TCommandVerb::Version:
                context.Out << ApplicationTitle() << u' '
                            << MakeProductConstants(TProductSettings{}).VersionText << '\n';
                return clsOk;
            case TCommandVerb::List:
                return List(context);
            case TCommandVerb::Add:
                return Add(request.Add, context);
            case TCommandVerb::Remove:
            case TCommandVerb::Enable:
            case TCommandVerb::Disable:
                return ChangeRow(request, context);
        }
    } catch (const ECommandLineError& error) {
        PrintError(context.Err, error.Message);
        return clsBadUsage;
    } catch (const Exception& error) {
        PrintError(context.Err, NamingTheFile(error.Message, context));
        return clsFailed;
    } catch (const std::exception& error) {
        PrintError(context.Err, NamingTheFile(QString::fromUtf8(error.what()), context));
        return clsFailed;
    }
    return clsFailed;
}

int RunCommandLineProgram(int& argc, char** argv) {
    // QCoreApplication::arguments needs a live application object, and this kind needs no display.
    const QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(ProgramName);
    // Kept alive until the function returns, for as long as the streams write.
    const platform::Utf8ConsoleOutput console;
    TUtf8Stream out(stdout);
    TUtf8Stream err(stderr);

    TCommandLineRequest request;
    try {
        // mid(1) drops the program path, so the parser sees only the verb and its options.
        request = ParseCommandLine(QCoreApplication::arguments().mid(1));
    } catch (const ECommandLineError& error) {
        PrintError(err.Stream(), error.Message);
        err.Stream() << QStringLiteral("用 %1 --help 查看用法。").arg(ProgramName) << '\n';
        return clsBadUsage;
    }
    const QString alarmFileName = AlarmFilePath();
    // The current moment is read once here, so every part of a verb sees the same now.
    const TCommandLineContext context{alarmFileName, platform::Backend().CurrentDateTime(),
                                      out.Stream(), err.Stream(),
                                      [&alarmFileName] { return ProgramRunsFor(alarmFileName); }};
    return RunCommandLine(request, context);
}
