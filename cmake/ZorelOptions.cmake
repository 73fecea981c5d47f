# Compiler flags shared by every target of the project.

add_compile_options(-Wall -Wextra -Werror -Wno-unused-parameter)

# The compiler collects its garbage less often: a unity batch of the game or the tests grows to
# several hundred megabytes, and collecting from 256 MB on rather than from the default's smaller
# heap saves some 6% of every compile, for a quarter more memory a compile. The objects are
# the same either way.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(--param=ggc-min-heapsize=262144)
endif()

# Paths into the checkout are written relative to its root, in __FILE__ (and so in assertion and
# test failure messages) and in debug info, whose compilation folder is the checkout's root too.
# Objects then do not depend on where the checkout or its build folder lives, and the compiler
# cache shares them between checkouts. The cache hands the compiler paths relative to the build
# folder, hence the second map. The compiler tries the maps from the last one given.
file(RELATIVE_PATH zorel_source_from_build "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
string(REGEX REPLACE "/+$" "" zorel_source_from_build "${zorel_source_from_build}")
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")
if(zorel_source_from_build)
  add_compile_options("-ffile-prefix-map=${zorel_source_from_build}/=")
endif()
add_compile_options("-ffile-prefix-map=${CMAKE_BINARY_DIR}=.")

# The optimised build keeps its assertions.
set(CMAKE_C_FLAGS_RELEASE "-O2" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-O2" CACHE STRING "" FORCE)

# The profiling build: the optimised build's flags with frame pointers, so that a sampling
# profiler walks whole stacks (scripts/build.sh --profile, into build/profile).
option(ZOREL_PROFILE "Build the optimised flags with frame pointers, for profiling" OFF)
if(ZOREL_PROFILE)
  add_compile_options(-fno-omit-frame-pointer -g1)
endif()

option(ZOREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ZOREL_SANITIZE)
  # Line tables are all the reports' stacks need, and cost a fifth of the compile that full
  # debug information does. The game code compiles at -O1, as the thread-checking build's: with
  # both sanitizers' checks in it, -O2 takes two thirds longer to compile, for a run that the checks
  # slow down anyway; the test code stays at -O0 (tests/CMakeLists.txt).
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(ZOREL_SANITIZE=1)
  # A test run starts the test programs thousands of times, and an instrumented program's start is
  # slow: without position independence it applies next to no relocations at start, and with
  # --as-needed it loads only the shared libraries it calls.
  add_compile_options(-fno-pie)
  add_link_options(-no-pie -Wl,--as-needed)
endif()

# The thread-checking build (ThreadSanitizer) of the programs that start threads (scripts/build.sh
# --threads, into build/tsan). It cannot be combined with ZOREL_SANITIZE. The game code compiles at
# -O1, which keeps the reports' stacks whole and compiles faster than -O2, with line tables only,
# as the sanitizer build; the test code stays at -O0 (tests/CMakeLists.txt).
option(ZOREL_TSAN "Build with ThreadSanitizer" OFF)
if(ZOREL_TSAN)
  if(ZOREL_SANITIZE)
    message(FATAL_ERROR "ZOREL_TSAN and ZOREL_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=thread)
  add_compile_definitions(ZOREL_TSAN=1)
endif()

# The labels whose test programs start threads (background jobs, the sound device's core and mixer,
# the worker channels, the file reader, the film decoder, the stage's workers): the target
# threaded_tests builds their programs, which the thread-checking build runs (scripts/test.sh
# --threads).
set(ZOREL_THREADED_LABELS platform sound engine channel cloth app stage CACHE STRING
    "The test labels whose programs start threads")
add_custom_target(threaded_tests)
list(JOIN ZOREL_THREADED_LABELS "\n" zorel_threaded_lines)
file(WRITE ${CMAKE_BINARY_DIR}/threaded_labels.txt "${zorel_threaded_lines}\n")

# Adds a test program to threaded_tests when its label is one of ZOREL_THREADED_LABELS.
#   zorel_threaded_program(target label)
function(zorel_threaded_program target label)
  if(label IN_LIST ZOREL_THREADED_LABELS)
    add_dependencies(threaded_tests ${target})
  endif()
endfunction()

# The fuzzing build: clang's fuzzing engine with both sanitizers. Every object is instrumented for
# coverage; only the fuzz programs link the engine (fuzz/CMakeLists.txt).
option(ZOREL_FUZZ "Build the fuzz programs (clang only)" OFF)
if(ZOREL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZOREL_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(ZOREL_SANITIZE=1)
endif()

# Unity builds: the sources of each folder of a library or test program compile in batches, a
# batch as one object, so that the headers its files share are parsed once a batch instead of once
# a file. File-local names (anonymous namespaces, static) must then differ between the files of a
# folder, and a file must not leave a using-declaration or a macro behind for the next one. With
# ZOREL_UNITY off every file compiles on its own: the fuzzing build does so, so that every file
# keeps compiling by itself.
option(ZOREL_UNITY "Compile the sources of a folder in batches (unity builds)" ON)
set(ZOREL_UNITY_BATCH 8 CACHE STRING "The most sources of one folder compiled as one object")
# The test programs batch more files: their sources share the test framework's and the game's
# largest headers, and each batch compiles again every inline function and template its files use,
# so that at -O0 a batch of 16 costs about two thirds of two batches of 8, and a batch of 32 four
# fifths of two of 16. The sanitizer build batches them as the optimised one does: its instrumented
# batches of 32 take 0.76-0.99 of the time of two of 16 (0.87 on average), for a sixteenth more memory
# (some 870 MB a compile).
# tests/CMakeLists.txt sets ZOREL_UNITY_BATCH to it for the folders below it.
set(ZOREL_TEST_UNITY_BATCH 32 CACHE STRING
    "The most sources of one folder of a test program compiled as one object")

# Batches the sources of a target by folder once all of them are added, at the end of the top
# folder's listfile, as every target_sources() call has been made by then.
# The batch size is ZOREL_UNITY_BATCH as the calling folder sees it.
#   zorel_unity(target)
function(zorel_unity target)
  if(ZOREL_UNITY)
    # A deferred call reads its arguments when it runs: the target's name and the batch size are
    # written into it now.
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL zorel_unity_batches [[${target}]] [[${ZOREL_UNITY_BATCH}]])")
  endif()
endfunction()

# A folder's sources go to its batches in the order they were added, batch_size a batch: a batch
# of a smaller power of two then holds files of one batch of a larger one, so that sizes up to the
# one chosen all build.
function(zorel_unity_batches target batch_size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(base ${target} SOURCE_DIR)
  set(folders)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${base}" NORMALIZE OUTPUT_VARIABLE path)
    # Generated sources (under the build folder) compile on their own.
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE generated)
    if(generated)
      continue()
    endif()
    cmake_path(GET path PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER "${folder}" id)
    if(NOT DEFINED files_${id})
      list(APPEND folders ${id})
      set(folder_${id} "${folder}")
    endif()
    list(APPEND files_${id} "${path}")
  endforeach()
  foreach(id IN LISTS folders)
    file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}" "${folder_${id}}")
    string(MAKE_C_IDENTIFIER "${name}" name)
    set(index 0)
    foreach(path IN LISTS files_${id})
      math(EXPR batch "${index} / ${batch_size}")
      math(EXPR index "${index} + 1")
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP "${name}_${batch}")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# Registers a test program a second way: beside each of its cases alone in a process of its own
# (gtest_discover_tests, with the program's label), the whole program once as one process, its
# cases in a shuffled order, as the test whole.<target> with the label whole. The discovered cases
# get the label case beside their own, so that a run takes one way or the other: -LE whole runs
# every case alone, -LE case every program whole (with the tests that are no program's cases). The
# order's seed comes from GTEST_RANDOM_SEED (scripts/test.sh --whole draws one a run), else from the
# clock; either way the program prints it. The properties after PROPERTIES are the cases' own (the
# environment, fixtures and processors), given as name-value pairs.
#   zorel_whole_program(target label [LIMIT seconds] [PROPERTIES name value ...])
function(zorel_whole_program target label)
  cmake_parse_arguments(W "" "LIMIT" "PROPERTIES" ${ARGN})
  if(NOT W_LIMIT)
    set(W_LIMIT 1800)
  endif()
  add_test(NAME whole.${target} COMMAND ${target} --gtest_shuffle)
  # The label, the time limit and the cost (the longest start first) come last: the cases' own give
  # way to them.
  # Besides whole, the program's label as whole-<label> picks a folder's whole programs.
  set_tests_properties(whole.${target} PROPERTIES ${W_PROPERTIES} LABELS "whole;whole-${label}" TIMEOUT ${W_LIMIT}
                       COST ${W_LIMIT})
  # Read by ctest after the discovered cases' own file, which lists their names in <target>_TESTS.
  set(labels ${CMAKE_CURRENT_BINARY_DIR}/${target}_case_labels.cmake)
  file(WRITE ${labels}
       "foreach(name IN LISTS ${target}_TESTS)\n"
       "  set_tests_properties(\"\${name}\" PROPERTIES LABELS \"${label};case\")\n"
       "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels})
endfunction()

# Adds a GoogleTest executable whose cases are registered with CTest under a label.
#   zorel_add_test(NAME name LABEL folder SOURCES a.cpp ... LIBS lib ...)
function(zorel_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  # The back end comes last: the libraries above it call into whichever one is linked.
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} test_support)
  # Tests copy the demo archive that the build wrote once (tests/support/demo_archive.h).
  if(TARGET test_demo_archive)
    add_dependencies(${T_NAME} test_demo_archive)
  endif()
  # Tests of the game answer its boxes through the doubles instead of waiting for a player: the
  # doubles' object, compiled once (tests/CMakeLists.txt), is linked into each program as one of
  # its own objects.
  if("game" IN_LIST T_LIBS)
    target_link_libraries(${T_NAME} PRIVATE test_game_doubles)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${T_LABEL}
    TEST_PREFIX "${T_LABEL}.")
  zorel_whole_program(${T_NAME} ${T_LABEL})
  zorel_unity(${T_NAME})
  zorel_threaded_program(${T_NAME} ${T_LABEL})
endfunction()

# The processors ctest gives each discovered case of a program drawing on the software OpenGL
# driver, with the cases' environment (the driver's rasteriser draws on the drawing thread by the
# platform's own start-up). Called after gtest_discover_tests: a discovered case takes each
# property as a single value, so the environment's list is set once the cases are known.
#   zorel_gl_case_processors(target processors [NAME=value ...])
function(zorel_gl_case_processors target processors)
  set(environment ${ARGN})
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_processors.cmake")
  file(WRITE "${file}" "if(${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES PROCESSORS ${processors} ENVIRONMENT \"${environment}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
  # The program run whole (zorel_whole_program, called before this) takes the same.
  if(TEST whole.${target})
    set_tests_properties(whole.${target} PROPERTIES PROCESSORS ${processors} ENVIRONMENT "${environment}")
  endif()
endfunction()

# Adds the sources of the calling folder (every .cpp but the named ones) to the game library.
#   zorel_game_folder([EXCLUDE file.cpp ...])
function(zorel_game_folder)
  cmake_parse_arguments(F "" "" "EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(name IN LISTS F_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  endforeach()
  target_sources(game PRIVATE ${sources})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/ZorelLinker.cmake)
