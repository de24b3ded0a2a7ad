# The plug-in's frames never reach the 4 KiB guard page, since the stack
# probes are off: a frame over 3 KiB must stop the build, not warn, and so
# must a frame that grows at run time (alloca, a variable-length array),
# which no limit on a frame's fixed size sees.
#   cmake -DCXX=... -DOPTIONS=... -DSOURCE=... -DOUT=... -P check_frame_limit.cmake
separate_arguments(options UNIX_COMMAND "${OPTIONS}")

# kind: 0 a fixed array, 1 alloca, 2 a variable-length array of up to bytes.
# An empty refusal means the frame must build; otherwise the build must stop
# with an error that matches it.
function(check_frame kind bytes what refusal)
    execute_process(COMMAND ${CXX} ${options} -DFRAME_KIND=${kind} -DFRAME_BYTES=${bytes}
                            -c ${SOURCE} -o ${OUT}
                    RESULT_VARIABLE failed ERROR_VARIABLE errors)
    if(refusal STREQUAL "")
        if(failed)
            message(FATAL_ERROR "${what} does not build:\n${errors}")
        endif()
    elseif(NOT failed)
        message(FATAL_ERROR "${what} builds with the plug-in's options")
    elseif(NOT errors MATCHES "${refusal}")
        message(FATAL_ERROR "${what} fails for another reason:\n${errors}")
    endif()
endfunction()

check_frame(0 1024 "a frame of 1 KiB" "")
check_frame(0 4096 "a frame of 4 KiB" "frame size of [0-9]+ bytes is larger than 3072")
check_frame(1 8192 "an alloca of 8 KiB" "\\[-Werror=alloca\\]")
check_frame(2 8192 "a variable-length array" "\\[-Werror=vla\\]")
