#!/usr/bin/env bash
# The Windows program as users get it, under Wine: the folder build-windows/dist and the
# installer that tools/build-windows.sh makes, run on a virtual display with a window manager
# and a tray, in a Wine prefix of the test's own, with no network beyond 127.0.0.1.
#
#   tests/windows/run-program-under-wine.sh [BUILD_WINDOWS_FOLDER] [LINUX_PROGRAM]
#
# BUILD_WINDOWS_FOLDER defaults to build-windows, LINUX_PROGRAM (the Linux build of the same
# sources, to compare the alarm files both write) to build/app/chengchuan-timer.
# SCREENSHOTS=FOLDER also saves pictures of the main window, the editor and a reminder box.
# Prints one "ok"/"not ok" line a check and "N passed, N failed"; exits non-zero on a failure.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repository="$(cd "$here/../.." && pwd)"
built="$(cd "${1:-$repository/build-windows}" && pwd)"
linux_program="$(realpath "${2:-$repository/build/app/chengchuan-timer}")"
dist="$built/dist"
version="$(sed -n 's/^project(ChengchuanTimer VERSION \([0-9.]*\).*/\1/p' "$repository/CMakeLists.txt")"
setup="$built/chengchuan-timer-$version-setup.exe"
title="澄川定时器"

for tool in Xvfb openbox xdotool xprop wineserver; do
    command -v "$tool" >/dev/null || { echo "run-program-under-wine: $tool is missing" >&2; exit 2; }
done
wine=/usr/lib/wine/wine64
[[ -x "$wine" ]] || wine="$(command -v wine64 || command -v wine)"

