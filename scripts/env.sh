# Shared by the scripts: where builds go and how ccache is shared between folders.
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_root="${CADRELLE_BUILD_ROOT:-$repo_root/build}"
jobs="$(nproc)"

export CCACHE_BASEDIR="$repo_root"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

configure() # folder, extra cmake arguments...
{
    local folder="$1"
    shift
    cmake -S "$repo_root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > "$folder.configure.log" 2>&1 \
        || { cat "$folder.configure.log"; return 1; }
}
