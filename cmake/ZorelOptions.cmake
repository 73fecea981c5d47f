# Compiler flags shared by every target of the project.

add_compile_options(-Wall -Wextra -Werror -Wno-unused-parameter)

# The optimised build keeps its assertions.
set(CMAKE_C_FLAGS_RELEASE "-O2" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-O2" CACHE STRING "" FORCE)

option(ZOREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ZOREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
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
