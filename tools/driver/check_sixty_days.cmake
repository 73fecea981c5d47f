# Sixty days of scenario 0 at the top speed: the driver ends with 0, the month driver ran on
# days 30 and 60 only (not on day 0), the event history is printed, and the reloaded game saves
# to the same bytes.
include(${CMAKE_CURRENT_LIST_DIR}/plays.cmake)

file(REMOVE_RECURSE ${HOME_DIR})
play_driver(--days 60 --speed 2 --slot 3 --home ${HOME_DIR})
message("${out}${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the driver ended with ${result}")
endif()
if(NOT out MATCHES "month driver ran on days: 30 60\n")
  message(FATAL_ERROR "the month driver did not run on exactly days 30 and 60")
endif()
if(NOT out MATCHES "saved: history entries [0-9]+\n")
  message(FATAL_ERROR "the driver does not print the event history")
endif()
if(NOT out MATCHES "\\(same\\)")
  message(FATAL_ERROR "the reloaded game does not save to the same bytes")
endif()
if(NOT EXISTS ${HOME_DIR}/home/Documents/VarnHolt/Zorel/TC_SAVEDATA/savedata03.zrl)
  message(FATAL_ERROR "the save is not in the given home folder")
endif()
