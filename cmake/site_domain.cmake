# The lyrics site's domain goes into the search URL as it is, with no
# escaping, so only a plain host name is accepted.
set(SITE_DOMAIN_RULE
    "only letters, digits, hyphens and dots, at least one dot, and no dot or hyphen at either end")

# Sets result_var to an error message for a bad domain, or to "" for a good one.
function(check_site_domain domain result_var)
    if(domain MATCHES "^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$" AND domain MATCHES "\\.")
        set(${result_var} "" PARENT_SCOPE)
    else()
        set(${result_var}
            "LYRICS_SITE_DOMAIN is \"${domain}\", which is not a plain domain: it must have ${SITE_DOMAIN_RULE}."
            PARENT_SCOPE)
    endif()
endfunction()
