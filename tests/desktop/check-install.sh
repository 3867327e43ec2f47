#!/bin/sh
# The checks of what `cmake --install` puts on a desktop, run by CTest (tests/CMakeLists.txt):
#   check-install.sh install   BUILD PREFIX    installs BUILD into PREFIX, afresh
#   check-install.sh entry     PREFIX          the desktop entry validates and names the program and the icon
#   check-install.sh metainfo  PREFIX          the AppStream metadata validates, offline
#   check-install.sh icons     PREFIX          the icon at every hicolor size, and its SVG
#   check-install.sh program   PREFIX SOURCE VERSION
#                                              the installed program runs from another folder on its own assets,
#                                              and so does a copy of the install elsewhere
#   check-install.sh drawn     SOURCE          scripts/make-icon.py gives the committed icons
#   check-install.sh remove    PREFIX
set -eu
id=games.quillmoor.ripen
sizes="16 22 24 32 48 64 128 256 512"
fail() { echo "FAIL: $*" >&2; exit 1; }

case "$1" in
install)
  rm -rf "$3"
  cmake --install "$2" --prefix "$3" >/dev/null
  ;;
entry)
  entry="$2/share/applications/$id.desktop"
  desktop-file-validate "$entry"
  grep -qx "Exec=ripen" "$entry" || fail "$entry does not start ripen"
  grep -qx "Icon=$id" "$entry" || fail "$entry does not name the icon $id"
  grep -qx "Categories=Game;LogicGame;" "$entry" || fail "$entry is not in Game;LogicGame;"
  ;;
metainfo)
  metainfo="$2/share/metainfo/$id.metainfo.xml"
  appstreamcli validate --no-net --explain "$metainfo"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "$metainfo launches no $id.desktop"
  ;;
icons)
  for size in $sizes; do
    icon="$2/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "no icon $icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    dimensions=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dimensions" = "${size}x${size}" ] || fail "$icon is $dimensions"
  done
  [ -s "$2/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
  ;;
program)
  prefix=$2 source=$3 version=$4
  elsewhere=$(mktemp -d)
  trap 'rm -rf "$elsewhere"' EXIT
  cd "$elsewhere"
  # Nothing may point the program at the source tree's assets.
  unset RIPEN_ASSET_DIR RIPEN_SOCIAL_GRAPH_URL LANGUAGE
  [ "$("$prefix/bin/ripen" --version)" = "ripen $version" ] || fail "ripen --version: $("$prefix/bin/ripen" --version)"
  # The social panel's walk plays every sound and shows the shipped account and pictures: the
  # same dump as the build tree's, and no complaint about a file of the install.
  LC_ALL=C "$prefix/bin/ripen" run --headless --scene main_scene --seed 7 --data-dir "$elsewhere/data" \
    --script "$source/tests/e2e/social.script" >out.txt 2>err.txt || { cat err.txt >&2; fail "the headless run failed"; }
  cmp -s out.txt "$source/tests/e2e/social.expected" || { diff "$source/tests/e2e/social.expected" out.txt >&2; fail "the dump differs"; }
  if grep -F "$prefix" err.txt >&2; then fail "the installed program missed files of its install"; fi
  [ -f "$elsewhere/data/1000001.png" ] || fail "the shipped profile picture was not cached"
  # A copy of the install elsewhere reads its own assets: without one of its sounds it says
  # which of its files it missed.
  cp -R "$prefix" "$elsewhere/moved"
  rm "$elsewhere/moved/share/ripen/sounds/uiIn.wav"
  printf 'frames 1\n' >frame.script
  "$elsewhere/moved/bin/ripen" run --headless --scene main_scene --data-dir "$elsewhere/data2" --script frame.script \
    >/dev/null 2>err.txt || true
  grep -qF "$elsewhere/moved/share/ripen/sounds/uiIn.wav" err.txt || { cat err.txt >&2; fail "a missing sound of the install went unnoticed"; }
  ;;
drawn)
  drawn=$(mktemp -d)
  trap 'rm -rf "$drawn"' EXIT
  python3 "$2/scripts/make-icon.py" "$drawn"
  diff -r "$2/desktop/icons" "$drawn" || fail "desktop/icons is not what scripts/make-icon.py draws: run it and commit"
  ;;
remove)
  rm -rf "$2"
  ;;
*)
  fail "unknown check $1"
  ;;
esac
