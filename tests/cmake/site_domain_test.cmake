# Runs the build's domain rule over good and bad values.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/site_domain.cmake)

string(REPEAT "a" 63 label63)
string(REPEAT "a" 64 label64)
set(good zolmirak.ru lyrics.example.org a.b xn--80ak6aa92e.com my-site.co.uk 1.example
    "${label63}.com" "a.${label63}" 123.a1 a--b.com)
set(bad "" zolmirak ".zolmirak.ru" "zolmirak.ru." "-zolmirak.ru" "zolmirak.ru-"
    "zol mirak.ru" "zolmirak.ru/x" "zolmirak.ru&q=x" "zolmirak.ru+" "zolmirak_ru.com" "зольмирак.рф"
    "bad..domain" "a.-b.com" "a-.b" "1.2" "example.123" "${label64}.com" "a.${label64}")

foreach(domain IN LISTS good)
    check_site_domain("${domain}" problem)
    if(problem)
        message(SEND_ERROR "rejected good domain \"${domain}\": ${problem}")
    endif()
endforeach()
foreach(domain IN LISTS bad)
    check_site_domain("${domain}" problem)
    if(NOT problem)
        message(SEND_ERROR "accepted bad domain \"${domain}\"")
    else()
        string(FIND "${problem}" "\"${domain}\"" names_value)
        string(FIND "${problem}" "${SITE_DOMAIN_RULE}" names_rule)
        if(names_value EQUAL -1 OR names_rule EQUAL -1)
            message(SEND_ERROR "message for \"${domain}\" lacks the value or the rule: ${problem}")
        endif()
    endif()
endforeach()

# A name that is not ASCII is shown its xn-- form; every refusal says the
# value stays in the cache.
check_site_domain("зольмирак.рф" problem)
if(NOT problem MATCHES "xn--")
    message(SEND_ERROR "no xn-- form suggested: ${problem}")
endif()
check_site_domain("bad..domain" problem)
if(NOT problem MATCHES "stays in the CMake cache")
    message(SEND_ERROR "no word of the cache: ${problem}")
endif()
