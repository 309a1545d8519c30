# The Debian packages the game and its checks need, and their installation.
# Sourced by ./play and ./check; sets nothing else.

# What building and playing the game needs (xfonts-base: the X fonts that the message box naming
# a damaged data file is drawn with).
TAIGRUN_PLAY_PACKAGES="g++ cmake ninja-build pkg-config libsdl2-dev zlib1g-dev libfreetype-dev
  fonts-dejavu-core fonts-dejavu-extra espeak-ng xfonts-base"
# What the tests, fuzz replays and benchmarks need on top.
TAIGRUN_CHECK_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev libsdl2-mixer-dev
  xvfb xauth x11-utils sox"
# What the libFuzzer build needs (the fuzz preset; CI runs its targets for a while).
TAIGRUN_FUZZ_PACKAGES="clang libclang-rt-14-dev"

# taigrun_ensure_packages pkg...: installs what is missing (as root), else prints the one line to run.
taigrun_ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "Some packages are missing. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    return 1
  fi
}

# taigrun_build preset: configures once, then builds (a no-change build does nothing).
taigrun_build() {
  local preset=$1 dir
  case "$preset" in
    release) dir=build ;;
    *) dir=build-$preset ;;
  esac
  if [ ! -f "$dir/build.ninja" ]; then
    cmake --preset "$preset" >/dev/null
  fi
  cmake --build --preset "$preset"
}
