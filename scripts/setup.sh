#!/bin/sh
# Sets up a Debian 12 machine for Orvalis, builds it, and then either starts
# the authoring tool on the sample project or runs the whole test suite.
#
#   scripts/setup.sh run     install what is missing, build, start the tool
#   scripts/setup.sh test    install what is missing, build, run every test
#   scripts/setup.sh packages  only install what is missing
#
# Packages are installed with apt-get: directly as root, through sudo
# otherwise. The build goes to build/ (the program folder is build/program).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-run}
build="$here/build"
jobs=$(nproc 2>/dev/null || echo 4)

packages="
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6multimediawidgets6
  libqt6multimedia6 qt6-qpa-plugins libqt6opengl6-dev
  libjpeg62-turbo-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libgif-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils fonts-liberation2 fonts-dejavu-core
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-tools fluid-soundfont-gm
  libgstreamer1.0-dev
  pulseaudio
  shared-mime-info desktop-file-utils xdg-utils qt6-translations-l10n
  python3
"

install_missing() {
    missing=""
    for p in $packages; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    if [ "$(id -u)" -eq 0 ]; then
        sudo_cmd=""
    else
        sudo_cmd="sudo"
    fi
    $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    # shellcheck disable=SC2086
    $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

build() {
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" -j "$jobs"
}

install_missing
case "$mode" in
    packages)
        ;;
    run)
        build
        if [ -f "$build/program/sample/Sample.OVJ" ]; then
            exec "$build/program/orvalis" "$build/program/sample/Sample.OVJ"
        fi
        exec "$build/program/orvalis"
        ;;
    test)
        # The layers only point down, and only the platform opens files.
        "$here/scripts/check-layers"
        build
        export QT_QPA_PLATFORM=offscreen
        (cd "$build" && ctest -j "$jobs" --output-on-failure --timeout 300)
        # Each benchmark once, briefly, so the pixel and sanity checks inside
        # them run; no time is judged here.
        "$here/bench/run-all.sh" "$build"
        # The widget-free libraries, the subsystems' model libraries among
        # them, once more under AddressSanitizer and UndefinedBehaviorSanitizer.
        cmake -S "$here" -B "$build-asan" -G Ninja -DORVALIS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
        cmake --build "$build-asan" -j "$jobs"
        (cd "$build-asan" && ASAN_OPTIONS=detect_leaks=1 ctest -j "$jobs" --output-on-failure --timeout 300)
        # The fuzz targets, a minute each, on their seed corpora.
        if [ -x "$here/fuzz/run-all.sh" ]; then
            CC=clang CXX=clang++ cmake -S "$here" -B "$build-fuzz" -G Ninja -DORVALIS_FUZZ=ON \
                -DORVALIS_SANITIZE=ON -DORVALIS_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
            cmake --build "$build-fuzz" -j "$jobs"
            "$here/fuzz/run-all.sh" "$build-fuzz" 60
        fi
        ;;
    *)
        echo "usage: $0 run|test|packages" >&2
        exit 2
        ;;
esac
