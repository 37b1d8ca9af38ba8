# The compiler cache (ccache, when installed), set up so that a second checkout of the same
# sources in another folder, such as CI's fresh clone, is served from the cache that a build
# in the working checkout filled:
#  - paths under the checkout root are hashed relative to the build folder (base_dir), and
#    the current folder is not hashed (hash_dir off);
#  - the build folder is mapped to "." in the debug information, so that an object made in
#    one checkout is also byte for byte right for the other;
#  - the cache is the user's (CCACHE_DIR when set at configure time, else the ccache folder
#    of the user's cache folder), whatever the machine-wide configuration says;
#  - precompiled headers are accepted (pch_defines, time_macros), and one being rebuilt is
#    removed first (ccache_launcher.sh), so that its key is the same in every checkout;
#  - each build folder logs its own cache statistics in ccache-stats.log, which
#    `CCACHE_STATSLOG=<build>/ccache-stats.log ccache --show-log-stats` reads (.ci/run does).
# The same holds for every build folder: the normal and the sanitizer build.
if(NOT CCACHE_PROGRAM)
  return()
endif()

if(DEFINED ENV{CCACHE_DIR} AND NOT "$ENV{CCACHE_DIR}" STREQUAL "")
  set(calvera_ccache_dir "$ENV{CCACHE_DIR}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(calvera_ccache_dir "$ENV{XDG_CACHE_HOME}/ccache")
else()
  set(calvera_ccache_dir "$ENV{HOME}/.cache/ccache")
endif()

set(calvera_ccache_launcher
  env
  "CCACHE_DIR=${calvera_ccache_dir}"
  "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
  CCACHE_NOHASHDIR=1
  CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  "CCACHE_STATSLOG=${PROJECT_BINARY_DIR}/ccache-stats.log"
  "${CMAKE_CURRENT_LIST_DIR}/ccache_launcher.sh"
  "${CCACHE_PROGRAM}")
set(CMAKE_C_COMPILER_LAUNCHER ${calvera_ccache_launcher})
set(CMAKE_CXX_COMPILER_LAUNCHER ${calvera_ccache_launcher})
add_compile_options("-fdebug-prefix-map=${PROJECT_BINARY_DIR}=.")