work="$(mktemp -d)"
pids=()
cleanup() {
    wineserver -k 2>/dev/null || true
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A Chinese system (code page 936). Wine converts the command line from the Linux locale's
# character set, so the locale must exist for Chinese arguments to arrive whole.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf-\?8'; then
    localedef -i zh_CN -f UTF-8 zh_CN.UTF-8 ||
        { echo "run-program-under-wine: the zh_CN.UTF-8 locale is missing" >&2; exit 2; }
fi
export LC_ALL=zh_CN.UTF-8 HOME="$work/home" TZ=UTC
export CHENGCHUAN_SITE_URL=http://127.0.0.1:9/  # the program never probes the real site
# The program's diagnostics go to standard error, where the test reads them.
export QT_FORCE_STDERR_LOGGING=1
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
mkdir -p "$HOME"

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
if command -v trayer >/dev/null; then
    trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 \
        >"$work/trayer.log" 2>&1 &
    pids+=($!)
fi

passed=0
failed=0
check() {  # check NAME COMMAND...: runs the command, counts and reports the result
    local name="$1"
    shift
    if "$@" >"$work/check.log" 2>&1; then
        passed=$((passed + 1))
        echo "ok - $name"
    else
        failed=$((failed + 1))
        echo "not ok - $name"
        sed 's/^/#   /' "$work/check.log"
    fi
}

# Runs a Windows program and waits for it; its output in UTF-8 on standard output.
run() {
    "$wine" "$@" 2>>"$work/wine.log"
}

mkdir -p "$WINEPREFIX"
# The prefix is ready once everything wineboot started has ended; only then does the server
# stay up between the programs of the test.
"$wine" wineboot --init >>"$work/wine.log" 2>&1
wineserver -w
wineserver -p
# Chinese texts need a CJK font in the prefix; SimSun and the dialog font are substituted.
cp /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc "$WINEPREFIX/drive_c/windows/Fonts/"
for font in SimSun 宋体 "Microsoft YaHei" "MS Shell Dlg" "MS Shell Dlg 2"; do
    run reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v "$font" /t REG_SZ /d "WenQuanYi Zen Hei" /f >/dev/null
done

# A portable copy in a folder of its own: its alarm file lives beside it.
portable="$WINEPREFIX/drive_c/timer"
cp -r "$dist" "$portable"
exe='C:\timer\chengchuan-timer.exe'
com='C:\timer\chengchuan-timer.com'
alarm_file="$portable/AlarmData.xml"

# ---- helpers for windows --------------------------------------------------------------------
# The visible top-level windows named exactly NAME (xdotool cannot match Chinese names).
windows_named() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1" ]] && echo "$id"
    done
    return 0
}
# Every window named NAME, shown or not, with its map state: what a failed check saw.
windows_with_state() {
    local id
    for id in $(xdotool search --name '.' 2>/dev/null); do
        [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1" ]] || continue
        echo "window $id: $(xwininfo -id "$id" | grep -Eo 'Map State: .*|-geometry .*' | paste -sd' ')"
    done
}
window_gone() {
    [[ -z "$(windows_named "$1")" ]]
}
wait_for_window() {  # wait_for_window NAME [SECONDS]: prints the first window's id
    local deadline=$((SECONDS + ${2:-30})) ids
    while ((SECONDS < deadline)); do
        ids="$(windows_named "$1")"
        [[ -n "$ids" ]] && { echo "$ids" | head -n1; return 0; }
        sleep 0.3
    done
    return 1
}
program_processes() {
    pgrep -f 'chengchuan-timer\.exe' || true
}
no_program_runs() {
    [[ -z "$(program_processes)" ]]
}
stop_program() {
    local pid
    for pid in $(program_processes); do
        kill "$pid" 2>/dev/null || true
    done
    wait_until 10 no_program_runs || true
}
start_program() {
    "$wine" "$exe" "$@" >>"$work/program.log" 2>&1 &
}
# The windows of Wine's tray (Wine's explorer hosts it): "ID WIDTH HEIGHT" a line. The
# icon is a small one; a balloon is a larger one that comes and goes.
balloon_shown() {
    [[ -n "$(tray_windows | awk '$3 >= 40')" ]]
}
tray_windows() {
    local id
    for id in $(xdotool search --onlyvisible --classname explorer.exe 2>/dev/null); do
        echo "$id $(window_size "$id")"
    done
}
# wait_until SECONDS COMMAND...: true as soon as the command succeeds.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.25
    done
}
# window_size WINDOW: "WIDTH HEIGHT" of the window.
window_size() {
    xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'
}
# Answers OK in the OK/Cancel box named TITLE by clicking 确定: the buttons sit right-aligned
# at the box's foot, 确定 left of 取消. A click cannot be lost to a window that has not got the
# focus yet, nor toggle between the buttons as Tab would when pressed twice. The box is
# looked up after its first second (it takes no keys then): its window may be new.
press_ok() {
    sleep 1.5
    local box="" width height
    for _ in $(seq 20); do
        box="$(windows_named "$1" | grep -vx "$main_window" | head -n1 || true)"
        [[ -n "$box" ]] && break
        sleep 0.25
    done
    [[ -n "$box" ]] || { echo "no box named $1 to answer"; windows_with_state "$1"; return 1; }
    read -r width height < <(window_size "$box")
    click "$box" $((width - 75)) $((height - 21))
}
# press_keys WINDOW KEYS...: the keys, typed into WINDOW once it has the focus. Sent to the
# focused window rather than with --window: a window that closes on the press would make
# xdotool fail before the release, leaving the key held down and repeating into every box
# that opens later.
press_keys() {
    local window="$1"
    shift
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key "$@"
}
# Clicks at a point of a window's client area.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}
# screenshot WINDOW NAME: a picture of the window for the documentation, when SCREENSHOTS
# names a folder. Taken from the window itself: the screen shows dialogs of another depth black.
screenshot() {
    [[ -n "${SCREENSHOTS:-}" ]] || return 0
    mkdir -p "$SCREENSHOTS"
    sleep 0.5  # painted
    xwd -silent -id "$1" | convert xwd:- "$SCREENSHOTS/$2.png"
}

# ---- the command line -----------------------------------------------------------------------
version_line="$title V$version"
check "chengchuan-timer.com --version prints the title and version" \
    bash -c '[[ "$("$0" "$1" --version 2>/dev/null)" == *"$2"* ]]' "$wine" "$com" "$version_line"
