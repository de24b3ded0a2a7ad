# The plug-in's frames never reach the 4 KiB guard page, since the stack
# probes are off: a frame over 3 KiB must stop the build, not warn.
#   cmake -DCXX=... -DOPTIONS=... -DSOURCE=... -DOUT=... -P check_frame_limit.cmake
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
foreach(bytes 1024 4096)
    execute_process(COMMAND ${CXX} ${options} -DFRAME_BYTES=${bytes} -c ${SOURCE} -o ${OUT}
                    RESULT_VARIABLE failed ERROR_VARIABLE errors)
    if(bytes EQUAL 1024 AND failed)
        message(FATAL_ERROR "a frame of 1 KiB does not build:\n${errors}")
    endif()
    if(bytes EQUAL 4096)
        if(NOT failed)
            message(FATAL_ERROR "a frame of 4 KiB builds with the plug-in's options")
        endif()
        if(NOT errors MATCHES "frame size of [0-9]+ bytes is larger than 3072")
            message(FATAL_ERROR "a frame of 4 KiB fails for another reason:\n${errors}")
        endif()
    endif()
endforeach()
