# Compiler policy for the whole tree.
#
# Every numeric routine relies on long double being the x87 80-bit extended type and on
# IEEE semantics being kept exactly: no fast-math, no 64-bit long double, and no fused
# multiply-add contraction, so that a result does not depend on what the optimiser chose.
# The polynomial and root-set types have a member named `or`, hence -fno-operator-names.

if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i[3-6]86")
  message(WARNING "calvera expects x86 with the 80-bit long double; results may differ here")
endif()

include(CalveraCompilerCache)

add_library(calvera_policy INTERFACE)
target_compile_options(calvera_policy INTERFACE
  -Wall -Wextra
  -ffp-contract=off
  -fno-fast-math
  $<$<COMPILE_LANGUAGE:CXX>:-fno-operator-names>)

# Line tables are the debug information of every optimised build: debuggers, sanitizer reports
# and failing tests keep their files, lines and functions, and a library source compiles in
# about three quarters of the time it takes with full debug information (variable locations).
# -DCALVERA_FULL_DEBUG_INFO=ON gives the variables back (and misses the shared compiler cache).
option(CALVERA_FULL_DEBUG_INFO "Full debug information (variable locations) in RelWithDebInfo builds" OFF)
if(NOT CALVERA_FULL_DEBUG_INFO)
  target_compile_options(calvera_policy INTERFACE $<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# The sanitizer build (Debug), and any build of the fuzz targets: AddressSanitizer and
# UndefinedBehaviorSanitizer everywhere, line tables as debug information (reports keep their
# files, lines and functions).
# The sanitizer build is made by clang and also builds the fuzz targets (CALVERA_BUILD_FUZZ):
# its libraries carry the fuzzer's coverage instrumentation (calvera_library), so one build
# serves the sanitizer suite and the fuzzers. Measured from an empty cache on 3 cores: gcc's
# sanitizer build took 1,770 CPU-s and its suite 430, and the fuzz targets a clang build of
# their own besides (about 850); clang's build with the fuzz targets takes 1,320 and its suite
# 670 (the coverage counters cost the numeric tests about half again).
# The optimised fuzz build (scripts/configure.sh --fuzz, RelWithDebInfo) has AddressSanitizer
# alone (CALVERA_FUZZ_SANITIZERS): measured on its seed corpus, the design-file target runs about
# 230 executions a second there against 110 in the sanitizer build (UndefinedBehaviorSanitizer and
# the Debug build's -O1); the reading's own work per line and its megabyte-sized circuit records
# bound both.
if(CALVERA_SANITIZE OR CALVERA_BUILD_FUZZ)
  target_compile_options(calvera_policy INTERFACE
    -fsanitize=${CALVERA_FUZZ_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer
    $<$<CONFIG:Debug>:$<IF:$<CXX_COMPILER_ID:Clang>,-gline-tables-only,-g1>>)
  target_link_options(calvera_policy INTERFACE -fsanitize=${CALVERA_FUZZ_SANITIZERS})
endif()

foreach(flag IN ITEMS -ffast-math -mlong-double-64 -Ofast)
  if(CMAKE_CXX_FLAGS MATCHES "${flag}")
    message(FATAL_ERROR "${flag} breaks the numeric code of calvera; remove it from CMAKE_CXX_FLAGS")
  endif()
endforeach()
