# Helpers that keep every folder's build file short and uniform.
#
# calvera_library(NAME <name> SOURCES ... [DEPS ...] [QT])
#   A static library calvera_<name>. Core libraries never say QT; they must build
#   without any Qt header on the include path.
# calvera_test(NAME <name> SOURCES ... [DEPS ...] [QT] [SHARDS <n>])
#   A GoogleTest binary test_<name>, registered with CTest as a few shards named
#   <name>/shard-<i>-of-<n>, each one process running every n-th test (see
#   calvera_test_shards). QT tests get the offscreen platform (with the screen of
#   tests/support/offscreen.json) and a QApplication made by tests/support/qt_test_main.cpp.
#   The sources that name CALVERA_TEST_DATA_DIR or CALVERA_BINARY_DIR get those paths.
#   The sources are compiled a few at a time as one translation unit (see
#   calvera_test_batches); -DCALVERA_TEST_BATCHES=OFF compiles them one by one.
# calvera_bench(NAME <name> SOURCES ... [DEPS ...])
#   A Google Benchmark program bench_<name>.

option(CALVERA_PCH "Precompile the headers most sources of a library or test binary include" ON)
set(CALVERA_TEST_SOURCES_PER_SHARD 7 CACHE STRING "Test sources per CTest shard of a test binary")
set(CALVERA_TEST_MAX_SHARDS 8 CACHE STRING "Most CTest shards of one test binary")
set(CALVERA_TEST_SHARD_TIMEOUT 1200 CACHE STRING "Seconds one CTest shard may take")
option(CALVERA_TEST_BATCHES "Compile the sources of a test folder a few at a time, as one translation unit" ON)
set(CALVERA_TEST_BATCH_SIZE 6 CACHE STRING "Test sources in one batch on average (at most twice as many)")

