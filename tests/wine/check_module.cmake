# Reads the built DLL's headers: one undecorated export, the three system
# DLLs as its only imports, 32-bit, and small.
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot read ${DLL}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
list(TRANSFORM imports REPLACE "DLL Name: " "")
list(TRANSFORM imports TOUPPER)
list(SORT imports)
if(NOT imports STREQUAL "KERNEL32.DLL;SHELL32.DLL;USER32.DLL")
    message(SEND_ERROR "imports ${imports}; only KERNEL32, SHELL32 and USER32 may be imported")
endif()

string(FIND "${headers}" "[Ordinal/Name Pointer] Table" start)
string(SUBSTRING "${headers}" ${start} -1 table)
string(FIND "${table}" "\n\n" end)
string(SUBSTRING "${table}" 0 ${end} table)
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" exports "${table}")
list(TRANSFORM exports REPLACE "\\[ *[0-9]+\\] " "")
if(NOT exports STREQUAL "winampGetGeneralPurposePlugin")
    message(SEND_ERROR "exports '${exports}'; only winampGetGeneralPurposePlugin may be exported")
endif()

if(NOT headers MATCHES "file format pei-i386")
    message(SEND_ERROR "${DLL} is not a 32-bit Windows module")
endif()
file(SIZE ${DLL} size)
message(STATUS "${DLL}: ${size} bytes")
# 12 KiB of code, data and the dialog and icon, and one more 512-byte
# sector for the version resource that Windows shows in the file's
# Properties.
if(size GREATER 12800)
    message(SEND_ERROR "${DLL} is ${size} bytes, over the 12,800 it should stay within")
endif()
