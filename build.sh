#!/usr/bin/env bash
# Velmora: install what is missing, build, and either start the program or run the tests.
#   ./build.sh run    build, generate the sample course next to the program, start it
#   ./build.sh test   build and run the whole test suite
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-declarative-dev qt6-webchannel-dev libqt6opengl6-dev
  libgl-dev libxcb1-dev libxcb-xtest0-dev libsm-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev libgtest-dev libbenchmark-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  fonts-wqy-zenhei
  xvfb
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# With target names, only those (and what they need) are built; without, everything.
build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --parallel "$(nproc)" ${1:+--target "$@"}
}

case "${1:-}" in
  run)
    install_missing
    # The program (its modules come with it) and the sample course beside it; tests and benchmarks are
    # left to the test command.
    build PLIX samplecourse
    exec build/bin/PLIX
    ;;
  test)
    install_missing
    build
    cd build
    ctest --output-on-failure --parallel "$(nproc)" --timeout 300
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
