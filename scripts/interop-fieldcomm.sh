#!/usr/bin/env bash
# The FieldComm Group flow device (hipserver + hipflowapp), a foreign native HART-IP device for the
# interoperability tests, built from its public sources and run in a sandbox.
#
#   scripts/interop-fieldcomm.sh build HIPSERVER_SRC HIPFLOWAPP_SRC DIR
#       Copies both source trees into DIR/src and builds them there; the programs end up as
#       DIR/hipserver and DIR/hipflowapp. The source trees are only read.
#   scripts/interop-fieldcomm.sh serve DIR [PORT]
#       Runs DIR/hipserver with DIR/hipflowapp on 127.0.0.1:PORT (default 5094, 1024-65535, UDP
#       and TCP) until Ctrl-C, or until this script's process is killed with SIGKILL (unshare
#       waits out SIGTERM). The server rewrites its settings, the hostname, /etc and /var files and
#       kills processes it takes for a DHCP client: it runs only in its own user, mount, network,
#       PID, UTS and IPC namespaces, with /etc and /var under a throw-away overlay. Its loopback is
#       not this machine's: a client reaches it from inside the same network namespace
#       (/proc/PID/ns/net of this script's process, which stays in the sandbox;
#       tests/support/FieldCommServer.h joins it). Prints "listening 127.0.0.1:PORT" once the
#       sandbox is up.
#
# The tests look for the built programs in $HART_FIELDCOMM_DIR, else /tmp/hartconf-fieldcomm.
# Needs: g++, make, libssl-dev, libjsoncpp-dev, unshare and ip (util-linux, iproute2), and a kernel
# that allows user namespaces.
set -euo pipefail

usage() {
  sed -n '5,17p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

build() {
  local server_src=${1:?} app_src=${2:?} dir=${3:?}
  [ -f "$server_src/hipserver/Server/Makefile" ] || { echo "$server_src: not a hipserver source tree" >&2; exit 1; }
  [ -f "$app_src/hipflowapp/Hip_Native/Makefile" ] || { echo "$app_src: not a hipflowapp source tree" >&2; exit 1; }
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  rm -rf "$dir/src"
  mkdir -p "$dir/src"
  cp -r "$server_src" "$dir/src/hipserver"
  cp -r "$app_src" "$dir/src/hipflowapp"
  # hipflowapp expects the server's repository as a submodule beside its sources.
  rm -rf "$dir/src/hipflowapp/hipflowapp/Hip_Native/hipserver"
  ln -s "$dir/src/hipserver" "$dir/src/hipflowapp/hipflowapp/Hip_Native/hipserver"
  local jobs=${JOBS:-2}
  make -C "$dir/src/hipserver/hipserver/Server" -j"$jobs" >"$dir/build-hipserver.log" 2>&1 \
    || { tail -20 "$dir/build-hipserver.log" >&2; echo "hipserver: build FAILED ($dir/build-hipserver.log)" >&2; exit 1; }
  # Its sources use time() and localtime() without <ctime>, which newer compilers refuse.
  make -C "$dir/src/hipflowapp/hipflowapp/Hip_Native" -j"$jobs" CC="g++ -c -include ctime" \
    CXX="g++ -c -include ctime" >"$dir/build-hipflowapp.log" 2>&1 \
    || { tail -20 "$dir/build-hipflowapp.log" >&2; echo "hipflowapp: build FAILED ($dir/build-hipflowapp.log)" >&2; exit 1; }
  cp "$dir/src/hipserver/hipserver/Server/hipserver" "$dir/hipserver"
  cp "$dir/src/hipflowapp/hipflowapp/Hip_Native/hipflowapp" "$dir/hipflowapp"
  cp "$dir/src/hipserver/hipserver/Server/readonly.json" "$dir/readonly.json"
  echo "$dir/hipserver $dir/hipflowapp"
}

serve() {
  local dir=${1:?} port=${2:-5094}
  [ -d "$dir" ] || { echo "$dir: no such directory (run build first)" >&2; exit 1; }
  dir=$(cd "$dir" && pwd)
  if [ ! -x "$dir/hipserver" ] || [ ! -x "$dir/hipflowapp" ]; then
    echo "$dir: no hipserver and hipflowapp (run build first)" >&2
    exit 1
  fi
  # The mount point of the sandbox's tmpfs; outside the sandbox it stays empty.
  local scratch=$dir/sandbox
  mkdir -p "$scratch"
  # Inside: everything the server may write lies on a tmpfs that goes with the namespace.
  # shellcheck disable=SC2016
  exec unshare --user --map-root-user --mount --net --pid --fork --kill-child --mount-proc --uts --ipc \
    bash -c '
      set -euo pipefail
      dir=$1 port=$2 scratch=$3
      mount -t tmpfs tmpfs "$scratch"
      for top in etc var; do
        mkdir -p "$scratch/$top.upper" "$scratch/$top.work"
        mount -t overlay overlay -o "lowerdir=/$top,upperdir=$scratch/$top.upper,workdir=$scratch/$top.work" "/$top"
      done
      mkdir -p /var/lib/hipServer /etc/nativedev /var/data/NativeDevice "$scratch/run"
      cp "$dir/readonly.json" /var/lib/hipServer/
      ip link set lo up
      cp "$dir/hipserver" "$dir/hipflowapp" "$scratch/run/"
      cd "$scratch/run"
      echo "listening 127.0.0.1:$port"
      exec ./hipserver -p "$port" ./hipflowapp </dev/null
    ' sandbox "$dir" "$port" "$scratch"
}

case ${1:-} in
build) shift; build "$@" ;;
serve) shift; serve "$@" ;;
*) usage ;;
esac
