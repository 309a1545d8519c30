# Shared build settings: warnings, floating point, sanitizers, and helpers for tests and fuzz targets.
option(TAIGRUN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TAIGRUN_FUZZ "Build libFuzzer targets (clang only)" OFF)
option(TAIGRUN_BENCH "Build the benchmarks" ON)
option(TAIGRUN_TESTS "Build the tests" ON)
option(TAIGRUN_WERROR "Treat warnings in the project's own code as errors" OFF)

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

# The warnings are the project's own, not the tree's: they sit on one target that every target of the
# project links (taigrun_link_warnings, called once every folder is added), so headers of other
# libraries, included as system headers, stay out of them, and -Werror can be turned on for our code.
add_library(taigrun_warnings INTERFACE)
target_compile_options(taigrun_warnings INTERFACE -Wall -Wextra $<$<BOOL:${TAIGRUN_WERROR}>:-Werror>)

add_compile_options(-ffp-contract=off -fno-fast-math)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-strict-aliasing)
endif()
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

if(TAIGRUN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TAIGRUN_FUZZ)
  # Every library that a fuzz target links reports its edges; code built without it is invisible
  # to the fuzzer, which then mutates its input blind.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(TAIGRUN_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# taigrun_link_warnings(dir): links taigrun_warnings into every program and library defined in dir and
# the folders below it, so a target added later gets the warnings without anyone having to remember.
function(taigrun_link_warnings dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(_type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_link_libraries(${_t} PRIVATE taigrun_warnings)
    endif()
  endforeach()
  get_property(_folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d IN LISTS _folders)
    taigrun_link_warnings(${_d})
  endforeach()
endfunction()

# taigrun_test(name SOURCES ... LIBS ...): one GoogleTest program registered with CTest.
function(taigrun_test name)
  if(NOT TAIGRUN_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                           BUILD_RPATH "${GAME_DIR}")
  target_compile_definitions(${name} PRIVATE TAIGRUN_GAME_DIR="${GAME_DIR}"
                                             TAIGRUN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# taigrun_fuzz(name SOURCE file LIBS ... CORPUS dir... [SHARDS n]): a libFuzzer target under clang with
# TAIGRUN_FUZZ; otherwise a plain program that replays the seed corpus, registered as a test so every
# build runs it (as n tests that share out the seed files between them, for a slow target).
function(taigrun_fuzz name)
  cmake_parse_arguments(F "" "SOURCE;SHARDS" "LIBS;CORPUS" ${ARGN})
  if(TAIGRUN_FUZZ)
    add_executable(${name} ${F_SOURCE})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz
                                             BUILD_RPATH "${GAME_DIR}")
    # Beside each target, the folder of its seed corpus, for tools/fuzz/run-all.
    string(REPLACE ";" "\n" _folders "${F_CORPUS}")
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.corpus "${_folders}\n")
  elseif(TAIGRUN_TESTS)
    add_executable(${name} ${F_SOURCE} ${CMAKE_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                             BUILD_RPATH "${GAME_DIR}")
    if(F_SHARDS)
      math(EXPR _last "${F_SHARDS} - 1")
      foreach(_k RANGE ${_last})
        add_test(NAME ${name}.replay.${_k} COMMAND ${name} --shard=${_k}/${F_SHARDS} ${F_CORPUS})
      endforeach()
    else()
      add_test(NAME ${name}.replay COMMAND ${name} ${F_CORPUS})
    endif()
  endif()
endfunction()
