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
for target in receive stream catalogue values snapshot snapshot_check caltable send settings; do
  fuzz/run.sh "$target" "$FUZZ_SECONDS"
done
stage_end "fuzz smoke"

stage_start "Debian package"
deb=$(scripts/package.sh | tail -1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in usr/bin/hartconf usr/bin/hart-devsim usr/bin/hartcli usr/bin/hartreport usr/share/hartconf/data/param.ini \
    usr/share/applications/hartconf.desktop usr/share/icons/hicolor/scalable/apps/hartconf.svg \
    usr/share/metainfo/org.hartconf.hartconf.metainfo.xml usr/share/man/man1/hartconf.1.gz \
    usr/share/man/man1/hart-devsim.1.gz usr/share/man/man1/hartcli.1.gz usr/share/doc/hartconf/copyright; do
  [ -s "$root/$file" ] || { echo "package lacks $file" >&2; exit 1; }
done
# Nothing else: no static libraries, headers or test programs slip in.
stray=$(cd "$root" && find . -type f | sed 's|^\./||' | grep -Ev '^usr/(bin/(hartconf|hart-devsim|hartcli|hartreport)|share/(applications|doc/hartconf|hartconf/data|icons/hicolor/scalable/apps|man/man1|metainfo)/[^/]+)$' || true)
[ -z "$stray" ] || { echo "unexpected files in the package:" >&2; echo "$stray" >&2; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q 'qt6-translations-l10n' || { echo "package does not depend on qt6-translations-l10n" >&2; exit 1; }
desktop-file-validate "$root/usr/share/applications/hartconf.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.hartconf.hartconf.metainfo.xml" >/dev/null
# The unpacked programs find their data through ../share/hartconf/data; --version needs no display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/hartconf" --version)
[ "$version" = "hartconf $(dpkg-deb -f "$deb" Version)" ] || { echo "hartconf --version says: $version" >&2; exit 1; }
# Whole output first: grep -q would end the pipe early and pipefail would count the broken pipe.
help=$("$root/usr/bin/hart-devsim" --help) || { echo "hart-devsim --help failed" >&2; exit 1; }
grep -q -- '--device' <<<"$help" || { echo "hart-devsim --help lacks --device" >&2; exit 1; }
stage_end "Debian package"
