# Precompiled headers: parsing the standard library (and GoogleTest in tests) is about half of a
# file's compile time. Every library, test and benchmark reuses one of two precompiled headers,
# of system headers only, so a change to the project's own headers never rebuilds them and the
# compiler cache serves them to every clone. KV_PCH=OFF builds without them.
option(KV_PCH "Precompile the standard library and GoogleTest headers" ON)
set(KV_PCH_STD <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
  <limits> <map> <memory> <stdexcept> <string> <string_view> <tuple> <unordered_map> <utility> <vector>)

# Makes the target carrying the precompiled header <name> (of the headers given) once, and lets the
# target reuse it.
function(kv_use_pch target name)
  if(NOT KV_PCH)
    return()
  endif()
  if(NOT TARGET ${name})
    set(stub ${CMAKE_BINARY_DIR}/${name}.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// Carries the precompiled header ${name}.\n")
    endif()
    add_library(${name} OBJECT ${stub})
    target_precompile_headers(${name} PRIVATE ${ARGN})
    if(name STREQUAL "kv_pch_test")
      target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${name})
endfunction()

# One library per source folder: every .cpp file directly inside the folder is part of it.
#   kv_add_library(<target> [FOLDERS <folders...>] [DEPS <targets...>] [PROGRAM_SOURCES <files...>])
# is called from the folder's own CMakeLists.txt. With FOLDERS (paths from the project root) the
# library takes every .cpp file anywhere below those folders instead. Includes are written from the
# project root ("foundation/KvStringA.h"). PROGRAM_SOURCES (files of the folder) are compiled into
# every program that links the library, not into the library: code that must run when such a
# program starts although the program names none of it.
function(kv_add_library target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;PROGRAM_SOURCES" ${ARGN})
  if(ARG_FOLDERS)
    set(sources "")
    foreach(folder ${ARG_FOLDERS})
      file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
      list(APPEND sources ${folder_sources})
    endforeach()
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  set(program_sources "")
  foreach(file ${ARG_PROGRAM_SOURCES})
    get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(REMOVE_ITEM sources ${file})
    list(APPEND program_sources ${file})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    kv_use_pch(${target} kv_pch_std ${KV_PCH_STD})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  foreach(file ${program_sources})
    target_sources(${target} INTERFACE "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${file}>")
  endforeach()
endfunction()

# One test program per test folder: every .cpp file directly inside the folder.
#   kv_add_tests(<name> DEPS <targets...>)
# Tests find our fixtures through KV_TEST_DATA_DIR and the shared drawings through KV_CORPUS_DIR
# (empty when that folder is absent; such tests skip themselves). Both are relative to the programs'
# folder, where CTest runs the tests: test files then compile alike in every clone, and the compiler
# cache of one serves the others.
function(kv_add_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  kv_use_pch(${name} kv_pch_test ${KV_PCH_STD} <gtest/gtest.h> <gmock/gmock.h>)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  file(RELATIVE_PATH data_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${PROJECT_SOURCE_DIR}/tests/data)
  set(corpus_dir "")
  if(KV_CORPUS_DIR)
    file(RELATIVE_PATH corpus_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${KV_CORPUS_DIR})
  endif()
  target_compile_definitions(${name} PRIVATE KV_TEST_DATA_DIR="${data_dir}" KV_CORPUS_DIR="${corpus_dir}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# One benchmark program per file list:
#   kv_add_bench(<name> SOURCES <files...> DEPS <targets...>)
function(kv_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kv_use_pch(${name} kv_pch_std ${KV_PCH_STD})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE KV_CORPUS_DIR="${KV_CORPUS_DIR}")
endfunction()

# One libFuzzer target per reader of outside data, declared in fuzz/CMakeLists.txt:
#   kv_add_fuzz_target(<name> SOURCES <files...> DEPS <libraries...> [SEEDS <name patterns...>])
# The sources define LLVMFuzzerTestOneInput. In the fuzz build (KV_FUZZ, clang, see fuzz/run.sh)
# they make the fuzzer fuzz_<name>; in the test build, the test program fuzz_<name>_replay runs them
# over every input kept in tests/data/fuzz/<name>/ (inputs that once failed). SEEDS: patterns of
# the file names, in the shared drawings, tests/data/ and the programs' folder, that seed the fuzzer
# besides fuzz/seeds/<name>/ and tests/data/fuzz/<name>/.
function(kv_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SEEDS" ${ARGN})
  if(KV_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(kv_fuzz fuzz_${name})
    # One line a target: its name and its seed patterns, separated by blanks (fuzz/run.sh splits there).
    list(JOIN ARG_SEEDS " " seeds)
    file(APPEND ${KV_FUZZ_TARGET_LIST} "${name} ${seeds}\n")
  elseif(KV_BUILD_TESTS)
    add_executable(fuzz_${name}_replay ${ARG_SOURCES})
    target_link_libraries(fuzz_${name}_replay PRIVATE ${ARG_DEPS} kv_fuzz_replay GTest::gtest GTest::gtest_main)
    gtest_discover_tests(fuzz_${name}_replay DISCOVERY_MODE PRE_TEST TEST_PREFIX "fuzz_${name}."
      WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
      PROPERTIES ENVIRONMENT
        "KV_FUZZ_REPLAY_DIR=${PROJECT_SOURCE_DIR}/tests/data/fuzz/${name};ASAN_OPTIONS=detect_leaks=1:max_allocation_size_mb=2048;UBSAN_OPTIONS=print_stacktrace=1")
  endif()
endfunction()

# A system library that the programs of an optimised build link from its static archives, so that
# the dynamic loader has nothing of it to load and relocate when a program starts (about half of a
# small conversion's processor time went into loading and relocating the shared libraries):
#   kv_system_library(<target> DYNAMIC <imported target> INCLUDES <dirs...> STATIC <names...> [SHARED <items...>])
# makes the interface target <target>. With KV_STATIC_SYSTEM_LIBS it links lib<name>.a of each
# STATIC name in the order given (a library before those it needs), then the SHARED items (libraries
# Debian ships without an archive, and the C library's); when one archive is missing it falls back to
# the DYNAMIC target, as without KV_STATIC_SYSTEM_LIBS. <target>_ARCHIVES is set ON in the caller
# when the archives are linked.
function(kv_system_library target)
  cmake_parse_arguments(ARG "" "DYNAMIC" "INCLUDES;STATIC;SHARED" ${ARGN})
  add_library(${target} INTERFACE)
  if(KV_STATIC_SYSTEM_LIBS)
    set(archives "")
    foreach(name ${ARG_STATIC})
      find_library(KV_ARCHIVE_${name} NAMES lib${name}.a)
      if(NOT KV_ARCHIVE_${name})
        message(STATUS "${target}: no lib${name}.a, linking the shared libraries")
        target_link_libraries(${target} INTERFACE ${ARG_DYNAMIC})
        return()
      endif()
      list(APPEND archives ${KV_ARCHIVE_${name}})
    endforeach()
    target_include_directories(${target} SYSTEM INTERFACE ${ARG_INCLUDES})
    target_link_libraries(${target} INTERFACE ${archives} ${ARG_SHARED})
    set(${target}_ARCHIVES ON PARENT_SCOPE)
  else()
    target_link_libraries(${target} INTERFACE ${ARG_DYNAMIC})
  endif()
endfunction()
