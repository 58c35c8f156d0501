#!/usr/bin/env bash
# Builds the Debian packages dispatchsim and drivesim into build/package/packages and checks
# them; fails on any error or warning:
#   - the build uses the flags dpkg-buildflags gives with every hardening feature on, and each
#     program is checked for PIE, RELRO, BIND_NOW, stack protector and fortified calls;
#   - lintian on both packages (information tags are listed, not fatal);
#   - desktop-file-validate and appstreamcli validate on the files as the packages ship them.
# With --install, then installs both packages with apt-get (through sudo when not root).
set -euo pipefail
cd "$(dirname "$0")/.."
install=false
case "${1:-}" in
  "") ;;
  --install) install=true ;;
  *) echo "usage: tools/package.sh [--install]" >&2; exit 2 ;;
esac
tools/setup.sh

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
tools/configure.sh package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_STRIP="$PWD/tools/strip-binary.sh"
cmake --build --preset package -j "$(nproc)"
rm -rf build/package/packages
cpack --preset package

mapfile -t debs < <(ls build/package/packages/*.deb)
names=$(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Package; done | sort | tr '\n' ' ')
[[ "$names" == "dispatchsim drivesim " ]] || { echo "package.sh: packages built: $names" >&2; exit 1; }

echo "== lintian"
lintian --display-info --fail-on error,warning "${debs[@]}"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
for deb in "${debs[@]}"; do
  dpkg-deb -x "$deb" "$stage"
done

echo "== hardening"
for prog in dispatchsim drivesim; do
  bin="$stage/usr/bin/$prog"
  problems=()
  readelf -h "$bin" | grep -q 'Type:.*DYN' || problems+=("not PIE")
  readelf -lW "$bin" | grep -q 'GNU_RELRO' || problems+=("no RELRO")
  readelf -dW "$bin" | grep -Eq 'BIND_NOW|FLAGS.*NOW' || problems+=("no BIND_NOW")
  symbols=$(readelf --dyn-syms -W "$bin")
  grep -q '__stack_chk_fail' <<<"$symbols" || problems+=("no stack protector")
  grep -Eq '__[a-z0-9_]+_chk@' <<<"$symbols" || problems+=("no fortified calls")
  readelf -SW "$bin" | grep -q '\.symtab' && problems+=("not stripped")
  if ((${#problems[@]})); then
    echo "package.sh: $prog: ${problems[*]}" >&2
    exit 1
  fi
  echo "$prog: PIE, RELRO, BIND_NOW, stack protector, fortify, stripped"
done

echo "== desktop-file-validate, appstreamcli validate"
for prog in dispatchsim drivesim; do
  id="ua.vehiclesims.$prog"
  # Hints (another category that could be added) are shown, not fatal.
  if ! out=$(desktop-file-validate "$stage/usr/share/applications/$id.desktop" 2>&1) ||
     grep -Eq ': (error|warning):' <<<"$out"; then
    echo "$out" >&2
    exit 1
  fi
  [[ -z "$out" ]] || echo "$out" | sed "s|$stage||"
  echo "$id.desktop: no error, no warning"
  if ! out=$(appstreamcli validate --no-net --no-color "$stage/usr/share/metainfo/$id.metainfo.xml" 2>&1) ||
     grep -Eq '^[EW]:' <<<"$out"; then
    echo "$out" >&2
    exit 1
  fi
  echo "$out"
done
echo "package.sh: ${debs[*]}"
if $install; then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  mapfile -t paths < <(realpath "${debs[@]}")
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "${paths[@]}"
fi
