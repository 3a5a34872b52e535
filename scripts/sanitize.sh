#!/usr/bin/env bash
# The whole test suite under AddressSanitizer + UndefinedBehaviorSanitizer (float-to-int
# overflow included), then the sound tests under ThreadSanitizer. Builds into its own folders
# (build-asan/, build-tsan/; TREVIK_SANITIZE_DIR moves both), leaves build/ alone, and ends
# with the figures: tests run, failed, and sanitizer reports. Exit code 0 only when clean.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
base="${TREVIK_SANITIZE_DIR:-$root}"
jobs="${TREVIK_JOBS:-$(nproc)}"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TREVIK_HEADLESS=1
export QT_QPA_PLATFORM=offscreen LIBGL_ALWAYS_SOFTWARE=1
# Sanitized programs start and run slower; tests that wait on them allow this much longer.
export TREVIK_TEST_TIME_SCALE=3

# configure DIR FLAGS: a Release-like build with debug lines and the given sanitizers.
configure() {
  local dir=$1 flags=$2
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREVIK_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags -fno-omit-frame-pointer" -DCMAKE_C_FLAGS="$flags -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
}

# run DIR LOGS CTEST-ARGS...: runs ctest, prints its summary, leaves the reports in LOGS.
run() {
  local dir=$1 logs=$2
  shift 2
  rm -rf "$logs" && mkdir -p "$logs"
  (cd "$dir" && ctest -j "$jobs" --timeout 900 --output-on-failure "$@") >"$logs/ctest.txt" 2>&1 || true
  grep -E "tests passed|tests failed" "$logs/ctest.txt" || tail -5 "$logs/ctest.txt"
  grep -E "^\s+[0-9]+ - " "$logs/ctest.txt" || true
}

# The sanitizers' own reports (one file per process that reported), not counting ctest.txt.
reports() { find "$1" -name 'report.*' -size +0 | wc -l; }

asan="$base/build-asan"
asanLogs="$asan/sanitizer-logs"
echo "== ASan + UBSan: building in $asan"
configure "$asan" "-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow"
cmake --build "$asan" -j "$jobs"
echo "== ASan + UBSan: the whole suite"
# Fatal signals keep their default action: the tests send them on purpose. Leak checking is
# off unless TREVIK_SANITIZE_LEAKS=1: the GL driver's modules are unloaded before the check,
# so their own allocations show up as leaks of unknown origin in every GL test.
leaks="${TREVIK_SANITIZE_LEAKS:-0}"
export ASAN_OPTIONS="detect_leaks=$leaks:abort_on_error=1:log_path=$asanLogs/report:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$asanLogs/report"
run "$asan" "$asanLogs"
asanReports=$(reports "$asanLogs")
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

tsan="$base/build-tsan"
tsanLogs="$tsan/sanitizer-logs"
echo "== TSan: building the sound tests in $tsan"
configure "$tsan" "-fsanitize=thread"
cmake --build "$tsan" -j "$jobs" --target sound_tests sound_device_tests
echo "== TSan: the sound tests"
# Races inside the uninstrumented OpenAL Soft and PulseAudio client libraries are theirs.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$tsanLogs/report:suppressions=$root/scripts/sanitize-threads.supp"
run "$tsan" "$tsanLogs" -R '^Sound'
tsanReports=$(reports "$tsanLogs")

echo "== Sanitizer reports: ASan/UBSan/LSan $asanReports, TSan $tsanReports (in $asanLogs, $tsanLogs)"
failed=$(cat "$asanLogs/ctest.txt" "$tsanLogs/ctest.txt" | grep -cE "^\s+[0-9]+ - " || true)
[ "$asanReports" -eq 0 ] && [ "$tsanReports" -eq 0 ] && [ "$failed" -eq 0 ]
