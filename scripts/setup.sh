# Sourced by play.sh and test.sh: makes sure the Debian packages the build needs are present.
# What building and playing the game needs:
ZORBIN2_PACKAGES=(qt6-base-dev qt6-base-dev-tools libsdl2-dev libfreetype-dev fonts-liberation2
                  cmake ninja-build g++)
# What the tests need besides (test.sh passes these to zorbin2_setup). libgmock-dev: the tests
# link GoogleMock, which libgtest-dev does not bring along. The desktop cases run the game on
# Xvfb under openbox, drive it with xdotool and judge it with ImageMagick and x11-utils.
ZORBIN2_TEST_PACKAGES=(libgtest-dev libgmock-dev xvfb openbox xdotool imagemagick x11-utils)

zorbin2_setup() {
  local missing=() p
  for p in "${ZORBIN2_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Zorbin 2 needs these packages. Install them as root, then run this again:" >&2
    echo "  apt-get update && $line" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  # shellcheck disable=SC2086
  $line
}
