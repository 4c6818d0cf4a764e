#!/usr/bin/env bash
# Installs the Debian packages the build and tests need; only what is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ninja-build ccache
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libsimdjson-dev libsimde-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxcomposite-dev
    libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev
    libcurl4-openssl-dev libgl-dev
    fonts-dejavu-core fontconfig-config
    xvfb xauth
)

# "fuzz": the libFuzzer targets need clang and its runtime libraries, nothing else does.
if [ "${1:-}" = "fuzz" ]; then
    packages+=(clang-14 libclang-rt-14-dev)
fi
# "host": the LV2 host that `make host-bench` builds links lilv.
if [ "${1:-}" = "host" ]; then
    packages+=(liblilv-dev lv2-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