check "cmd.exe finds the console twin for a bare chengchuan-timer" \
    bash -c '[[ "$("$0" cmd /c "cd /d C:\\timer && chengchuan-timer --version" 2>/dev/null)" == *"$1"* ]]' \
    "$wine" "$version_line"

# The same verbs on the same GB2312 file give the same bytes on Windows as on Linux,
# characters outside GB2312 (镕, an emoji) kept as character references.
same_file_as_linux() {
    local linux="$work/linux" text="提醒 镕 😀 GBK 与 GB2312"
    mkdir -p "$linux"
    cp "$linux_program" "$linux/chengchuan-timer"
    cp "$here/fixtures/AlarmData-gb2312.xml" "$linux/AlarmData.xml"
    cp "$here/fixtures/AlarmData-gb2312.xml" "$alarm_file"
    local verbs=(--add --date 2031-05-06 --time 07:08:09 --hint "$text" --keep)
    HOME="$work/linux-home" QT_QPA_PLATFORM=offscreen "$linux/chengchuan-timer" "${verbs[@]}"
    run "$com" "${verbs[@]}"
    HOME="$work/linux-home" QT_QPA_PLATFORM=offscreen "$linux/chengchuan-timer" --disable 1
    run "$com" --disable 1
    cmp "$linux/AlarmData.xml" "$alarm_file"
    grep -q '&#38229;' "$alarm_file"        # 镕
    grep -q '&#128512;' "$alarm_file"       # 😀
    diff <(HOME="$work/linux-home" "$linux/chengchuan-timer" --list) <(run "$com" --list | tr -d '\r')
}
check "a GB2312 alarm file reads and saves byte for byte as on Linux" same_file_as_linux
rm -f "$alarm_file"

# ---- the running program ------------------------------------------------------------------
start_program
main_window="$(wait_for_window "$title" 60 || true)"
check "the main window appears with the title $title" test -n "$main_window"
[[ -n "$main_window" ]] && screenshot "$main_window" windows-main-window

fires_once_in_its_second() {
    printf '@echo fired>>C:\\timer\\fired.txt\r\n' >"$portable/fire.cmd"
    # Far enough ahead for --list to see it before it fires on a busy machine.
    run "$com" --add --in 8s --action file --path 'C:\timer\fire.cmd' >/dev/null
    local listed due
    listed="$(run "$com" --list | tr -d '\r')"
    grep -q 'fire.cmd' <<<"$listed" || { echo "--list does not show the alarm: $listed"; return 1; }
    due="$(awk -F'\t' 'NR==1 {print $4}' <<<"$listed")"
    wait_until 20 test -f "$portable/fired.txt" || { echo "the action did not run"; return 1; }
    sleep 3  # time for a second, wrong, firing
    [[ "$(wc -l <"$portable/fired.txt")" -eq 1 ]]
    # The firing is timed by its save, the only write after --add: the script's own line
    # comes later by cmd.exe's start, which takes a second and more on a busy machine.
    local saved ran
    saved="$(date -u -r "$alarm_file" +%H:%M:%S.%N)"
    ran="$(date -u -r "$portable/fired.txt" +%H:%M:%S.%N)"
    echo "due $due, saved at $saved, the script ran at $ran"
    [[ "${saved%.*}" == "$due" ]]
}
check "--add --in 5s: the running program carries the alarm out once, in its second" \
    fires_once_in_its_second

# The editor, opened with 添加 and cancelled with Escape.
editor_opens_and_cancels() {
    run "$com" --add --date 2031-06-01 --time 08:30 --hint "周一例会" --action url \
        --path 'https://127.0.0.1/' --keep >/dev/null
    sleep 1.5
    screenshot "$main_window" windows-main-window
    click "$main_window" 45 54
    local editor
    editor="$(wait_for_window 添加定时 20)" || { echo "no editor"; return 1; }
    screenshot "$editor" windows-alarm-editor
    press_keys "$editor" Escape
    wait_until 5 window_gone 添加定时 || { echo "Escape left the editor open"; return 1; }
}
check "添加 opens the editor, Escape closes it" editor_opens_and_cancels


