# zorel_fxsim on a demo effect: two runs from the same generator state print the same CSV, and it
# is the golden file's. FXSIM the tool, SOURCE the effect source, GOLDEN the expected CSV.
foreach(run 1 2)
  execute_process(COMMAND ${FXSIM} ${SOURCE} --frames 120 --dt 0.033333333 --seed 1
                  RESULT_VARIABLE result OUTPUT_VARIABLE out${run} ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "zorel_fxsim ${SOURCE}: status ${result}: ${err}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "zorel_fxsim ${SOURCE}: two runs from one state differ")
endif()
file(READ ${GOLDEN} golden)
if(NOT out1 STREQUAL golden)
  message(FATAL_ERROR "zorel_fxsim ${SOURCE}: the CSV is not ${GOLDEN}:\n${out1}")
endif()
