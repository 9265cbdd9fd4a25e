#!/usr/bin/env bash
# The build users run, checked end to end: the Release configuration in
# build-release/ and its end-to-end tests (the editor on a virtual display);
# the Debian package made from it (cpack), its file list and lintian's
# verdict; then the package installed with apt, used by a user who is not
# root (orvan --version, orvan export of the installed sample, the editor
# keeping its toolbox change in the user's own folder), and purged again,
# leaving nothing of it under /usr.
#
# It installs and removes the package on this machine: it runs as root or
# through sudo. The package stays in build-release/orvanta_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh --tests
jobs="${JOBS:-$(nproc)}"
dir=build-release
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Hardened as Debian builds its packages. Only what the package holds and
# the end-to-end tests' program are built.
hardening="-Wl,-z,relro,-z,now"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DORVAN_TESTS=ON \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
  -DCMAKE_EXE_LINKER_FLAGS="$hardening" -DCMAKE_MODULE_LINKER_FLAGS="$hardening"
cmake --build "$dir" -j"$jobs" --target orvan_installables tests_app
QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" -R '^EditorEndToEnd\.' -j"$jobs" --output-on-failure

rm -f "$dir"/orvanta_*.deb
(cd "$dir" && cpack -G DEB > cpack.log) || { cat "$dir/cpack.log"; exit 1; }
deb=$(echo "$dir"/orvanta_*.deb)
version=$(dpkg-deb -f "$deb" Version)
fail() {
  echo "package: $*" >&2
  exit 1
}

# The file list: the program, its private library, its data and the
# desktop's files; nothing else on the PATH (no `install`), and no
# maintainer scripts (dpkg's triggers refresh the caches).
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' > "$dir/deb-files.txt"
for f in /usr/bin/orvan /usr/share/orvanta/select.dat /usr/share/orvanta/sample.ov1 \
  /usr/share/applications/orvanta.desktop /usr/share/mime/packages/orvanta.xml \
  /usr/share/metainfo/org.orvanta.orvanta.metainfo.xml /usr/share/man/man1/orvan.1.gz \
  /usr/share/icons/hicolor/256x256/apps/orvanta.png /usr/share/icons/hicolor/scalable/apps/orvanta.svg \
  /usr/share/doc/orvanta/copyright; do
  grep -qx "$f" "$dir/deb-files.txt" || fail "$f is not in the package"
done
grep -qE '^/usr/lib/([^/]+/)?orvanta/liborvan_gui\.so$' "$dir/deb-files.txt" || fail "no window library"
strays=$(grep -v '/$' "$dir/deb-files.txt" | grep -vE '^/usr/(bin/orvan|lib/([^/]+/)?orvanta/[^/]+|share/(orvanta|applications|mime/packages|icons/hicolor|metainfo|man/man1|doc/orvanta)/.+)$' || true)
[ -z "$strays" ] || fail "files outside the program's places: $strays"
[ "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -vx '\./' | sort | tr '\n' ' ')" = "./control ./md5sums " ] ||
  fail "the package has maintainer scripts: $(dpkg-deb --ctrl-tarfile "$deb" | tar -t)"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "no dependencies computed from the binaries"
echo "package: $deb ($version): $(wc -l < "$dir/deb-files.txt") entries"
lintian --fail-on error "$deb"

# Installed with apt, and purged whatever happens next.
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=300 install -y -qq "./$deb"
home=$(mktemp -d)
purge() {
  $SUDO apt-get -o DPkg::Lock::Timeout=300 purge -y -qq orvanta > /dev/null || true
  $SUDO rm -rf "$home"
}
trap purge EXIT

# A user who is not root.
if [ "$(id -u)" -eq 0 ]; then
  chown nobody:nogroup "$home"
  as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$home" "$@"; }
else
  as_user() { env HOME="$home" "$@"; }
fi
[ "$(as_user /usr/bin/orvan --version)" = "orvan $version" ] || fail "orvan --version: $(as_user /usr/bin/orvan --version)"
as_user /usr/bin/orvan export /usr/share/orvanta/sample.ov1 "$home/sample.png" || fail "the user's export failed"
"$dir/bin/orvan" export "$dir/bin/sample.ov1" "$dir/sample.png"
cmp -s "$home/sample.png" "$dir/sample.png" || fail "the installed editor draws the sample otherwise than the build"
echo "package: a user exported the installed sample"
ORVAN_TEST_INSTALLED_PREFIX=/usr QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure \
  -R '^EditorEndToEnd\.AnInstalledEditorKeepsTheUsersToolboxInTheirDataFolder$'

# Purged: nothing of it stays under /usr.
files=$(dpkg-query -L orvanta)
trap - EXIT
purge
! dpkg-query -W orvanta > /dev/null 2>&1 || fail "orvanta is still known to dpkg after the purge"
left=""
while read -r f; do
  if [ -e "$f" ] && [ ! -d "$f" ]; then left+=" $f"; fi
done <<<"$files"
left+=$(find /usr -name '*orvan*' -printf ' %p' 2>/dev/null)
[ -z "$left" ] || fail "left under /usr after the purge:$left"
echo "package: installed, used and purged; nothing of it is left under /usr"
