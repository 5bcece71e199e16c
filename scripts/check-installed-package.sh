#!/usr/bin/env bash
# Installs the Debian package as an administrator does and uses it as a new
# user of the machine would, on a display of its own (Xvfb): run by hand, as
# root, on a machine where the package may be installed (it stays installed;
# the new user and the display go away).
#
#   scripts/check-installed-package.sh [PACKAGE.deb]   (default: build-deb/ruvello_*.deb)
#
# Checks, each printed as it goes:
#  - apt-get installs the package with the libraries it needs;
#  - the desktop entries, the icon and the manual pages are where the desktop finds them;
#  - a new (non-root) user starts Ruvello from its desktop entry's command: the main window
#    opens, and its Help button (Ctrl+H) opens the help window;
#  - the "CV Help Files" entry's command opens the help window;
#  - the user's settings and data folders are 0700 and every file in them 0600, and the
#    data-exchange socket lies in a folder of that user's alone.
# Screenshots go to the folder given in SHOTS (when xwd and netpbm are installed).
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) -eq 0 ]] || { echo "run as root: it installs the package and adds a user" >&2; exit 2; }
deb=${1:-$(ls build-deb/ruvello_*.deb 2>/dev/null | head -1)}
[[ -f "$deb" ]] || { echo "no package: build one with scripts/package.sh" >&2; exit 2; }
deb=$(realpath "$deb")

failures=0
check() { # check TEXT COMMAND...: runs the command, prints "ok" or "FAILED" and the text
  if "${@:2}"; then echo "ok      $1"; else echo "FAILED  $1"; failures=$((failures + 1)); fi
}

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq --no-install-recommends xvfb xauth xdotool >/dev/null
echo "== apt-get install $deb"
apt-get install -y -qq "$deb" >/dev/null
dpkg-query -W -f='${Package} ${Version} ${Status}\n' ruvello
check "Ruvello and Ruvsetup are installed" test -x /usr/bin/Ruvello -a -x /usr/bin/Ruvsetup
main_entry=/usr/share/applications/example.ruvello.Ruvello.desktop
help_entry=/usr/share/applications/example.ruvello.Ruvello.Help.desktop
check "desktop entry \"$(grep ^Name= $main_entry | cut -d= -f2)\"" desktop-file-validate $main_entry
check "desktop entry \"$(grep ^Name= $help_entry | cut -d= -f2)\"" desktop-file-validate $help_entry
check "the entries' icon" test -f /usr/share/icons/hicolor/scalable/apps/example.ruvello.Ruvello.svg
check "man Ruvello, man Ruvsetup" bash -c 'man -w Ruvello >/dev/null && man -w Ruvsetup >/dev/null'

user=ruvtry$$
useradd --create-home --shell /bin/bash "$user"
trap 'pkill -KILL -u "$user" 2>/dev/null || true; userdel --remove "$user" 2>/dev/null || true' EXIT
uid=$(id -u "$user")
home=$(getent passwd "$user" | cut -d: -f6)
shots=${SHOTS:-}
[[ -n "$shots" ]] && mkdir -p "$shots" && chmod 0777 "$shots"
echo "== as the new user $user (uid $uid), on a display of its own"

# What the user does, on the display xvfb-run gives; prints "name=value" lines.
session=$(cat <<'EOS'
set -u
shot() { if [[ -n "$SHOTS" ]] && command -v xwd >/dev/null && command -v pnmtopng >/dev/null; then
           xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$SHOTS/$1.png"; fi; }
# waitwin PID TITLE: the first visible window of that program whose title matches.
waitwin() { for _ in $(seq 150); do xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1 | grep . && return 0
                                    sleep 0.2; done; return 1; }
exec_of() { grep '^Exec=' "$1" | head -1 | cut -d= -f2-; }
$(exec_of /usr/share/applications/example.ruvello.Ruvello.desktop) >/tmp/$USER-ruvello.log 2>&1 &
ruvello=$!
main=$(waitwin $ruvello "Vantrel Systems") && echo "main_window=yes" || echo "main_window=no"
sleep 1
shot main
if [[ -n "$main" ]]; then
  xdotool windowfocus --sync "$main"
  xdotool key ctrl+h
fi
waitwin $ruvello "^Help" >/dev/null && echo "help_from_ruvello=yes" || echo "help_from_ruvello=no"
sleep 1
shot help-from-ruvello
$(exec_of /usr/share/applications/example.ruvello.Ruvello.Help.desktop) >/tmp/$USER-help.log 2>&1 &
help=$!
waitwin $help "^Help" >/dev/null && echo "help_entry=yes" || echo "help_entry=no"
sleep 1
shot help-entry
kill $ruvello $help 2>/dev/null
wait 2>/dev/null
sed 's/^/ruvello log: /' /tmp/$USER-ruvello.log
sed 's/^/help log: /' /tmp/$USER-help.log
EOS
)
out=$(runuser -u "$user" -- env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin SHOTS="$shots" LANG=C.UTF-8 \
        xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$session" 2>&1) || true
echo "$out" | sed 's/^/  | /'
check "Ruvello starts: its main window opens" grep -qx "main_window=yes" <<<"$out"
check "Ruvello's Help button (Ctrl+H) opens the help window" grep -qx "help_from_ruvello=yes" <<<"$out"
check "\"CV Help Files\" opens the help window" grep -qx "help_entry=yes" <<<"$out"

echo "== what the first start created (mode, owner, path)"
find "$home/.config/ruvello" "$home/.local/share/ruvello" "/tmp/ruvello-$uid" -printf '  %m %u %p\n' 2>/dev/null
open=$(find "$home/.config/ruvello" "$home/.local/share/ruvello" \( -type d ! -perm 0700 \) -o \( -type f ! -perm 0600 \))
check "settings and data folders 0700, their files 0600" test -z "$open"
[[ -z "$open" ]] || echo "$open" | sed 's/^/  open to others: /'
check "tables.sqlite was created" test -f "$home/.local/share/ruvello/tables.sqlite"
check "the socket's folder /tmp/ruvello-$uid is the user's alone" \
  bash -c "[[ \$(stat -c '%a %U' /tmp/ruvello-$uid) == '700 $user' ]]"
rm -rf "/tmp/ruvello-$uid" "/tmp/runtime-$user" "/tmp/$user-ruvello.log" "/tmp/$user-help.log"
echo "== $failures failed"
[[ $failures -eq 0 ]]
