# Shared by the scripts that run the real program: a temporary HOME and XDG folders, a copy
# of the program in a folder of its own, a virtual display, and an end to both on exit.
# Source it with the program's path in $program; it sets $work, $app and $DISPLAY.

command -v Xvfb >/dev/null || { echo "Xvfb is missing (Debian package xvfb)"; exit 1; }

work=$(mktemp -d)
app=$work/app
program_pid=""
helper_pids=""  # what else a test starts: ended after the program, before the display
display_pid=""
cleanup() {
    local pid
    for pid in $program_pid $helper_pids $display_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$work/runtime
export TMPDIR=$work  # temporary files; the single-instance lock and socket go in XDG_RUNTIME_DIR
export LC_ALL=C LANG=C QT_QPA_PLATFORM=xcb
# The program probes its service site: never the built-in address from a test.
export CHENGCHUAN_SITE_URL=${CHENGCHUAN_SITE_URL:-http://127.0.0.1:9/}
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$app"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cp "$program" "$app/chengchuan-timer"

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
display_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(cat "$work/display")

# One alarm element of the file: date time action path.
alarm_element() {
    printf '<闹铃><开启>true</开启><日期>%s</日期><时间>%s</时间><自动删除>true</自动删除>' "$1" "$2"
    printf '<动作>%s</动作><类型>0</类型><时间间隔>0:0</时间间隔><地址>%s</地址>' "$3" "$4"
    printf '<开启提示>false</开启提示><文本></文本><音乐></音乐><图像></图像></闹铃>\n'
}

# The alarm file beside the program, from the alarm elements on standard input.
write_alarm_file() {
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo '<Root><配置 版本="1"/><闹铃列表>'
        cat
        echo '</闹铃列表></Root>'
    } >"$app/AlarmData.xml"
}

start_program() {
    "$app/chengchuan-timer" "$@" >"$work/program.log" 2>&1 &
    program_pid=$!
}