function(calvera_library)
  cmake_parse_arguments(A "QT" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES)
    return()  # a folder whose first source has not come yet
  endif()
  add_library(calvera_${A_NAME} STATIC ${A_SOURCES})
  target_include_directories(calvera_${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(calvera_${A_NAME} PUBLIC calvera_policy ${A_DEPS})
  if(A_QT)
    target_link_libraries(calvera_${A_NAME} PUBLIC Qt6::Widgets)
  endif()
  calvera_pch(calvera_${A_NAME} SOURCES ${A_SOURCES})
endfunction()

function(calvera_test)
  cmake_parse_arguments(A "QT" "NAME;SHARDS" "SOURCES;DEPS" ${ARGN})
  if((A_QT AND NOT CALVERA_WITH_QT) OR NOT A_SOURCES)
    return()
  endif()
  set(exe test_${A_NAME})
  add_executable(${exe} ${A_SOURCES})
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${exe} PRIVATE calvera_policy ${A_DEPS} GTest::gtest GTest::gmock)
  set(env "")
  if(A_QT)
    set(qt_main ${PROJECT_SOURCE_DIR}/tests/support/qt_test_main.cpp)
    target_sources(${exe} PRIVATE ${qt_main})
    target_link_libraries(${exe} PRIVATE Qt6::Widgets Qt6::Test)
    if(A_DEPS)
      # Tests of our libraries: unanswered modal forms and dialogs fail the test at once.
      target_sources(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/no_person.cpp)
      target_link_libraries(${exe} PRIVATE calvera_controls)
    endif()
    # One 1920 x 1080 screen at 96 dpi, without the fake window frames of the default.
    set(offscreen_config ${PROJECT_SOURCE_DIR}/tests/support/offscreen.json)
    set_property(SOURCE ${qt_main} APPEND PROPERTY
      COMPILE_DEFINITIONS CALVERA_OFFSCREEN_CONFIG="${offscreen_config}")
    set(env "QT_QPA_PLATFORM=offscreen:configfile=${offscreen_config}")
  else()
    target_link_libraries(${exe} PRIVATE GTest::gtest_main)
  endif()
  # Line tables only in test code: failures and sanitizer reports keep their file and line,
  # and a test source compiles in about half the time of one with full debug information.
  # Test code is mostly long runs of checks, whose optimised code generation buys nothing:
  # the time of a test run is spent in the libraries, which keep their own optimisation.
  # -Og compiles a test source in about three quarters of the time -O1 takes (and -O1 in
  # three quarters of -O2). IEEE results do not depend on the level (no fast-math, no
  # contraction).
  target_compile_options(${exe} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Og -g1>)
  set(pch_also <gtest/gtest.h> <functional> <limits> <sstream>)
  if(A_QT)
    # The Qt headers the window tests' support headers bring in, parsed once per binary.
    list(APPEND pch_also <QImage> <QTest> <QWidget>)
  endif()
  calvera_pch(${exe} SOURCES ${A_SOURCES} ALSO ${pch_also})
  calvera_test_paths(${exe})
  calvera_test_shards(${exe} "${A_NAME}" "${A_SHARDS}" "${env}" ${A_SOURCES})
  if(CALVERA_TEST_BATCHES)
    # At the end of the folder's build file, once it has given its sources their properties.
    set_property(TARGET ${exe} PROPERTY CALVERA_BATCH_CANDIDATES ${A_SOURCES})
    cmake_language(EVAL CODE "cmake_language(DEFER CALL calvera_test_batches [[${exe}]])")
  endif()
endfunction()

# Batches: the sources of one test folder compiled a few at a time as one translation unit,
# so that GoogleTest's, Qt's and our headers are parsed and their inline code is generated
# once per batch instead of once per source (a batch of six window tests compiles in about
# half the CPU time of its sources one by one). A batch is a generated source in the build
# folder that includes its test sources by their path under tests/ (`#include "ui/x_test.cpp"`,
# found through the tests' include folder), so that its text, and with it the compiler
# cache's key, is the same in every checkout. It is written only when its text changes.
#
# Sources join batches in the order of their names within each folder. Once a batch holds
# half of CALVERA_TEST_BATCH_SIZE, a source whose name hashes to 0 (one in about half the
# size) starts the next one; a batch of twice the size is full. So a batch holds the size on
# average, and adding or removing a source changes its own batch and seldom the next, not
# every batch after it. The test sources themselves are kept in the target (for editors, and for
# the checks that read them) but not compiled on their own. Left to be compiled alone:
# sources outside tests/, sources with compile options of their own, and sources whose own
# definitions name paths or generator expressions (the paths would differ between
# checkouts). Definitions without paths (the std::getenv ones of calvera_source_definitions)
# are written into the batch around the one source they belong to.
#
# Every source of a batch shares its file scope: two sources may not define a helper of the
# same name in their anonymous namespaces (give one a name of its own, or wrap it into a
# namespace named after the file), and a macro one source defines is seen by the ones after
# it. -DCALVERA_TEST_BATCHES=OFF compiles every test source on its own again, for editing
# one test.
function(calvera_test_batches exe)
  get_target_property(sources ${exe} CALVERA_BATCH_CANDIDATES)
  set(tests_root ${PROJECT_SOURCE_DIR}/tests)
  set(folders "")
  set(batched "")
  foreach(src IN LISTS sources)
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${tests_root} ${path})
    if(rel MATCHES "^\\.\\./" OR NOT rel MATCHES "\\.cpp$" OR EXISTS ${PROJECT_SOURCE_DIR}/src/${rel})
      continue()  # outside tests/, or its name would find a source of src/ first
    endif()
    set(alone FALSE)
    foreach(property IN ITEMS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                              SKIP_PRECOMPILE_HEADERS GENERATED HEADER_FILE_ONLY)
      get_source_file_property(value ${path} ${property})
      if(value)
        set(alone TRUE)
      endif()
    endforeach()
    get_source_file_property(definitions ${path} COMPILE_DEFINITIONS)
    if(NOT definitions)
      set(definitions "")
    endif()
    if(definitions MATCHES "/|\\$<")
      set(alone TRUE)
    endif()
    if(alone)
      continue()
    endif()
    get_filename_component(folder "${rel}" DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT key IN_LIST folders)
      list(APPEND folders ${key})
      set(folder_${key} "")
    endif()
    list(APPEND folder_${key} "${rel}")
    set(definitions_${rel} "${definitions}")
    list(APPEND batched ${path})
  endforeach()

  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${exe}_batches)
  foreach(key IN LISTS folders)
    list(SORT folder_${key})
    set(number 0)
    set(count 0)
    set(text "")
    math(EXPR least "(${CALVERA_TEST_BATCH_SIZE} + 1) / 2")
    math(EXPR most "2 * ${CALVERA_TEST_BATCH_SIZE}")
    math(EXPR chance "${CALVERA_TEST_BATCH_SIZE} - ${least} + 1")
    list(LENGTH folder_${key} left)
    foreach(rel IN LISTS folder_${key})
      string(MD5 hash "${rel}")
      string(SUBSTRING "${hash}" 0 6 hash)
      math(EXPR hash "0x${hash} % ${chance}")
      if((count GREATER_EQUAL least AND hash EQUAL 0) OR count EQUAL most)
        calvera_write_batch(${exe} "${out_dir}/${key}_${number}.cpp" "${text}")
        math(EXPR number "${number} + 1")
        set(count 0)
        set(text "")
      endif()
      set(defines "")
      set(undefines "")
      foreach(definition IN LISTS definitions_${rel})
        string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" name "${definition}")
        if(definition MATCHES "=")
          string(REGEX REPLACE "^[^=]*=" "" value "${definition}")
        else()
          set(value 1)
        endif()
        string(APPEND defines "#define ${name} ${value}\n")
        string(APPEND undefines "#undef ${name}\n")
      endforeach()
      string(APPEND text "${defines}#include \"${rel}\"\n${undefines}")
      math(EXPR count "${count} + 1")
    endforeach()
    calvera_write_batch(${exe} "${out_dir}/${key}_${number}.cpp" "${text}")
  endforeach()
  if(batched)
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
endfunction()

