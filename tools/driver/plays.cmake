# The driver's plays for the check scripts: play_driver(arg...) runs the driver with the arguments
# and leaves result, out and err in the caller's scope, as
#   execute_process(COMMAND ${DRIVER} arg... RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
# does.
#
# The sanitizer build's checks (ZOREL_PLAY_ONCE in the environment) play a game once. A play whose
# arguments, the home folder aside, are those of a play this check made before, into a home folder
# that does not exist yet (as the earlier one did not), follows that play's path through the code
# step by step, which the sanitizers have watched already: it is not played again, and the earlier
# play's status, output and home folder stand for it. That two such plays end in one game is the
# optimised build's check, which plays both. A play into a home folder made ready beforehand (its
# settings written) is always played.
include_guard(GLOBAL)

function(play_driver)
  set(_play_args ${ARGN})
  set(_play_home "")
  set(_play_key "")
  set(_play_home_next FALSE)
  foreach(_play_arg IN LISTS _play_args)
    if(_play_home_next)
      set(_play_home "${_play_arg}")
      set(_play_home_next FALSE)
    elseif(_play_arg STREQUAL "--home")
      set(_play_home_next TRUE)
    else()
      list(APPEND _play_key "${_play_arg}")
    endif()
  endforeach()
  string(SHA1 _play_hash "${_play_key}")
  set(_play_once FALSE)
  if(DEFINED ENV{ZOREL_PLAY_ONCE} AND NOT _play_home STREQUAL "" AND NOT EXISTS "${_play_home}")
    set(_play_once TRUE)
  endif()
  get_property(_play_seen GLOBAL PROPERTY zorel_play_${_play_hash}_home SET)
  if(_play_once AND _play_seen)
    get_property(_play_first GLOBAL PROPERTY zorel_play_${_play_hash}_home)
    get_property(result GLOBAL PROPERTY zorel_play_${_play_hash}_result)
    get_property(out GLOBAL PROPERTY zorel_play_${_play_hash}_out)
    get_property(err GLOBAL PROPERTY zorel_play_${_play_hash}_err)
    file(MAKE_DIRECTORY "${_play_home}")
    if(EXISTS "${_play_first}")
      file(COPY "${_play_first}/" DESTINATION "${_play_home}")
    endif()
    message("(played once under the sanitizers: the play into ${_play_first} stands for the play into ${_play_home})")
    set(result "${result}" PARENT_SCOPE)
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${DRIVER} ${_play_args} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(_play_once AND NOT _play_seen)
    set_property(GLOBAL PROPERTY zorel_play_${_play_hash}_home "${_play_home}")
    set_property(GLOBAL PROPERTY zorel_play_${_play_hash}_result "${result}")
    set_property(GLOBAL PROPERTY zorel_play_${_play_hash}_out "${out}")
    set_property(GLOBAL PROPERTY zorel_play_${_play_hash}_err "${err}")
  endif()
  set(result "${result}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()
