#!/usr/bin/env bash
# Builds the Debian package of a build tree with CPack, unpacks it into a temporary root and runs
# both programs from there, then checks it with lintian, appstreamcli and man.
#   packaging/check_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_package: $*" >&2; exit 1; }

# Lintian warnings this package keeps, each named and explained in README.md ("The Debian
# package"); none at present.
accepted_lintian_tags=()

# 1. The package, made from this tree's installed files.
rm -f "$build"/pelorin_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$(ls "$build"/pelorin_*_"$arch".deb 2>/dev/null) || fail "no pelorin_VERSION_$arch.deb in $build"
[ "$(echo "$deb" | wc -l)" -eq 1 ] || fail "more than one package: $deb"
echo "package: $deb"

# 2. What it holds and what it needs.
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$work/contents"
for f in /usr/bin/pelorin /usr/bin/pelorin-cli \
         /usr/share/pelorin/Datums.ini /usr/share/pelorin/Geoids.ini /usr/share/pelorin/pelorin.lng \
         /usr/share/pelorin/Docs/Pelorin.html /usr/share/pelorin/Docs/pelorin.css /usr/share/pelorin/Pelorin_UA.html \
         /usr/share/pelorin/pelorin.png \
         /usr/share/applications/org.morvane.Pelorin.desktop /usr/share/metainfo/org.morvane.Pelorin.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/pelorin.svg /usr/share/icons/hicolor/256x256/apps/pelorin.png \
         /usr/share/man/man1/pelorin-cli.1.gz /usr/share/man/man1/pelorin.1.gz \
         /usr/share/bash-completion/completions/pelorin-cli \
         /usr/share/doc/pelorin/copyright /usr/share/doc/pelorin/changelog.gz /usr/share/doc/pelorin/README.md; do
  grep -qxF "$f" "$work/contents" || fail "the package lacks $f"
done
if [ -e "$build/bin/WW15MGH.DAC" ]; then
  grep -qxF /usr/share/pelorin/WW15MGH.DAC "$work/contents" || fail "the package lacks /usr/share/pelorin/WW15MGH.DAC"
fi
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libqt6widgets6 libqt6network6 zlib1g libminizip1 libtiff6; do
  [[ $depends == *"$lib"* ]] || fail "Depends names no $lib (dpkg-shlibdeps)"
done
if grep -q "^PELORIN_REGISTRY:BOOL=ON" "$build/CMakeCache.txt"; then
  [[ $depends == *proj-data* ]] || fail "a build with the EPSG registry: Depends names no proj-data"
fi
if grep -q "^PELORIN_GDAL:BOOL=ON" "$build/CMakeCache.txt"; then
  [[ $depends == *libgdal* ]] || fail "a build with GDAL: Depends names no libgdal (dpkg-shlibdeps)"
  [[ $depends == *gdal-data* ]] || fail "a build with GDAL: Depends names no gdal-data"
fi

# 3. Both programs run from the unpacked root and find their data there.
root=$work/root
dpkg-deb -x "$deb" "$root"
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_RUNTIME_DIR=$work/runtime LC_ALL=C.UTF-8 LANG=C.UTF-8
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cd "$work"
cli=$root/usr/bin/pelorin-cli
"$cli" --help >"$work/help" || fail "pelorin-cli --help failed"
grep -q "^Usage: pelorin-cli" "$work/help" || fail "pelorin-cli --help prints no usage"
# Both programs say the package's version.
version=$(dpkg-deb -f "$deb" Version)
[ "$("$cli" --version)" = "pelorin-cli $version" ] || fail "pelorin-cli --version does not say $version"
[ "$("$root/usr/bin/pelorin" --version)" = "pelorin $version" ] || fail "pelorin --version does not say $version"
# The shipped catalogue (ten rows; without it only the two built-in rows exist).
"$cli" datums >"$work/datums" || fail "pelorin-cli datums failed"
grep -q $'^10\tWGS 84 / UPS North' "$work/datums" || fail "the installed pelorin-cli does not read the installed Datums.ini"
# A conversion, the same as the build tree's.
points=$'P1 5540944.468 5500000 100\nP2 5541944.468 5501000 110\n'
convert=(convert --from 1 --from-type grid --to 2 --to-type grid --to-zone 35)
installed=$(printf '%s' "$points" | "$cli" "${convert[@]}") || fail "pelorin-cli convert failed"
built=$(printf '%s' "$points" | "$build/bin/pelorin-cli" "${convert[@]}")
[ -n "$installed" ] && [ "$installed" = "$built" ] || fail "installed convert gave \"$installed\", the build tree \"$built\""
echo "convert: $installed"
# The geoid model and its grid in /usr/share/pelorin.
if [ -e "$build/bin/WW15MGH.DAC" ]; then
  installed=$(echo "45.5 30.25" | "$cli" geoid EGM96) || fail "pelorin-cli geoid EGM96 failed (Geoids.ini or WW15MGH.DAC not found)"
  built=$(echo "45.5 30.25" | "$build/bin/pelorin-cli" geoid EGM96)
  [ "$installed" = "$built" ] || fail "installed geoid gave \"$installed\", the build tree \"$built\""
  echo "geoid EGM96: $installed"
