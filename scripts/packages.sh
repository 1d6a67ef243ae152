# The Debian 12 packages that each kind of work needs, and how the missing ones are installed.
# Sourced by the other scripts.

native_packages=(cmake ninja-build g++)
test_packages=(googletest ffmpeg mediainfo sox libsox-fmt-base)
fuzz_packages=(clang libclang-rt-14-dev llvm-14) # the last names the functions in a report
windows_packages=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools libwine-dev)
# Never add wine32: the wine command would then prefer a loader that cannot start without it.
wine_packages=(wine wine64 xvfb xauth fonts-liberation
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good)

install_missing() {
  local package missing=() as_root=()
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  echo "Installing ${missing[*]}" >&2
  ((EUID == 0)) || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq >&2
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}
