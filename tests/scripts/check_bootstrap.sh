#!/usr/bin/env bash
# The README's set-up step, scripts/bootstrap.sh:
#  1. on this machine, which the test command has set up, it installs
#     nothing and needs no root: run as an ordinary user without sudo it
#     ends at once with status 0, for the editor and for the tests;
#  2. the editor's set-up installs Qt, libcups and the fonts, and none of
#     the test tools (asked on a machine that has nothing, with apt-get
#     and sudo replaced by recorders).
set -u
root=${1:-$(dirname "$0")/../..}
fail=0
# The other user runs a copy in a folder of its own: the checkout may lie
# in a folder only its owner can enter (mktemp -d makes them so).
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
chmod 755 "$copy"
cp "$root/scripts/bootstrap.sh" "$copy/bootstrap.sh"
chmod 755 "$copy/bootstrap.sh"
bootstrap="$copy/bootstrap.sh"

as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- env PATH=/usr/sbin:/usr/bin:/sbin:/bin bash "$@"
  else
    bash "$@"
  fi
}

for mode in "" "--tests"; do
  out=$(as_user "$bootstrap" $mode 2>&1)
  status=$?
  if [ $status -ne 0 ] || [ -n "$out" ]; then
    echo "FAIL: bootstrap.sh $mode on a set-up machine ended with $status:"
    echo "$out"
    fail=1
  fi
done

fake=$(mktemp -d)
trap 'rm -rf "$fake" "$copy"' EXIT
cat > "$fake/dpkg-query" <<'FAKE'
#!/bin/sh
echo "unknown ok not-installed"
FAKE
cat > "$fake/apt-get" <<'FAKE'
#!/bin/sh
echo "$@" >> "$RECORD"
FAKE
cat > "$fake/sudo" <<'FAKE'
#!/bin/sh
exec "$@"
FAKE
chmod +x "$fake/dpkg-query" "$fake/apt-get" "$fake/sudo"
RECORD="$fake/record" PATH="$fake:$PATH" bash "$bootstrap" > /dev/null
installed=$(grep -E "(^| )install " "$fake/record" 2>/dev/null)
for p in qt6-base-dev qt6-svg-dev libcups2-dev fonts-dejavu-core cmake; do
  if ! grep -qw -- "$p" <<<"$installed"; then
    echo "FAIL: the editor's set-up does not install $p: $installed"
    fail=1
  fi
done
for p in clang cups-daemon printer-driver-cups-pdf poppler-utils imagemagick xvfb xdotool openbox googletest; do
  if grep -qw -- "$p" <<<"$installed"; then
    echo "FAIL: the editor's set-up installs the test tool $p"
    fail=1
  fi
done
exit $fail
