#!/usr/bin/env bash
# Installs what Sorvelin needs from Debian's packages and builds it in ./build.
#
#   ./setup.sh [--dev] [CMAKE-ARGS...]
#
# By default it builds what a user needs the way CI does: the programs and the
# test programs, optimised, without debug information and without the
# benchmarks, compiling the library's files in batches (a third of the time of
# one file at a time) and linking with lld. --dev builds for development
# instead: debug information, one file a unit (an edit recompiles only its
# file) and the benchmarks. Extra arguments go to the CMake configure step and
# win over both (for example -DSORVELIN_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")"

mode=user
if [ "${1:-}" = "--dev" ]; then
  mode=dev
  shift
fi

# clang and its runtime libraries build the fuzz targets (tests/fuzz/run.sh);
# lld is much the quicker linker for the many test programs.
# GMP gives the exact big integers of homology and of the quantum invariants.
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev libgmp-dev
          clang libclang-rt-dev lld)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ "$mode" = dev ]; then
  defaults=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g -DNDEBUG"
            -DSORVELIN_UNITY_BUILD=OFF -DSORVELIN_UNITY_TESTS=OFF -DSORVELIN_BUILD_BENCH=ON)
else
  defaults=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
            -DSORVELIN_UNITY_BUILD=ON -DSORVELIN_BUILD_BENCH=OFF -DSORVELIN_TEST_FLAGS=-O0
            -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
fi

build_dir=${SORVELIN_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja "${defaults[@]}" "$@"
cmake --build "$build_dir"
