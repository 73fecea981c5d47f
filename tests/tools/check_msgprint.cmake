# zorel_msgprint on the demo data: what it refuses, with its exit status and one line on standard
# error, and what it still prints. Each case: arguments (space-separated), status, a pattern of its
# standard error ("" for none) and of its standard output.
# An id inside a page's range that the source does not name holds an empty program (the set has it),
# so the unknown ids here lie past the end of their page or past the last page.
set(cases
  "19999|1|has no message 19999\n$|^$"
  "99999|1|has no message 99999\n$|^$"
  "1478|1|has no message 1478\n$|^$"
  "0 i0=abc|2|i0=abc: \"abc\" is not a number\n$|^$"
  "0 o0=|2|o0=: \"\" is not a number\n$|^$"
  "0 c0=2x|2|c0=2x: \"2x\" is not a number\n$|^$"
  "0 i0=99999999999|2|is not a number\n$|^$"
  "-1|2|message id must be a number|^$"
  "4294967296|2|message id must be a number|^$"
  "0 i0=-5 o0=1|0|^$|^message 0: .*-5"
  "10000|0|^$|^message 10000: ")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 args)
  list(GET fields 1 status)
  list(GET fields 2 err_pattern)
  list(GET fields 3 out_pattern)
  string(REPLACE " " ";" args "${args}")
  execute_process(COMMAND ${MSGPRINT} ${args} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL status)
    message(SEND_ERROR "zorel_msgprint ${args}: status ${result}, not ${status}\n${out}${err}")
  endif()
  if(NOT err MATCHES "${err_pattern}" OR NOT out MATCHES "${out_pattern}")
    message(SEND_ERROR "zorel_msgprint ${args}: standard error \"${err}\", output \"${out}\"")
  endif()
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines count)
  if(count GREATER 1)
    message(SEND_ERROR "zorel_msgprint ${args}: more than one line on standard error")
  endif()
endforeach()
