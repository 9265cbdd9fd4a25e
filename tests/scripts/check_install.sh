#!/usr/bin/env bash
# The installation of a build, as a packager makes it: `cmake --install`
# into DESTDIR under the prefix /usr gives the layout of an installed
# program, its desktop entry and metainfo pass their validators, the MIME
# type knows a diagram by its first bytes, the man page renders without a
# warning, and the installed program, moved away from the build, exports
# the installed sample as the build's own program does.
#
#   check_install.sh BUILD-DIR CMAKE LIBDIR
set -euo pipefail
build=$1
cmake=$2
libdir=$3
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() {
  echo "check_install: $*" >&2
  exit 1
}

DESTDIR="$dest/root" "$cmake" --install "$build" --prefix /usr > "$dest/install.log" ||
  fail "cmake --install failed: $(cat "$dest/install.log")"
usr=$dest/root/usr
[ "$(ls "$dest/root")" = usr ] || fail "files outside /usr: $(ls "$dest/root")"

# The layout.
for f in bin/orvan "$libdir/orvanta/liborvan_gui.so" \
  share/orvanta/object.dat share/orvanta/objdef.dat share/orvanta/connect.dat share/orvanta/select.dat \
  share/orvanta/ency.dat share/orvanta/sample.ov1 share/orvanta/orvan.html share/orvanta/res/logo.bmp \
  share/applications/orvanta.desktop share/mime/packages/orvanta.xml \
  share/metainfo/org.orvanta.orvanta.metainfo.xml share/man/man1/orvan.1.gz \
  share/doc/orvanta/copyright share/doc/orvanta/changelog.gz \
  share/icons/hicolor/scalable/apps/orvanta.svg \
  share/icons/hicolor/scalable/mimetypes/application-x-orvanta-diagram.svg; do
  [ -f "$usr/$f" ] || fail "missing /usr/$f"
done
for size in 48 64 128 256; do
  for f in apps/orvanta.png mimetypes/application-x-orvanta-diagram.png; do
    icon=$usr/share/icons/hicolor/${size}x$size/$f
    [ "$(identify -format '%w %h' "$icon")" = "$size $size" ] || fail "$icon is not $size pixels"
  done
done
[ "$(ls "$usr/bin")" = orvan ] || fail "/usr/bin holds more than orvan: $(ls "$usr/bin")"
# Every picture the generator drew, and the bytes the build has.
(cd "$build/bin" && find . -path ./icons -prune -o -type f \( -name '*.bmp' -o -name '*.svg' -o -name '*.dat' \) -print) |
  while read -r f; do
    cmp -s "$build/bin/$f" "$usr/share/orvanta/$f" || fail "/usr/share/orvanta/$f is not the build's"
  done
[ ! -e "$usr/share/orvanta/icons" ] || fail "the desktop icons belong in the icon theme"

# The validators.
desktop-file-validate "$usr/share/applications/orvanta.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/org.orvanta.orvanta.metainfo.xml" > "$dest/as.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$dest/as.log")"
appstreamcli validate-tree --no-net "$dest/root" > "$dest/as.log" 2>&1 ||
  fail "appstreamcli validate-tree: $(cat "$dest/as.log")"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$usr/share/man/man1/orvan.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the man page: $warnings"

# A diagram without its extension is known by its content.
cp "$build/bin/sample.ov1" "$dest/diagram"
update-mime-database "$usr/share/mime" > /dev/null 2>&1
type=$(XDG_DATA_HOME="$dest/none" XDG_DATA_DIRS="$usr/share:/usr/share" gio info -a standard::content-type \
  "$dest/diagram" | sed -n 's/^ *standard::content-type: //p')
[ "$type" = application/x-orvanta-diagram ] || fail "a diagram without its extension is $type"

# The installed program, in a folder of its own, finds its program
# directory and draws the sample as the build's program does.
mv "$dest/root" "$dest/moved"
env -u XDG_DATA_HOME HOME="$dest/home" "$dest/moved/usr/bin/orvan" export "$dest/moved/usr/share/orvanta/sample.ov1" \
  "$dest/installed.png" || fail "the installed orvan export failed"
"$build/bin/orvan" export "$build/bin/sample.ov1" "$dest/built.png"
cmp -s "$dest/installed.png" "$dest/built.png" || fail "the installed program draws the sample otherwise"
[ ! -e "$dest/home" ] || fail "an export wrote into the user's folders"
echo "check_install: the installation is whole"
