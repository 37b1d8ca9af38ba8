# Helpers that keep every folder's build file short and uniform.
#
# calvera_library(NAME <name> SOURCES ... [DEPS ...] [QT])
#   A static library calvera_<name>. Core libraries never say QT; they must build
#   without any Qt header on the include path. Its sources are compiled a few at a time as
#   one translation unit too (calvera_batches); -DCALVERA_LIBRARY_BATCHES=OFF compiles them
#   one by one.
# calvera_test(NAME <name> SOURCES ... [DEPS ...] [QT] [SHARDS <n>])
#   A GoogleTest binary test_<name>, registered with CTest as a few shards named
#   <name>/shard-<i>-of-<n>, each one process running every n-th test (see
#   calvera_test_shards). QT tests get the offscreen platform (with the screen of
#   tests/support/offscreen.json) and a QApplication made by tests/support/qt_test_main.cpp.
#   The sources that name CALVERA_TEST_DATA_DIR or CALVERA_BINARY_DIR get those paths.
#   The sources are compiled a few at a time as one translation unit (see
#   calvera_batches); -DCALVERA_TEST_BATCHES=OFF compiles them one by one.
# calvera_bench(NAME <name> SOURCES ... [DEPS ...])
#   A Google Benchmark program bench_<name>.

option(CALVERA_PCH "Precompile the headers most sources of a library or test binary include" ON)
set(CALVERA_TEST_SOURCES_PER_SHARD 7 CACHE STRING "Test sources per CTest shard of a test binary")
set(CALVERA_TEST_MAX_SHARDS 8 CACHE STRING "Most CTest shards of one test binary")
set(CALVERA_TEST_SHARD_TIMEOUT 1200 CACHE STRING "Seconds one CTest shard may take")
option(CALVERA_TEST_BATCHES "Compile the sources of a test folder a few at a time, as one translation unit" ON)
set(CALVERA_TEST_BATCH_SIZE 6 CACHE STRING "Test sources in one batch on average (at most twice as many)")
option(CALVERA_LIBRARY_BATCHES "Compile the sources of a library a few at a time, as one translation unit" ON)
set(CALVERA_LIBRARY_BATCH_SIZE 6 CACHE STRING "Library sources in one batch on average (at most twice as many)")
# Library sources larger than this (bytes) are compiled alone: batching gains little on them
# and would only lengthen the longest compile of the build.
set(CALVERA_LIBRARY_BATCH_MAX_BYTES 50000 CACHE STRING "Largest library source that joins a batch")
# Library batches keep apart the sources that define a helper of the same name, which needs the
# names each source defines for itself: Universal Ctags lists them (scripts/deps.sh installs it).
find_program(CALVERA_CTAGS NAMES ctags-universal universal-ctags ctags)
if(CALVERA_LIBRARY_BATCHES AND CALVERA_CTAGS)
  execute_process(COMMAND ${CALVERA_CTAGS} --version OUTPUT_VARIABLE calvera_ctags_version ERROR_QUIET)
  if(NOT calvera_ctags_version MATCHES "Universal Ctags")
    set(CALVERA_CTAGS CALVERA_CTAGS-NOTFOUND)
  endif()
endif()
if(CALVERA_LIBRARY_BATCHES AND NOT CALVERA_CTAGS)
  message(WARNING "Universal Ctags not found: the library sources are compiled one by one")
  set(CALVERA_LIBRARY_BATCHES OFF)