fi
# The copyright file: the MIT licence (Debian's name for it is Expat) with the text of LICENSE.
copyright=$root/usr/share/doc/pelorin/copyright
grep -q '^License: Expat$' "$copyright" || fail "the copyright file names no Expat (MIT) licence"
# The stand-alone licence paragraph: its text lines begin with a blank, " ." is an empty line.
awk 'prev == "" && $0 == "License: Expat" { text = 1; prev = $0; next } text { print } { prev = $0 }' "$copyright" |
  sed 's/^ //; s/^\.$//' >"$work/licence"
sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE" | diff - "$work/licence" >&2 ||
  fail "the copyright file's licence text is not that of LICENSE"
grep -q "^Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")\$" "$copyright" ||
  fail "the copyright file names another holder or year than LICENSE"
# The window opens and closes by itself; its close saves the settings in the user data folder.
QT_QPA_PLATFORM=offscreen timeout 120 "$root/usr/bin/pelorin" --quit-after-start >"$work/pelorin.log" 2>&1 ||
  { cat "$work/pelorin.log" >&2; fail "pelorin --quit-after-start failed"; }
[ -e "$root/usr/share/pelorin/pelorin.ini" ] || [ -e "$XDG_DATA_HOME/Morvane/Pelorin/pelorin.ini" ] ||
  fail "pelorin closed without saving its settings"
"$root/usr/bin/pelorin" --help | grep -q -- --quit-after-start || fail "pelorin --help does not name --quit-after-start"
# The installed completion with the installed program.
bash "$source_dir/packaging/tests/completion_test.sh" "$root/usr/share/bash-completion/completions/pelorin-cli" \
  "$root/usr/bin" || fail "the installed bash completion"

# 4. The manual pages render without a warning and document what the installed programs' help does.
for page in pelorin-cli pelorin; do
  MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" >"$work/$page.txt" 2>"$work/$page.err" ||
    fail "man -l $page.1.gz failed"
  [ ! -s "$work/$page.err" ] || { cat "$work/$page.err" >&2; fail "man -l $page.1.gz warns"; }
  grep -q "^NAME" "$work/$page.txt" || fail "man -l $page.1.gz renders no NAME section"
  gunzip -c "$root/usr/share/man/man1/$page.1.gz" >"$work/$page.1"
  python3 "$source_dir/tools/manpage.py" check "$work/$page.1" --program "$page=$root/usr/bin/$page"
done

# 5. Software-centre metadata, with its desktop entry and icons, as installed; and with screenshots
# as a publisher who sets PELORIN_SCREENSHOT_BASE_URL gets them.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.morvane.Pelorin.metainfo.xml" || fail "appstreamcli validate"
sed -e 's|@PELORIN_SCREENSHOTS_BEGIN@||; s|@PELORIN_SCREENSHOTS_END@||' \
    -e 's|@PELORIN_SCREENSHOT_BASE_URL@|https://pelorin.invalid/screenshots/|' \
    -e 's|@PROJECT_VERSION@|0.1|; s|@PELORIN_RELEASE_DATE@|2026-01-01|' \
    "$source_dir/data/desktop/org.morvane.Pelorin.metainfo.xml.in" >"$work/org.morvane.Pelorin.metainfo.xml"
grep -q "<screenshot " "$work/org.morvane.Pelorin.metainfo.xml" || fail "no screenshots in the metadata"
appstreamcli validate --no-net "$work/org.morvane.Pelorin.metainfo.xml" || fail "appstreamcli validate (with screenshots)"
for shot in $(grep -o '[a-z-]*\.png' "$work/org.morvane.Pelorin.metainfo.xml"); do
  [ -e "$source_dir/data/desktop/screenshots/$shot" ] || fail "the metadata names screenshot $shot, data/desktop/screenshots has none"
done

# 6. Lintian: no error, no warning but those kept above.
suppress=()
[ ${#accepted_lintian_tags[@]} -eq 0 ] || suppress=(--suppress-tags "$(IFS=,; echo "${accepted_lintian_tags[*]}")")
status=0
lintian --fail-on error,warning "${suppress[@]}" "$deb" >"$work/lintian" 2>&1 || status=$?
grep -v "^running with root privileges" "$work/lintian" || true
[ "$status" -eq 0 ] || fail "lintian"
echo "check_package: all checks pass"
