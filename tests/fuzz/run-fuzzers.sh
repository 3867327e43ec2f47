#!/bin/sh
# Builds the libFuzzer targets with clang (CMake preset "fuzz", into build/fuzz) and runs each
# for a short while from a generated seed corpus. Exit status 77 (skipped) when clang or its
# libFuzzer runtime is missing. RIPEN_FUZZ_BUILD_DIR and RIPEN_FUZZ_SECONDS override the
# build folder and the time per target.
set -eu

skipped=77
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${RIPEN_FUZZ_BUILD_DIR:-$source_dir/build/fuzz}
seconds=${RIPEN_FUZZ_SECONDS:-20}
targets="fuzz_nrbf_reader fuzz_decrypt fuzz_stored_records fuzz_player_statistics fuzz_board_description fuzz_headless_script fuzz_headless_run fuzz_player_command fuzz_wav_reader fuzz_reminders_file fuzz_config_document fuzz_push_message fuzz_achievement_tracks fuzz_contacts_json fuzz_picture_description fuzz_replay_file"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: fuzz targets skipped"
  exit $skipped
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
  echo "clang++ cannot link libFuzzer: fuzz targets skipped"
  exit $skipped
fi

cd "$source_dir"
mkdir -p "$build_dir"
cmake --preset fuzz -B "$build_dir" >"$build_dir/configure.log" 2>&1 || { cat "$build_dir/configure.log"; exit 1; }
cmake --build "$build_dir" --target $targets fuzz_seeds

corpus="$build_dir/corpus"
rm -rf "$corpus"
"$build_dir/tests/fuzz/fuzz_seeds" "$corpus"
cp tests/e2e/*.script "$corpus/fuzz_headless_script/"
cp -r "$corpus/fuzz_headless_script" "$corpus/fuzz_headless_run"
cp tests/engine/media/fixtures/ima-adpcm-*.wav "$corpus/fuzz_wav_reader/"
mkdir -p "$corpus/fuzz_replay_file"
printf 'ripen replay 1\nseed 7\nday 2026-05-14\nscore 3\nboard 00000 00000 00000 00000 11000\nmoves 4\nplace 2 4 10 00\nwand 2 4 3\nplace 0 0 12 00\nplace 3 0 40 30\nend\n' \
  > "$corpus/fuzz_replay_file/small-game"
mkdir -p "$corpus/fuzz_reminders_file"
printf '{"reminders": [{"id": 8352412, "due": 1798131600, "title": "Ripen", "text": "Time to ripen!"}]}\n' \
  > "$corpus/fuzz_reminders_file/one-reminder"

status=0
pids=""
for target in $targets; do
  "$build_dir/tests/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 \
    -artifact_prefix="$build_dir/$target-" "$corpus/$target" >"$build_dir/$target.log" 2>&1 &
  pids="$pids $!"
done
for pid in $pids; do
  wait "$pid" || status=1
done
for target in $targets; do
  tail -n 3 "$build_dir/$target.log"
done
if [ $status -ne 0 ]; then
  echo "a fuzz target failed; see $build_dir/<target>.log and the saved crash input"
  grep -h -A 20 "ERROR\|==ERROR\|deadly signal" "$build_dir"/fuzz_*.log | head -n 60 || true
fi
exit $status