endif()
# The names our headers declare at namespace scope. A library source with a helper of one of
# these names is compiled alone: in a batch, a call in it or in a later source could pick the
# other one (a header an earlier source included) as the better overload, or a name in a
# header a later source includes first would become ambiguous.
# calvera_ctags(<list> <kinds> <format> <file> ...): Universal Ctags' tags of the files, one
# tab-separated line of <format> each (";" in a tag becomes ",").
function(calvera_ctags out kinds format)
  execute_process(
    COMMAND ${CALVERA_CTAGS} -x --language-force=C++ --kinds-C++=${kinds} --_xformat=${format} ${ARGN}
    OUTPUT_VARIABLE tags RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "ctags could not read the sources of ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  string(REPLACE ";" "," tags "${tags}")
  string(REPLACE "\n" ";" tags "${tags}")
  set(${out} "${tags}" PARENT_SCOPE)
endfunction()

if(CALVERA_LIBRARY_BATCHES)
  file(GLOB_RECURSE calvera_headers ${PROJECT_SOURCE_DIR}/src/*.h)
  calvera_ctags(calvera_header_tags +p-m-h-e-n-l-z-D-Z-L-A-d-U-N "%N\t%{scopeKind}\t%{scope}"
                ${calvera_headers})
  foreach(tag IN LISTS calvera_header_tags)
    if(NOT tag MATCHES "__anon" AND tag MATCHES "^([^\t]*)\t(namespace)?\t([^\t]*)$")
      string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" name)
      set(calvera_header_name_${name} TRUE)
    endif()
  endforeach()
  unset(calvera_header_tags)
endif()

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
  calvera_mark_qt(calvera_${A_NAME} ${A_QT} ${A_DEPS})
  calvera_library_options(calvera_${A_NAME})
  calvera_pch(calvera_${A_NAME} library SOURCES ${A_SOURCES})
  if(CALVERA_LIBRARY_BATCHES)
    set_property(TARGET calvera_${A_NAME} PROPERTY CALVERA_BATCH_CANDIDATES ${A_SOURCES})
    cmake_language(EVAL CODE
      "cmake_language(DEFER CALL calvera_batches [[calvera_${A_NAME}]] src ${CALVERA_LIBRARY_BATCH_SIZE})")
  endif()
endfunction()

# The compile options of the program's own code, beside calvera_policy's.
# The sanitizer build (Debug) compiles the program's own code optimised (clang -O1, gcc -Og):
# its tests spend most of their time there, and the whole sanitizer suite takes about 30 %
# less CPU than at -O0. The test sources, whose own code runs little, stay at -O0, which
# compiles faster. With the fuzz targets (always in the sanitizer build made by clang) every
# library is instrumented for the fuzzer's coverage; the test binaries run the counters without
# reading them.
function(calvera_library_options target)
  if(CALVERA_SANITIZE)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:$<IF:$<CXX_COMPILER_ID:Clang>,-O1,-Og>>)
    # Under the undefined-behaviour checks even a one-line accessor (std::array's operator[],
    # an element of a fixed matrix) costs clang's inliner more than its default threshold, and
    # the hot loops of the field solutions called it out of line: at 500 the sanitizer suite
    # takes 13 % less CPU time (the line tests a third less) for 4 % more compile time of
    # the libraries. Inlining changes no result (no contraction, no fast-math).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(${target} PRIVATE "SHELL:-mllvm -inline-threshold=500")
    endif()
  endif()
  if(CALVERA_BUILD_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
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
  calvera_mark_qt(${exe} ${A_QT} ${A_DEPS})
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
  # In the sanitizer build the test sources are compiled without optimisation, and clang does not
  # inline small header functions (element access, complex arithmetic) under the undefined-
  # behaviour checks, not even into the optimised libraries. Of the copies of such a function the
  # linker keeps the first it meets, which would be a test object's unoptimised one, and the
  # libraries' own loops would call it. So the libraries the test names are linked whole ahead
  # of the test objects, and their optimised copies are kept (the sanitizer suite's CPU time
  # about 6 % lower; that of the active, host and file tests 10 to 40 %). The normal build,
  # whose tests are optimised too, gains nothing from it.
  if(CALVERA_SANITIZE)
    set(ahead "")
    foreach(dep IN LISTS A_DEPS)
      if(TARGET ${dep})
        get_target_property(type ${dep} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
          list(APPEND ahead "$<TARGET_FILE:${dep}>")
        endif()
      endif()
    endforeach()
    if(ahead)
      list(JOIN ahead " " ahead_text)
      target_link_options(${exe} PRIVATE "SHELL:-Wl,--whole-archive ${ahead_text} -Wl,--no-whole-archive")
    endif()
  endif()
  calvera_pch(${exe} test SOURCES ${A_SOURCES} ALSO ${pch_also})
  calvera_test_paths(${exe})
  calvera_test_shards(${exe} "${A_NAME}" "${A_SHARDS}" "${env}" ${A_SOURCES})
  if(CALVERA_TEST_BATCHES)
    # At the end of the folder's build file, once it has given its sources their properties.
    set_property(TARGET ${exe} PROPERTY CALVERA_BATCH_CANDIDATES ${A_SOURCES})
    cmake_language(EVAL CODE
      "cmake_language(DEFER CALL calvera_batches [[${exe}]] tests ${CALVERA_TEST_BATCH_SIZE})")
  endif()
endfunction()

# Batches: the sources of one folder of a test binary or a library compiled a few at a time as
# one translation unit, so that GoogleTest's, Qt's and our headers are parsed and their inline
# code is generated once per batch instead of once per source (a batch of six window tests, or
# of six window sources, compiles in about half the CPU time of its sources one by one). A
# batch is a generated source in the build folder that includes its sources by their path
# under <root> (tests/ or src/: `#include "ui/x_test.cpp"`, found through the target's include
# folder), so that its text, and with it the compiler cache's key, is the same in every
# checkout. It is written only when its text changes.
#
# Sources join batches in the order of their names within each folder. Once a batch holds
# half of <size>, a source whose name hashes to 0 (one in about half the size) starts the
# next one; a batch of twice the size is full. So a batch holds the size on average, and
# adding or removing a source changes its own batch and seldom the next, not every batch
# after it. The sources themselves are kept in the target (for editors, and for the checks
# that read them) but not compiled on their own. Left to be compiled alone: sources outside
# <root>, sources with compile options of their own or marked CALVERA_BATCH_ALONE, sources
# whose own definitions name paths or generator expressions (the paths would differ between
# checkouts), library sources larger than CALVERA_LIBRARY_BATCH_MAX_BYTES, and sources that
# #undef a macro they did not define. Definitions without paths (the std::getenv ones of
# calvera_source_definitions) are written into the batch around the one source they belong
# to, and every macro a source #defines is #undef'd after it.
#
# Every source of a batch shares its file scope: two sources may not define a helper of the
# same name in their anonymous namespaces (give one a name of its own, or wrap it into a
# namespace named after the file); scripts/check_batches.sh lists such names and CI runs it.
# A source that defines a helper of a name the batch already holds (its own functions,
# variables and types in an anonymous namespace or `static`, as Universal Ctags lists them),
# or a free function of the name of a helper the batch holds, starts the next batch instead,
# so that no code meets a namesake it did not see on its own. A library source with a helper
# of a name one of our headers declares at namespace scope is compiled alone.
# A library source's namespace-scope using-directives, using-declarations and namespace
# aliases (lines that start with `using` or `namespace x =`) would reach the sources after it,
# so library sources are batched only with sources of their folder that have the same ones.
# -DCALVERA_TEST_BATCHES=OFF / -DCALVERA_LIBRARY_BATCHES=OFF compile every source on its own
# again, for editing one source.
function(calvera_batches target root size)
  get_target_property(sources ${target} CALVERA_BATCH_CANDIDATES)
  set(base ${PROJECT_SOURCE_DIR}/${root})
  set(folders "")
  set(batched "")
  foreach(src IN LISTS sources)
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${base} ${path})
    if(rel MATCHES "^\\.\\./" OR NOT rel MATCHES "\\.cpp$")
      continue()  # outside <root>
    endif()
    if(NOT root STREQUAL "src" AND EXISTS ${PROJECT_SOURCE_DIR}/src/${rel})
      continue()  # its name would find a source of src/ first
    endif()
    set(alone FALSE)
    foreach(property IN ITEMS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES CALVERA_BATCH_ALONE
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
    # What of the source's file scope would reach the sources after it in a batch.
    file(STRINGS ${path} leaks REGEX
      "^[ \t]*#[ \t]*(define|undef)[ \t]+[A-Za-z_]|^using[ \t][^=]*;|^namespace[ \t]+[A-Za-z_0-9]+[ \t]*=")
    set(macros "")
    set(scope "")
    foreach(line IN LISTS leaks)
      if(line MATCHES "^[ \t]*#[ \t]*define[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
        list(APPEND macros ${CMAKE_MATCH_1})
      elseif(line MATCHES "^[ \t]*#[ \t]*undef[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
        if(NOT CMAKE_MATCH_1 IN_LIST macros)
          set(alone TRUE)  # takes away a header's macro from the sources after it
        endif()
      else()
        string(REGEX REPLACE "[ \t]+" " " line "${line}")
        list(APPEND scope "${line}")
      endif()
    endforeach()
    if(root STREQUAL "src")
      file(SIZE ${path} bytes)
      if(bytes GREATER CALVERA_LIBRARY_BATCH_MAX_BYTES)
        set(alone TRUE)
      endif()
    endif()
    if(alone)
      continue()
    endif()
    get_filename_component(folder "${rel}" DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(root STREQUAL "src" AND scope)
      list(REMOVE_DUPLICATES scope)
      list(SORT scope)
      string(MD5 hash "${scope}")
      string(SUBSTRING "${hash}" 0 6 hash)
      string(APPEND key "_${hash}")
    endif()
    if(NOT key IN_LIST folders)
      list(APPEND folders ${key})
      set(folder_${key} "")
    endif()
    list(APPEND folder_${key} "${rel}")
    set(definitions_${rel} "${definitions}")
    list(REMOVE_DUPLICATES macros)
    set(macros_${rel} "${macros}")
    list(APPEND batched ${path})
  endforeach()

  # Test sources were reviewed for clashes by hand and wrap their helpers into a namespace named
  # after the file; the names are looked up for the program's own sources.
  if(batched AND root STREQUAL "src")
    calvera_internal_names(${batched})
  endif()
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  file(GLOB stale ${out_dir}/*.cpp)  # left by an earlier configure whose batches differed
  foreach(key IN LISTS folders)
    list(SORT folder_${key})
    set(number 0)
    set(count 0)
    set(text "")
    math(EXPR least "(${size} + 1) / 2")
    math(EXPR most "2 * ${size}")
    math(EXPR chance "${size} - ${least} + 1")
    set(held "")
    set(held_free "")
    foreach(rel IN LISTS folder_${key})
      string(MD5 hash "${rel}")
      string(SUBSTRING "${hash}" 0 6 hash)
      math(EXPR hash "0x${hash} % ${chance}")
      string(MAKE_C_IDENTIFIER "${base}/${rel}" id)
      if(calvera_alone_${id})
        list(REMOVE_ITEM batched ${base}/${rel})
        continue()
      endif()
      set(own "${calvera_internal_${id}}")
      set(free "${calvera_free_${id}}")
      set(clash FALSE)
      foreach(name IN LISTS own free)
        if(name IN_LIST held OR (name IN_LIST own AND name IN_LIST held_free))
          set(clash TRUE)
          break()
        endif()
      endforeach()
      if((count GREATER_EQUAL least AND hash EQUAL 0) OR count EQUAL most OR clash)
        calvera_write_batch(${target} "${out_dir}/${key}_${number}.cpp" "${text}")
        math(EXPR number "${number} + 1")
        set(count 0)
        set(text "")
        set(held "")
        set(held_free "")
      endif()
      list(APPEND held ${own})
      list(APPEND held_free ${free})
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
      foreach(name IN LISTS macros_${rel})
        string(APPEND undefines "#undef ${name}\n")
      endforeach()
      string(APPEND text "${defines}#include \"${rel}\"\n${undefines}")
      math(EXPR count "${count} + 1")
    endforeach()
    if(text)  # not when every source of the folder was left alone
      calvera_write_batch(${target} "${out_dir}/${key}_${number}.cpp" "${text}")
    endif()
  endforeach()
  get_target_property(written ${target} CALVERA_BATCHES)
  if(written)
    list(REMOVE_ITEM stale ${written})
  endif()
  if(stale)
    file(REMOVE ${stale})
  endif()
  if(batched)
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
endfunction()

# Sets calvera_internal_<path as identifier> in the caller to the names each given source
# defines for itself at namespace scope: functions, variables and types in an anonymous
# namespace or declared `static`; and calvera_free_<path as identifier> to the other free
# functions it defines. GoogleTest's test macros and PrintTo overloads are left out: each
# test's name is its own, and PrintTo is found by its argument's type.
function(calvera_internal_names)
  set(sources ${ARGN})
  calvera_ctags(tags -m-h-n-l-z-D-Z-L-A-d-U-N
                "%F\t%N\t%K\t%{scopeKind}\t%{scope}\t%{C++.properties}" ${sources})
  foreach(path IN LISTS sources)
    string(MAKE_C_IDENTIFIER "${path}" id)
    set(calvera_internal_${id} "")
    set(calvera_free_${id} "")
  endforeach()
  # The values of an unscoped enumeration belong to the namespace around it.
  set(scoped "")
  foreach(tag IN LISTS tags)
    if(tag MATCHES "^([^\t]*)\t([^\t]*)\tenum\t[^\t]*\t([^\t]*)\t.*scopedenum")
      list(APPEND scoped "${CMAKE_MATCH_1}|${CMAKE_MATCH_3}::${CMAKE_MATCH_2}")
    endif()
  endforeach()
  foreach(tag IN LISTS tags)
    if(NOT tag MATCHES "^([^\t]*)\t([^\t]*)\t([^\t]*)\t([^\t]*)\t([^\t]*)\t(.*)$")
      continue()
    endif()
    if(CMAKE_MATCH_3 STREQUAL "enumerator")
      if(NOT CMAKE_MATCH_4 STREQUAL "enum" OR "${CMAKE_MATCH_1}|${CMAKE_MATCH_5}" IN_LIST scoped)
        continue()
      endif()
      set(file "${CMAKE_MATCH_1}")
      set(name "${CMAKE_MATCH_2}")
      set(enclosing "")
      if(CMAKE_MATCH_5 MATCHES "^(.*)::[^:]*$")
        set(enclosing "${CMAKE_MATCH_1}")
      endif()
      string(REGEX MATCH "^([^\t]*)\t([^\t]*)\t([^\t]*)\t([^\t]*)\t([^\t]*)\t(.*)$" tag
             "${file}\t${name}\tenumerator\tnamespace\t${enclosing}\t")
    endif()
    set(file "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    set(type "${CMAKE_MATCH_3}")
    set(kind "${CMAKE_MATCH_4}")
    set(scope "${CMAKE_MATCH_5}")
    set(properties "${CMAKE_MATCH_6}")
    if(NOT (kind STREQUAL "" OR kind STREQUAL "namespace")
       OR name MATCHES "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|PrintTo|__anon.*)$")
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${file}" id)
    if(scope MATCHES "__anon[^:]*$" OR properties MATCHES "(^|,)static(,|$)")
      list(APPEND calvera_internal_${id} "${name}")
      string(MAKE_C_IDENTIFIER "${name}" key)
      if(NOT name MATCHES "^operator" AND calvera_header_name_${key})
        set(calvera_alone_${id} TRUE PARENT_SCOPE)
      endif()
    elseif(type STREQUAL "function")
      list(APPEND calvera_free_${id} "${name}")
    endif()
  endforeach()
  foreach(path IN LISTS sources)
    string(MAKE_C_IDENTIFIER "${path}" id)
    set(calvera_internal_${id} "${calvera_internal_${id}}" PARENT_SCOPE)
    set(calvera_free_${id} "${calvera_free_${id}}" PARENT_SCOPE)
  endforeach()
endfunction()

function(calvera_write_batch target file text)
  file(CONFIGURE OUTPUT "${file}" CONTENT
"// Generated by CMake: sources of ${target} compiled as one translation unit.
${text}" @ONLY)
  # GCC takes the included sources for headers and warns of every test fixture in an anonymous
  # namespace that a test derives from (in a source of its own it keeps quiet).
  set_source_files_properties("${file}" PROPERTIES
    COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  target_sources(${target} PRIVATE "${file}")
  set_property(TARGET ${target} APPEND PROPERTY CALVERA_BATCHES "${file}")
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
# Targets of one kind (libraries, or test binaries) that precompile the same headers and are
# compiled with the same options share one precompiled header: a header made once instead of
# once per target (about 3 s of CPU each for a test binary's). The test binaries use the one of
# the first of them. A target that uses another's header depends on it, and our libraries
# depend on each other, so theirs is made by a target of its own that depends on none of them
# (calvera_library_pch, an object library of one empty source, compiled as calvera_library
# compiles a library). Whether Qt is linked in is part of the kind: Qt's targets are compiled with
# -fPIC, and GCC takes no precompiled header made with other position-independence settings. A
# header GCC finds unusable for a source would only be parsed as text there (-Winvalid-pch,
# which CMake adds, says so in the build log).
function(calvera_pch target kind)
  cmake_parse_arguments(A "" "" "ALSO;SOURCES" ${ARGN})
  list(LENGTH A_SOURCES count)
  # clang (the sanitizer build) names its precompiled header by an absolute path that ccache
  # does not rewrite, so a second checkout would miss the cache for every source; it
  # compiles quickly enough without.
  if(NOT CALVERA_PCH OR count LESS 8 OR CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  set(headers ${A_ALSO} <algorithm> <cmath> <cstdint> <memory> <string> <utility> <vector>)
  get_target_property(qt ${target} CALVERA_QT)
  string(MD5 key "${kind};${qt};${headers}")
  get_property(owner GLOBAL PROPERTY CALVERA_PCH_OF_${key})
  if(NOT owner AND kind STREQUAL "library")
    set(owner calvera_library_pch)
    if(qt)
      set(owner calvera_library_pch_qt)
    endif()
    set(source ${PROJECT_BINARY_DIR}/${owner}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT
         "// Generated by CMake: compiles the precompiled header that the libraries share.\n")
    add_library(${owner} OBJECT ${source})
    set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
    target_include_directories(${owner} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${owner} PRIVATE calvera_policy)
    if(qt)
      target_link_libraries(${owner} PRIVATE Qt6::Widgets)
    endif()
    calvera_library_options(${owner})
    target_precompile_headers(${owner} PRIVATE ${headers})
    set_property(GLOBAL PROPERTY CALVERA_PCH_OF_${key} ${owner})
  endif()
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${headers})
    set_property(GLOBAL PROPERTY CALVERA_PCH_OF_${key} ${target})
  endif()
endfunction()

# Marks a target CALVERA_QT when it links Qt: when it says QT itself, or one of its
# dependencies is so marked.
function(calvera_mark_qt target qt)
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep})
      get_target_property(dep_qt ${dep} CALVERA_QT)
      if(dep_qt)
        set(qt TRUE)
      endif()
    endif()
  endforeach()
  if(qt)
    set_property(TARGET ${target} PROPERTY CALVERA_QT TRUE)
  else()
    set_property(TARGET ${target} PROPERTY CALVERA_QT FALSE)
  endif()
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
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(test "${name}/shard-${number}-of-${shards}")
    add_test(NAME "${test}"
      COMMAND ${PROJECT_SOURCE_DIR}/cmake/run_test_shard.sh ${index} ${shards} ${inner_limit}
              $<TARGET_FILE:${exe}>)
    # No COST: a test's COST stands in CTest's order before the times the folder's last runs
    # measured (Testing/Temporary/CTestCostData.txt), by which CTest starts the longest first.
    set_tests_properties("${test}" PROPERTIES
      ENVIRONMENT "${env}" TIMEOUT ${CALVERA_TEST_SHARD_TIMEOUT} LABELS "${name};gtest")
  endforeach()
endfunction()

function(calvera_bench)
  cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(bench_${A_NAME} ${A_SOURCES})
  target_include_directories(bench_${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(bench_${A_NAME} PRIVATE calvera_policy ${A_DEPS} benchmark::benchmark_main)
endfunction()
