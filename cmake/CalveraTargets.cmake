# Helpers that keep every folder's build file short and uniform.
#
# calvera_library(NAME <name> SOURCES ... [DEPS ...] [QT])
#   A static library calvera_<name>. Core libraries never say QT; they must build
#   without any Qt header on the include path.
# calvera_test(NAME <name> SOURCES ... [DEPS ...] [QT])
#   A GoogleTest binary test_<name>, registered with CTest test by test. QT tests get
#   the offscreen platform (with the screen of tests/support/offscreen.json) and a
#   QApplication made by tests/support/qt_test_main.cpp.
# calvera_bench(NAME <name> SOURCES ... [DEPS ...])
#   A Google Benchmark program bench_<name>.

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
endfunction()

function(calvera_test)
  cmake_parse_arguments(A "QT" "NAME" "SOURCES;DEPS" ${ARGN})
  if((A_QT AND NOT CALVERA_WITH_QT) OR NOT A_SOURCES)
    return()
  endif()
  set(exe test_${A_NAME})
  add_executable(${exe} ${A_SOURCES})
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${exe} PRIVATE calvera_policy ${A_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${exe} PRIVATE
    CALVERA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    CALVERA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(env "")
  if(A_QT)
    target_sources(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/qt_test_main.cpp)
    target_link_libraries(${exe} PRIVATE Qt6::Widgets Qt6::Test)
    if(A_DEPS)
      # Tests of our libraries: unanswered modal forms and dialogs fail the test at once.
      target_sources(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/no_person.cpp)
      target_link_libraries(${exe} PRIVATE calvera_controls)
    endif()
    # One 1920 x 1080 screen at 96 dpi, without the fake window frames of the default.
    set(offscreen_config ${PROJECT_SOURCE_DIR}/tests/support/offscreen.json)
    target_compile_definitions(${exe} PRIVATE CALVERA_OFFSCREEN_CONFIG="${offscreen_config}")
    set(env "QT_QPA_PLATFORM=offscreen:configfile=${offscreen_config}")
  else()
    target_link_libraries(${exe} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

function(calvera_bench)
  cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(bench_${A_NAME} ${A_SOURCES})
  target_include_directories(bench_${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(bench_${A_NAME} PRIVATE calvera_policy ${A_DEPS} benchmark::benchmark_main)
endfunction()
