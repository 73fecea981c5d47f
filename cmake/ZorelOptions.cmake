# Compiler flags shared by every target of the project.

add_compile_options(-Wall -Wextra -Werror -Wno-unused-parameter)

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

option(ZOREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ZOREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(ZOREL_SANITIZE=1)
  # A test run starts the test programs thousands of times, and an instrumented program's start is
  # slow: without position independence it applies next to no relocations at start, and with
  # --as-needed it loads only the shared libraries it calls.
  add_compile_options(-fno-pie)
  add_link_options(-no-pie -Wl,--as-needed)
endif()

# The thread-checking build (ThreadSanitizer), for the worker channels' stress runs. It cannot be
# combined with ZOREL_SANITIZE.
option(ZOREL_TSAN "Build with ThreadSanitizer" OFF)
if(ZOREL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=thread)
endif()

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
  # Tests of the game answer its boxes through the doubles instead of waiting for a player.
  if("game" IN_LIST T_LIBS)
    target_sources(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/game_doubles.cpp)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${T_LABEL}
    TEST_PREFIX "${T_LABEL}.")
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
