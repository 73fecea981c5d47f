# Picks the linker. Every test and tool program links most of the game's libraries, so linking
# is a large share of each rebuild, most of all in the sanitizer build with its debug info.
#   -DZOREL_LINKER=mold|lld|bfd|...  links with -fuse-ld=<that one> and stops if it cannot;
#   -DZOREL_LINKER=default           leaves the choice to the compiler;
#   left empty, the fastest of these that links a program here is used, else the default.
include(CheckLinkerFlag)

set(ZOREL_LINKER "" CACHE STRING "Linker for -fuse-ld= (empty: the fastest found; default: the compiler's own)")

if(ZOREL_LINKER STREQUAL "")
  set(zorel_linker_candidates mold lld)
elseif(ZOREL_LINKER STREQUAL "default")
  set(zorel_linker_candidates "")
else()
  set(zorel_linker_candidates "${ZOREL_LINKER}")
endif()

set(zorel_linker "")
foreach(candidate IN LISTS zorel_linker_candidates)
  string(MAKE_C_IDENTIFIER "${candidate}" id)
  check_linker_flag(CXX "-fuse-ld=${candidate}" ZOREL_LINKS_WITH_${id})
  if(ZOREL_LINKS_WITH_${id})
    set(zorel_linker "${candidate}")
    break()
  endif()
endforeach()

if(zorel_linker)
  add_link_options("-fuse-ld=${zorel_linker}")
  message(STATUS "Linking with ${zorel_linker}")
elseif(ZOREL_LINKER STREQUAL "" OR ZOREL_LINKER STREQUAL "default")
  message(STATUS "Linking with the compiler's default linker")
else()
  message(FATAL_ERROR "ZOREL_LINKER is ${ZOREL_LINKER}, but -fuse-ld=${ZOREL_LINKER} does not link here")
endif()
