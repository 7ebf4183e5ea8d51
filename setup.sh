#!/usr/bin/env bash
# Sets up mipa on Debian or Ubuntu and either starts the trainer or runs all tests.
#
#   ./setup.sh start [DIR]   install what is missing, build, lay out the installation
#                            folder DIR (default: build/installed, or $MIPA_DIR) and start mipa in it
#   ./setup.sh test          install what is missing and run every test: the Linux
#                            build with the address and undefined-behaviour sanitizers
#                            (linux-test), then the Windows program under wine (windows-test)
#   ./setup.sh windows       cross-build the Windows program with mingw-w64 and pack
#                            its installation folder as build-mingw/mipa-windows.zip
#   ./setup.sh windows-test  the same, then run the Windows program's tests under wine
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
mode=${1:-}
jobs=$(nproc 2>/dev/null || echo 2)

# Installs the Debian packages that are missing: with apt-get as root, else
# through sudo, else prints the list and stops.
need_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local apt=(apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            apt=(sudo apt-get)
        else
            echo "mipa needs these packages; please install them and run this again:" >&2
            echo "  apt-get install ${missing[*]}" >&2
            exit 1
        fi
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${apt[@]}" update -qq
    "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# A gnuplot is kept when one is installed (the window and the text-only
# packages exclude each other); otherwise the one asked for is installed.
# The tests pass with any of them: a machine without one (CI) gets the
# package learners have, "gnuplot" (the qt build).
gnuplot_package() {
    for p in gnuplot-qt gnuplot-x11 gnuplot-nox; do
        if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
            echo "$p"
            return
        fi
    done
    echo "$1"
}

# The Windows build in build-mingw, its installation folder mipa/ packed as
# build-mingw/mipa-windows.zip (mipa.exe beside its tree, ready to unzip).
# The files a teacher may edit go into default/, which mipa.exe copies to
# their places where they are missing: a new version unzipped over an old
# folder replaces the program and its pages, never those files.
windows_build() {
    local b="$here/build-mingw"
    cmake -S "$here" -B "$b" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$b" -j "$jobs"
    rm -rf "$b/zip" "$b/mipa-windows.zip"
    cmake --install "$b" --prefix "$b/zip/mipa" >/dev/null
    if ! grep -q longPathAware "$b/zip/mipa/mipa.exe"; then
        echo "mipa.exe carries no application manifest" >&2
        exit 1
    fi
    mkdir "$b/zip/mipa/default"
    mv "$b/zip/mipa/kyuu_conf" "$b/zip/mipa/templete" "$b/zip/mipa/gnuplot" "$b/zip/mipa/default/"
    (cd "$b/zip" && cmake -E tar cf ../mipa-windows.zip --format=zip mipa)
    echo "Windows installation folder: $b/mipa-windows.zip"
}

# Wine needs a Japanese locale for code page 932.
need_japanese_locale() {
    locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$' && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Generating the locale ja_JP.UTF-8"
    "${sudo[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
}

# The Linux build with the address and undefined-behaviour sanitizers and
# every test of it: unit, whole runs, real gnuplot, a real browser (headless
# Chromium, with a Japanese font for the graphs; poppler's PDF tools read the
# printed sheet and the parents' report), fuzz corpora, faults.
linux_tests() {
    need_packages g++ cmake make libgtest-dev "$(gnuplot_package gnuplot)" fonts-ipafont-gothic \
        chromium poppler-utils
    cmake -S "$here" -B "$here/build-test" -DCMAKE_BUILD_TYPE=Debug -DMIPA_SANITIZE=ON >/dev/null
    cmake --build "$here/build-test" -j "$jobs"
    (cd "$here/build-test" && ctest --output-on-failure -j "$jobs")
}

# The Windows program cross-built and its tests run under wine.
windows_tests() {
    need_packages cmake make mingw-w64 googletest wine wine64 locales
    need_japanese_locale
    windows_build -DMIPA_WINE_TESTS=ON
    (cd "$here/build-mingw" && ctest --output-on-failure)
}

case "$mode" in
start)
    dir=${2:-${MIPA_DIR:-$here/build/installed}}
    need_packages g++ cmake make "$(gnuplot_package gnuplot-qt)" fonts-ipafont-gothic xdg-utils
    cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DMIPA_TESTS=OFF >/dev/null
    cmake --build "$here/build" -j "$jobs"
    # into an existing folder: dat/ and the teacher's files stay, new ones are added
    cmake --install "$here/build" --prefix "$dir" >/dev/null
    cd "$dir"
    exec ./mipa
    ;;
test)
    linux_tests
    windows_tests
    ;;
linux-test)
    linux_tests
    ;;
windows)
    need_packages cmake make mingw-w64
    windows_build
    ;;
windows-test)
    windows_tests
    ;;
*)
    echo "usage: $0 start [DIR] | $0 test | $0 linux-test | $0 windows | $0 windows-test" >&2
    exit 2
    ;;
esac
