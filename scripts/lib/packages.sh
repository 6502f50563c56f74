# Debian packages the project builds, tests and runs with. Sourced by scripts/run and scripts/test.
GLINTOR_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
  libopenal-dev libopenal1 libsndfile1-dev
  zlib1g-dev libexpat1-dev uthash-dev libpng-dev libjpeg-dev libfreetype-dev libfontconfig-dev
  fonts-dejavu-core fonts-liberation2 fonts-wqy-microhei python3-pil python3-numpy
  googletest libgtest-dev libbenchmark-dev
  libplist-dev  # a second reader of property lists, checking ours in the tests and fuzz targets
  heaptrack apitrace  # scripts/profile-frames
  xvfb libx11-dev openbox  # the desktop-window tests, with and without a window manager
)

# What the test build needs besides (scripts/test and scripts/fuzz): the compiler, its sanitizer
# runtimes and its libFuzzer.
GLINTOR_CLANG_PACKAGES=(clang-14 libclang-rt-14-dev libfuzzer-14-dev)

# What scripts/check-decoders reads besides the machine's own images: camera photographs.
GLINTOR_DECODER_CORPUS_PACKAGES=(mate-backgrounds)

# Installs whatever of the given packages (GLINTOR_PACKAGES when none are given) is
# missing; does nothing when all are there.
glintor_install_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${GLINTOR_PACKAGES[@]}")
  local missing=()
  for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Compiled objects are shared between checkouts of the tree (other folders, CI's clone):
# paths below the checkout are hashed relative to it.
glintor_use_ccache() {
  export CCACHE_BASEDIR="$PWD"
  export CCACHE_NOHASHDIR=true
}
