#!/usr/bin/env bash
# Installs the Debian packages that are missing:
#   bash scripts/setup.sh play   what building and running the game needs
#   bash scripts/setup.sh test   that, and what the tests, the benchmarks and the fuzzer need
set -euo pipefail

play_packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qt6-wayland qt6-translations-l10n libxcb1-dev
    fontconfig fonts-rocknroll fonts-ipafont-gothic fonts-noto-cjk
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    libgif-dev
    xvfb xauth
    binutils-mingw-w64-x86-64
    clang libclang-rt-14-dev
    desktop-file-utils appstream appstream-compose
)

case ${1:-} in
play) packages=("${play_packages[@]}") ;;
test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: bash scripts/setup.sh play|test" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    sudo=()
    if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
