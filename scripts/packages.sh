# The Debian 12 packages that each kind of work needs, and how the missing ones are installed.
# Sourced by the other scripts.

native_packages=(cmake ninja-build g++)
test_packages=(googletest ffmpeg mediainfo sox libsox-fmt-base)
fuzz_packages=(clang libclang-rt-14-dev llvm-14) # the last names the functions in a report
windows_packages=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools libwine-dev)
wine_packages=(wine wine64 xvfb xauth fonts-liberation
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good)
# Wine's 32-bit half. Install it only where the kernel runs 32-bit programs: once it is there, the
# wine command starts every program through its 32-bit loader.
wine32_packages=(wine32:i386 gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386)

# Whether the kernel runs 32-bit x86 programs: a 93-byte one that only exits with 0 tells.
runs_32_bit_programs() {
  local program status=0
  program=$(mktemp)
  printf '%b' '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' \
    '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00' \
    '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00' \
    '\x00\x00\x00\x00' \
    '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08' \
    '\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00' \
    '\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >"$program" # exit(0) through int 0x80
  chmod +x "$program"
  "$program" 2>/dev/null || status=1
  rm -f "$program"
  return $status
}

# dpkg answers a line for each architecture that it knows the package for, so one installed for
# both amd64 and i386 answers two. What a removed copy left behind counts for neither.
is_installed() {
  local statuses
  statuses=$(dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null |
    grep -vx -e config-files -e not-installed) || return 1
  ! grep -qvx installed <<<"$statuses"
}

install_missing() {
  local package missing=() as_root=()
  for package in "$@"; do
    is_installed "$package" || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  echo "Installing ${missing[*]}" >&2
  ((EUID == 0)) || as_root=(sudo)
  if [[ ${missing[*]} == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
  fi
  "${as_root[@]}" apt-get update -qq >&2
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}
