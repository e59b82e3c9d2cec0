# Runs the program with worker wake-ups from 0 to 20 ms after the window is gone; every run must
# end with status 0 (no crash, no hang).
foreach(delay RANGE 0 20000 1000)
    execute_process(COMMAND ${PROGRAM} ${delay} RESULT_VARIABLE status TIMEOUT 20)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "ended with ${status} when the worker woke after ${delay} us")
    endif()
endforeach()
