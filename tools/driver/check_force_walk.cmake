# Ninety days of scenario 0: every three-day cycle of the computer forces' walk steps each walked
# force through its 28 decision handlers once, and a game saved on day 45 and resumed ends as the
# unbroken run does.
file(REMOVE_RECURSE ${HOME_DIR})
execute_process(COMMAND ${DRIVER} --days 90 --slot 4 --home ${HOME_DIR}/whole
  RESULT_VARIABLE result OUTPUT_VARIABLE whole ERROR_VARIABLE err)
message("${whole}${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the driver ended with ${result}")
endif()
if(NOT whole MATCHES "computer forces: 30 whole cycles of 30 ")
  message(FATAL_ERROR "a cycle of the walk did not step every force through its 28 handlers once")
endif()
if(NOT whole MATCHES "digest of the final game state: ([0-9a-f]+)")
  message(FATAL_ERROR "no final digest")
endif()
set(whole_digest ${CMAKE_MATCH_1})
execute_process(COMMAND ${DRIVER} --days 90 --save-at 45 --slot 4 --home ${HOME_DIR}/resumed
  RESULT_VARIABLE result OUTPUT_VARIABLE resumed ERROR_VARIABLE err)
message("${resumed}${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the resumed run ended with ${result}")
endif()
if(NOT resumed MATCHES "computer forces: 30 whole cycles of 30 ")
  message(FATAL_ERROR "the walk lost its place over the save on day 45")
endif()
if(NOT resumed MATCHES "digest of the final game state: ${whole_digest}")
  message(FATAL_ERROR "the resumed run does not end as the unbroken one")
endif()
