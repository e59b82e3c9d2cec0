#!/bin/sh
# Runs a command against a print server of its own: a private CUPS daemon on a socket in a
# temporary folder, with one default printer described by test-printer.ppd (300 dpi by
# default, 600 dpi offered). CUPS_SERVER points the command at it; TEST_PRINTER_DPI says the
# resolution to expect.
# Usage: with-print-server.sh COMMAND [ARGUMENT...]
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
mkdir -p "$root/spool" "$root/cache" "$root/state" "$root/log"
cat > "$root/cupsd.conf" <<CONF
Listen $root/cups.sock
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
CONF
cat > "$root/cups-files.conf" <<CONF
ServerRoot $root
RequestRoot $root/spool
CacheDir $root/cache
StateDir $root/state
TempDir $root/spool
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice Yes
Sandboxing Relaxed
CONF
/usr/sbin/cupsd -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" &
server=$!
tries=0
until [ -S "$root/cups.sock" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "cupsd did not start" >&2
        kill "$server" 2>/dev/null
        rm -rf "$root"
        exit 1
    fi
    sleep 0.05
done
export CUPS_SERVER="$root/cups.sock"
lpadmin -p LumTestPrinter -E -v file:/dev/null -P "$here/test-printer.ppd" 2>/dev/null &&
    lpadmin -d LumTestPrinter
status=$?
if [ "$status" -eq 0 ]; then
    TEST_PRINTER_DPI=300 "$@"
    status=$?
else
    echo "the test printer could not be added" >&2
fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$root"
exit $status
