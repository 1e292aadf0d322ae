#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, when any is missing.
# Safe to run again: it does nothing on a machine that has them all.
set -euo pipefail

packages=(
  cmake ninja-build g++ g++-multilib    # compilers, native and -m32
  googletest libgtest-dev               # GoogleTest sources, built per configuration
  libbenchmark-dev                      # Google Benchmark for bench/
  clang libclang-rt-14-dev              # the fuzz target (libFuzzer)
  clang-format                          # the project's format
  universal-ctags                       # the outline comparison in bench/; readtags in tests
  nlohmann-json3-dev                    # JSON messages of fboutline's language server
  neovim                                # a real tags reader and LSP client in the tests
  vim                                   # :tag with tagcase=ignore on the folded tags file
  emacs-nox elpa-eglot                  # Emacs's etags reader and its eglot LSP client
  zip unzip                             # the user packages (package.sh)
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
