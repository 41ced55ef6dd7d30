# Shared by the scripts: where builds go and how ccache is shared between folders.
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_root="${CADRELLE_BUILD_ROOT:-$repo_root/build}"
jobs="$(nproc)"

export CCACHE_BASEDIR="$repo_root"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# The targets compile against precompiled JUCE headers, which ccache caches only with these.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
# Each compile hashes every file it includes, a precompiled header of some 300 MB among them:
# without this, hashing that header again at every compile costs as much as compiling a small
# source, hit or miss.
export CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"

configure() # folder, extra cmake arguments...
{
    local folder="$1"
    shift
    # Line tables only: backtraces, sanitizer reports and profiles still name functions, files
    # and lines, and every object compiles a third quicker than with full debug information,
    # whose variables an optimised build mostly loses anyway. A Debug build keeps full information.
    local optimised_with_line_tables="-O2 -g1 -DNDEBUG"
    cmake -S "$repo_root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="$optimised_with_line_tables" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimised_with_line_tables" \
        "$@" > "$folder.configure.log" 2>&1 \
        || { cat "$folder.configure.log"; return 1; }
}

# The sanitizer tests and the fuzz targets share one clang build: AddressSanitizer and
# UndefinedBehaviorSanitizer everywhere, every object instrumented for libFuzzer as well.
sanitizer_build="$build_root/sanitizers"

configure_sanitizers()
{
    configure "$sanitizer_build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCADRELLE_FUZZERS=ON -DCADRELLE_BUILD_BENCH=OFF -DCADRELLE_BUILD_TOOLS=OFF
}

# ThreadSanitizer cannot share a build with AddressSanitizer: a clang build of its own, of the
# library and of the test programs whose tests run threads.
thread_sanitizer_build="$build_root/thread-sanitizer"

configure_thread_sanitizer()
{
    configure "$thread_sanitizer_build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCADRELLE_THREAD_SANITIZER=ON -DCADRELLE_BUILD_BENCH=OFF -DCADRELLE_BUILD_TOOLS=OFF
}
