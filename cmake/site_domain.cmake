# The lyrics site's domain goes into the search URL as it is, with no
# escaping, so only a plain host name is accepted.
set(SITE_DOMAIN_RULE
    "two or more labels joined by dots, each of 1 to 63 letters, digits and hyphens, none beginning or ending with a hyphen, and a last label that is not all digits")

# The xn-- form of a name that is not ASCII, from Python's IDNA codec, or ""
# when there is no Python to ask.
function(site_domain_ascii_form domain result_var)
    set(${result_var} "" PARENT_SCOPE)
    find_program(SITE_DOMAIN_PYTHON python3)
    if(SITE_DOMAIN_PYTHON)
        execute_process(
            COMMAND ${SITE_DOMAIN_PYTHON} -c
                    "import sys; print(sys.argv[1].encode('idna').decode('ascii'))" "${domain}"
            OUTPUT_VARIABLE ascii OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed
            ERROR_QUIET)
        if(NOT failed)
            set(${result_var} "${ascii}" PARENT_SCOPE)
        endif()
    endif()
endfunction()

# Whether domain follows SITE_DOMAIN_RULE. Plain patterns over the whole
# name, so it runs the same in a script (cmake -P) as in a configure.
function(site_domain_is_host_name domain result_var)
    string(REPEAT "[^.]" 64 long_label)
    if(domain MATCHES "^[A-Za-z0-9.-]+$"
       AND domain MATCHES "[.]"
       AND NOT domain MATCHES "^[.]|[.][.]|[.]$"
       AND NOT domain MATCHES "(^|[.])-|-([.]|$)"
       AND NOT domain MATCHES "${long_label}"
       AND NOT domain MATCHES "(^|[.])[0-9]+$")
        set(${result_var} TRUE PARENT_SCOPE)
    else()
        set(${result_var} FALSE PARENT_SCOPE)
    endif()
endfunction()

# Sets result_var to an error message for a bad domain, or to "" for a good one.
function(check_site_domain domain result_var)
    site_domain_is_host_name("${domain}" good)
    if(good)
        set(${result_var} "" PARENT_SCOPE)
        return()
    endif()
    set(message "LYRICS_SITE_DOMAIN is \"${domain}\", which is not a host name: it must have ${SITE_DOMAIN_RULE}.")
    if(NOT domain MATCHES "^[ -~]*$") # beyond printable ASCII
        site_domain_ascii_form("${domain}" ascii)
        if(ascii)
            string(APPEND message " A name that is not ASCII is written in its xn-- form: here \"${ascii}\".")
        else()
            string(APPEND message " A name that is not ASCII is written in its xn-- (IDNA) form.")
        endif()
    endif()
    string(APPEND message
           " The refused value stays in the CMake cache until a good one is given with -DLYRICS_SITE_DOMAIN=...")
    set(${result_var} "${message}" PARENT_SCOPE)
endfunction()