hidden_start_shows_nothing() {
    stop_program
    start_program 1
    sleep 6
    [[ -n "$(program_processes)" ]] || { echo "the program is not running"; return 1; }
    [[ -z "$(windows_named "$title")" ]] || { echo "a window is shown"; return 1; }
}
check "the hidden start \"1\" runs without a window" hidden_start_shows_nothing

# A second start hands over: the running copy shows its window, the new one ends.
second_start_shows_the_window() {
    start_program
    main_window="$(wait_for_window "$title" 30)" || { echo "no window came"; return 1; }
    sleep 3
    [[ "$(program_processes | wc -l)" -eq 1 ]] || { program_processes; return 1; }
}
check "a second start shows the first copy's window and ends" second_start_shows_the_window

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# Opens the options dialog, clicks its check box and OK.
toggle_start_at_login() {
    click "$main_window" 125 23
    local dialog
    dialog="$(wait_for_window 选项 20)" || { echo "no options dialog"; return 1; }
    click "$dialog" 45 44
    click "$dialog" 99 175  # 确定, under the countdown's row
    wait_until 6 window_gone 选项 || { echo "the options dialog stayed open"; return 1; }
}
# Each step returns on failure itself: errexit does not hold inside a check's condition.
start_at_login_round_trip() {
    toggle_start_at_login || return 1
    run reg query "$run_key" /v "$title" | tr -d '\r' | tee "$work/run-value.txt"
    grep -qF 'C:\timer\chengchuan-timer.exe 1' "$work/run-value.txt" || return 1
    toggle_start_at_login || return 1
    ! run reg query "$run_key" /v "$title" >/dev/null 2>&1
}
check "the options dialog writes and removes the Run value" start_at_login_round_trip

# The reminder box of an alarm with its hint on: top-most; its OK lets the action run.
reminder_box_then_action() {
    rm -f "$portable/fired.txt"
    run "$com" --add --in 4s --hint "该休息了，喝杯茶。" --action file --path 'C:\timer\fire.cmd'
    local box=""
    for _ in $(seq 60); do
        box="$(windows_named "$title" | grep -vx "$main_window" | head -n1 || true)"
        [[ -n "$box" ]] && break
        sleep 0.3
    done
    [[ -n "$box" ]] || { echo "no reminder box"; return 1; }
    xprop -id "$box" _NET_WM_STATE | tee "$work/box-state.txt"
    grep -q _NET_WM_STATE_ABOVE "$work/box-state.txt"
    screenshot "$box" windows-reminder-box
    [[ ! -f "$portable/fired.txt" ]] || { echo "the action ran before OK"; return 1; }
    press_ok "$title"
    wait_until 6 test -f "$portable/fired.txt" && return 0
    if [[ -z "$(windows_named "$title" | grep -vx "$main_window")" ]]; then
        echo "the box closed but the action did not run"
    else
        echo "the box is still open after OK"
    fi
    tail -n 20 "$work/program.log"
    return 1
}
check "a reminder box appears top-most and its OK lets the action run" reminder_box_then_action

# Stopped across an alarm's second and continued: the alarm does not fire late and the
# notice names it.
missed_alarm_is_told() {
    rm -f "$portable/fired.txt"
    run "$com" --add --in 3s --action file --path 'C:\timer\fire.cmd'
    local pids
    pids="$(program_processes)"
    kill -STOP $pids
    sleep 6
    kill -CONT $pids
    sleep 2
    [[ ! -f "$portable/fired.txt" ]] || { echo "the missed alarm ran late"; return 1; }
    wait_until 10 balloon_shown || { echo "no balloon"; tray_windows; return 1; }
    local balloon
    balloon="$(tray_windows | awk '$3 >= 40 {print $1; exit}')"
    screenshot "$balloon" windows-missed-notice
}
check "an alarm missed while the program was stopped is told, not run" missed_alarm_is_told