function(calvera_write_batch exe file text)
  file(CONFIGURE OUTPUT "${file}" CONTENT
"// Generated by CMake: test sources of ${exe} compiled as one translation unit.
${text}" @ONLY)
  # GCC takes the included sources for headers and warns of every test fixture in an anonymous
  # namespace that a test derives from (in a source of its own it keeps quiet).
  set_source_files_properties("${file}" PROPERTIES
    COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  target_sources(${exe} PRIVATE "${file}")
endfunction()

# The checkout's own paths are compiled only into the test sources that use them: a path on
# every compiler command line would make each command differ between two clones, and the
# compiler cache could not serve one clone's objects to the other. A header naming them makes
# them apply to the whole binary.
function(calvera_test_paths exe)
  calvera_source_definitions(${exe}
    CALVERA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    CALVERA_BINARY_DIR="${PROJECT_BINARY_DIR}")
endfunction()

# calvera_source_definitions(<target> NAME=VALUE ...)
#   Defines each NAME only for the sources of <target> (in this folder) that name it, or for
#   the whole target when a header beside one of them does. For values that hold the
#   checkout's own paths, as above. A plain string VALUE is kept off the compile command:
#   NAME expands to std::getenv("NAME"), and a small generated source of the target puts
#   the value into the environment before main (unless the environment names it already),
#   so that a source naming a path still compiles to the same command in every checkout.
#   A VALUE with a generator expression is defined on the command line.
function(calvera_source_definitions exe)
  get_target_property(sources ${exe} SOURCES)
  foreach(definition IN LISTS ARGN)
    string(REGEX REPLACE "=.*" "" name "${definition}")
    calvera_definition_users(${name} users in_header ${sources})
    if(NOT users AND NOT in_header)
      continue()
    endif()
    if(NOT definition MATCHES "\\$<")
      string(REGEX REPLACE "^[^=]*=" "" value "${definition}")
      calvera_checkout_paths_source(${exe})
      set_property(TARGET ${exe} APPEND PROPERTY CALVERA_CHECKOUT_PATHS "{\"${name}\", ${value}},")
      set(definition "${name}=std::getenv(\"${name}\")")
    endif()
    if(in_header)
      target_compile_definitions(${exe} PRIVATE "${definition}")
    else()
      set_property(SOURCE ${users} APPEND PROPERTY COMPILE_DEFINITIONS "${definition}")
    endif()
  endforeach()
endfunction()

# The generated source that puts the target's CALVERA_CHECKOUT_PATHS into the environment
# when the test binary starts, made once per target.
function(calvera_checkout_paths_source exe)
  get_target_property(made ${exe} CALVERA_CHECKOUT_PATHS_SOURCE)
  if(made)
    return()
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${exe}_checkout_paths.cpp)
  file(GENERATE OUTPUT ${out} CONTENT "// Generated by CMake: the checkout paths of ${exe}, which its tests read with
// std::getenv, set before main unless the environment names them already.
#include <stdlib.h>

namespace {
const int checkout_paths_set = [] {
    static const struct { const char* name; const char* value; } paths[] = {
        $<JOIN:$<TARGET_PROPERTY:${exe},CALVERA_CHECKOUT_PATHS>,
        >
    };
    for (const auto& path : paths) setenv(path.name, path.value, 0);
    return 0;
}();
}
")
  set_source_files_properties(${out} PROPERTIES GENERATED TRUE SKIP_PRECOMPILE_HEADERS ON)
  target_sources(${exe} PRIVATE ${out})
  set_property(TARGET ${exe} PROPERTY CALVERA_CHECKOUT_PATHS_SOURCE ${out})
endfunction()

# The sources (absolute paths) that name <name>, and whether a header beside them does.
function(calvera_definition_users name users_var header_var)
  set(users "")
  set(in_header FALSE)
  foreach(src IN LISTS ARGN)
    get_filename_component(src "${src}" ABSOLUTE)
    if(NOT src MATCHES "\\.(c|cc|cpp|cxx)$" OR NOT EXISTS "${src}")
      continue()
    endif()
    file(STRINGS "${src}" named REGEX "${name}" LIMIT_COUNT 1)
    if(named)
      list(APPEND users "${src}")
    endif()
    get_filename_component(folder "${src}" DIRECTORY)
    file(GLOB headers "${folder}/*.h")
    foreach(header IN LISTS headers)
      file(STRINGS "${header}" named REGEX "${name}" LIMIT_COUNT 1)
      if(named)
        set(in_header TRUE)
      endif()
    endforeach()
  endforeach()
  set(${users_var} "${users}" PARENT_SCOPE)
  set(${header_var} ${in_header} PARENT_SCOPE)
endfunction()

# Precompiled headers (GCC) for a target of eight sources or more: the standard headers most of
# our sources include, and the given ones (GoogleTest for a test binary). Our own headers stay
# out: in a precompiled header they would be seen by every source of the target, and a name
# of one source's own could clash with them. CALVERA_PCH=OFF turns them off, which also
# shows a source that forgot one of these includes.
function(calvera_pch target)
  cmake_parse_arguments(A "" "" "ALSO;SOURCES" ${ARGN})
  list(LENGTH A_SOURCES count)
  # clang (the fuzz build) names its precompiled header by an absolute path that ccache
  # does not rewrite, so a second checkout would miss the cache for every source; it
  # compiles quickly enough without.
  if(NOT CALVERA_PCH OR count LESS 8 OR CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${A_ALSO}
    <algorithm> <cmath> <cstdint> <memory> <string> <utility> <vector>)
endfunction()

# Registers the shards of a test binary with CTest. GoogleTest deals the tests out to the
# shards in turn, so a slow suite is spread over all of them. Without SHARDS the count
# follows the number of test sources (one shard per CALVERA_TEST_SOURCES_PER_SHARD, at most
# CALVERA_TEST_MAX_SHARDS): enough processes to keep every core busy and no shard much
# longer than another, without paying a process (and a Qt start) per test.
function(calvera_test_shards exe name shards env)
  list(LENGTH ARGN sources)
  if(NOT shards)
    math(EXPR shards "(${sources} + ${CALVERA_TEST_SOURCES_PER_SHARD} - 1) / ${CALVERA_TEST_SOURCES_PER_SHARD}")
    if(shards GREATER CALVERA_TEST_MAX_SHARDS)
      set(shards ${CALVERA_TEST_MAX_SHARDS})
    endif()
  endif()
  if(shards LESS 1)
    set(shards 1)
  endif()
  # A shard's own limit sits below CTest's, so that the runner still names the test that
  # was running when it struck.
  math(EXPR inner_limit "${CALVERA_TEST_SHARD_TIMEOUT} - 20")
  math(EXPR cost "(${sources} + ${shards} - 1) / ${shards}")
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(test "${name}/shard-${number}-of-${shards}")
    add_test(NAME "${test}"
      COMMAND ${PROJECT_SOURCE_DIR}/cmake/run_test_shard.sh ${index} ${shards} ${inner_limit}
              $<TARGET_FILE:${exe}>)
    set_tests_properties("${test}" PROPERTIES
      ENVIRONMENT "${env}" TIMEOUT ${CALVERA_TEST_SHARD_TIMEOUT} LABELS "${name};gtest"
      COST ${cost})
  endforeach()
endfunction()

function(calvera_bench)
  cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(bench_${A_NAME} ${A_SOURCES})
  target_include_directories(bench_${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(bench_${A_NAME} PRIVATE calvera_policy ${A_DEPS} benchmark::benchmark_main)
endfunction()
