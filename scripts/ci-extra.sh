#!/usr/bin/env bash
# CI stages after the ordinary test run:
#   0. a build with warnings as errors (build-werror), no test run: the suites ran already;
#   1. AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan), the whole suite;
#   2. ThreadSanitizer build (build-tsan), the suites labelled `threads`;
#   3. a short run of every fuzz target (FUZZ_SECONDS each, default 20);
#   4. the Debian package: built, checked by lintian, its files listed and its programs run from an
#      unpacked copy.
# Any sanitizer report, failing test or fuzzer finding fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
jobs=$(nproc)

stage_start() { echo "== $1"; stage_began=$SECONDS; }
stage_end() { echo "== $1 done in $((SECONDS - stage_began)) s"; }

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Qt itself is not instrumented: only accesses from our own code count, and the hand-overs inside
# Qt are marked in the worker.
export TSAN_OPTIONS="halt_on_error=1:ignore_noninstrumented_modules=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp"

stage_start "build with warnings as errors"
BUILD_DIR=build-werror scripts/build.sh -DCMAKE_CXX_FLAGS=-Werror
stage_end "warnings as errors"

stage_start "ASan+UBSan build and whole suite"
BUILD_DIR=build-asan scripts/build.sh -DHART_SANITIZE=address,undefined
(cd build-asan && ctest --output-on-failure --parallel "$jobs")
stage_end "ASan+UBSan"

stage_start "TSan build and thread suites"
BUILD_DIR=build-tsan scripts/build.sh -DHART_SANITIZE=thread
(cd build-tsan && ctest --output-on-failure --parallel "$jobs" -L threads)
stage_end "TSan"

stage_start "fuzz smoke, ${FUZZ_SECONDS} s per target"
for target in receive stream catalogue values snapshot snapshot_check caltable send settings hartip; do
  fuzz/run.sh "$target" "$FUZZ_SECONDS"
done
stage_end "fuzz smoke"

stage_start "Debian package"
deb=$(scripts/package.sh)
[ -f "$deb" ] || { echo "scripts/package.sh printed more than the package's path: $deb" >&2; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in usr/bin/hartconf usr/bin/hart-devsim usr/bin/hartcli usr/libexec/hartconf/hartreport \
    usr/share/hartconf/data/param.ini usr/share/hartconf/udev/70-hartconf-modems.rules \
    usr/share/applications/hartconf.desktop usr/share/icons/hicolor/scalable/apps/hartconf.svg \
    usr/share/metainfo/org.hartconf.hartconf.metainfo.xml usr/share/man/man1/hartconf.1.gz \
    usr/share/man/man1/hart-devsim.1.gz usr/share/man/man1/hartcli.1.gz usr/share/man/ru/man1/hartconf.1.gz \
    usr/share/man/ru/man1/hart-devsim.1.gz usr/share/man/ru/man1/hartcli.1.gz usr/share/doc/hartconf/copyright \
    usr/share/doc/hartconf/README.Debian usr/share/bash-completion/completions/hartcli \
    usr/share/zsh/vendor-completions/_hartcli usr/share/hartconf/data/10-3.en.ini; do
  [ -s "$root/$file" ] || { echo "package lacks $file" >&2; exit 1; }
done
# Nothing else: no static libraries, headers or test programs slip in.
stray=$(cd "$root" && find . -type f | sed 's|^\./||' | grep -Ev '^usr/(bin/(hartconf|hart-devsim|hartcli)|libexec/hartconf/hartreport|share/(applications|bash-completion/completions|doc/hartconf|hartconf/data|hartconf/udev|icons/hicolor/scalable/apps|man/man1|man/ru/man1|metainfo|zsh/vendor-completions)/[^/]+)$' || true)
[ -z "$stray" ] || { echo "unexpected files in the package:" >&2; echo "$stray" >&2; exit 1; }
# Listings are taken whole before grep: grep -q would end the pipe early and pipefail would count
# the broken pipe.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
if grep -qE '^\./(pre|post)(inst|rm)$' <<<"$control"; then
  echo "the package has maintainer scripts" >&2; exit 1
fi
grep -q "^License: GPL-3.0+" "$root/usr/share/doc/hartconf/copyright" || { echo "copyright names no GPL-3.0+" >&2; exit 1; }
dpkg-deb -f "$deb" Description | grep -q "GPL-3.0-or-later" || { echo "the description names no licence" >&2; exit 1; }
recommends=$(dpkg-deb -f "$deb" Recommends | tr ',' '\n' | awk '{print $1}')
for wanted in qt6-translations-l10n qt6-wayland; do
  grep -qx "$wanted" <<<"$recommends" || { echo "package does not recommend $wanted" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | awk '{print $1}')
[ -z "$(sort <<<"$depends" | uniq -d)" ] || { echo "Depends names a package twice: $(dpkg-deb -f "$deb" Depends)" >&2; exit 1; }
# The debug information of every program, by build ID, in the -dbgsym package.
ddeb=$(ls "$(dirname "$deb")"/hartconf-dbgsym_*.ddeb)
debug=$(dpkg-deb -c "$ddeb")
for program in usr/bin/hartconf usr/bin/hart-devsim usr/bin/hartcli usr/libexec/hartconf/hartreport; do
  id=$(readelf -n "$root/$program" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
  grep -q "usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" <<<"$debug" \
    || { echo "hartconf-dbgsym lacks the debug information of $program" >&2; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/hartconf.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.hartconf.hartconf.metainfo.xml" >/dev/null
# The unpacked programs find their data through ../share/hartconf/data; --version, --help and
# hartreport's usage need no display.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
version=$("${nodisplay[@]}" "$root/usr/bin/hartconf" --version)
[ "$version" = "hartconf $(dpkg-deb -f "$deb" Version)" ] || { echo "hartconf --version says: $version" >&2; exit 1; }
help=$("${nodisplay[@]}" "$root/usr/bin/hartconf" --help) || { echo "hartconf --help failed" >&2; exit 1; }
grep -q -- '--check-port' <<<"$help" || { echo "hartconf --help lacks --check-port" >&2; exit 1; }
help=$("$root/usr/bin/hart-devsim" --help) || { echo "hart-devsim --help failed" >&2; exit 1; }
grep -q -- '--device' <<<"$help" || { echo "hart-devsim --help lacks --device" >&2; exit 1; }
status=0
"${nodisplay[@]}" "$root/usr/libexec/hartconf/hartreport" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || { echo "hartreport without arguments ended with $status" >&2; exit 1; }
stage_end "Debian package"