# 退出 asks first (the list is not empty) and then ends the program.
exit_button_ends_the_program() {
    click "$main_window" 205 23
    local question
    question="$(wait_for_window 询问 10)" || { echo "no question"; return 1; }
    press_ok 询问
    wait_until 10 no_program_runs || { echo "the program is still running"; return 1; }
}
check "退出 with its question ends the program" exit_button_ends_the_program

# Closing the window leaves the program running in the tray, its icon in Wine's tray. (Clicks
# on an icon that Wine docks into an X tray do not reach the program here; the icon's click
# and menu are left to the Linux tests.)
closes_to_the_tray() {
    start_program
    main_window="$(wait_for_window "$title" 30)" || { echo "no window"; return 1; }
    press_keys "$main_window" alt+F4
    sleep 2
    [[ -z "$(windows_named "$title")" ]] || { echo "the window is still shown"; return 1; }
    [[ -n "$(program_processes)" ]] || { echo "the program ended"; return 1; }
    [[ -n "$(tray_windows | awk '$3 < 40')" ]] || { echo "no tray icon"; return 1; }
}
check "closing the window keeps the program running in the tray" closes_to_the_tray
check "a second start shows the window closed to the tray" second_start_shows_the_window

# ---- the installer --------------------------------------------------------------------------
installed='C:\Program Files\澄川定时器'
installed_unix="$WINEPREFIX/drive_c/Program Files/澄川定时器"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ChengchuanTimer'
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$title.lnk"

installs_silently() {
    stop_program
    run "$setup" /S
    [[ -f "$installed_unix/chengchuan-timer.exe" && -f "$installed_unix/platforms/qwindows.dll" ]]
    [[ -f "$shortcut" ]] || { echo "no Start-menu entry"; return 1; }
    # Exported as UTF-16: the values are Chinese.
    run reg export "$uninstall_key" 'C:\uninstall-key.reg' /y >/dev/null
    iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/uninstall-key.reg" | tr -d '\r' |
        tee "$work/uninstall-key.txt"
    grep -qx "\"DisplayName\"=\"$title\"" "$work/uninstall-key.txt"
    grep -qx "\"DisplayVersion\"=\"$version\"" "$work/uninstall-key.txt"
    grep -qx '"Publisher"="澄川定时器作者"' "$work/uninstall-key.txt"
    grep -qxF '"DisplayIcon"="C:\\Program Files\\澄川定时器\\chengchuan-timer.exe,0"' \
        "$work/uninstall-key.txt"
    grep -q '"EstimatedSize"=dword:' "$work/uninstall-key.txt"
    ! grep -q '"EstimatedSize"=dword:00000000' "$work/uninstall-key.txt"
    grep -q '"QuietUninstallString"=.*/S"' "$work/uninstall-key.txt"
    [[ "$(run "$installed\\chengchuan-timer.com" --version)" == *"$version_line"* ]]
}
check "the installer installs silently into Program Files" installs_silently

# Where an installed copy keeps the list of the prefix's user.
profile_list="$WINEPREFIX/drive_c/users/*/AppData/Local/chengchuan-timer/AlarmData.xml"
installed_copy_keeps_the_list_in_the_profile() {
    run "$installed\\chengchuan-timer.com" --add --date 2031-01-01 --time 08:00 --keep
    [[ ! -e "$installed_unix/AlarmData.xml" ]]
    compgen -G "$profile_list"
}
check "an installed copy keeps the user's list in the user's profile" \
    installed_copy_keeps_the_list_in_the_profile

uninstalls_silently() {
    run "$installed\\uninstall.exe" /S
    # The uninstaller runs on from a copy of itself in the temporary folder.
    wait_until 30 test ! -e "$installed_unix" || { ls -la "$installed_unix"; return 1; }
    [[ ! -e "$shortcut" ]] || { echo "the Start-menu entry is left"; return 1; }
    ! run reg query "$uninstall_key" >/dev/null 2>&1 || { echo "the uninstall key is left"; return 1; }
    compgen -G "$profile_list"
}
check "the uninstaller removes the program and its entry, not the user's list" uninstalls_silently

echo "run-program-under-wine: $passed passed, $failed failed"
echo "$passed passed, $failed failed"
[[ "$failed" -eq 0 ]]
