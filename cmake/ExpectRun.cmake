# Runs a command and passes only when it ends with the exit code EXIT_CODE and
# its output (standard output and error together) matches OUTPUT_REGEX: a
# refusal must be the right one, and a success must say what it did.
#   cmake -DEXIT_CODE=1 "-DOUTPUT_REGEX=cannot read" [-DEMULATOR=wine] -P ExpectRun.cmake PROGRAM ARGS...
# A program built for another system runs under EMULATOR.
set(command "")
set(after_script FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_script)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "-P")
    math(EXPR script_index "${i} + 1")
    set(skip_to ${script_index})
  endif()
  if(DEFINED skip_to AND i EQUAL skip_to)
    set(after_script TRUE)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "ExpectRun: no command given")
endif()

execute_process(COMMAND ${EMULATOR} ${command} RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT code STREQUAL "${EXIT_CODE}")
  message(FATAL_ERROR "exit code ${code}, expected ${EXIT_CODE}")
endif()
if(NOT output MATCHES "${OUTPUT_REGEX}")
  message(FATAL_ERROR "the output does not match \"${OUTPUT_REGEX}\"")
endif()
