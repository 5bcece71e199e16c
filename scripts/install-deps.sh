#!/usr/bin/env bash
# Installs the Debian packages that building and testing Ruvello needs.
# Only missing packages are installed; the package lists are refreshed first
# when something has to be installed.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  lld               # links the test programs much faster than the default linker
  qt6-base-dev libqt6sql6-sqlite qt6-serialport-dev
  zlib1g-dev pxlib-dev
  libacl1-dev       # the ACLs of folders, read where Ruvello checks who may write into them
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils     # pdftotext and pdfinfo check the PDF output of reports
  fonts-liberation  # Arial's metrics, so printed reports lay out as designed
  desktop-file-utils  # desktop-file-validate checks the installed desktop entries
  dpkg-dev          # the hardening flags (dpkg-buildflags) and the package's dependencies (dpkg-shlibdeps)
  lintian           # Debian's checks of the built package
  tzdata            # named time zones: the calendar's tests across daylight-saving changes
  strace            # the divide's tests watch which files it syncs before an original goes
)

# The tests of what another user of the machine can do run as that user: a
# user of its own, made when the tests run as root (as CI does).
if [[ $(id -u) -eq 0 ]] && ! id ruvello-peer >/dev/null 2>&1; then
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin ruvello-peer
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
