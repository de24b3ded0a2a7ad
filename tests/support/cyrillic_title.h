// The title that the tests search for, "Золмирак - Белый снег" in
// Windows-1251, and the URL of its official-site search on the default
// lyrics site, as the browser gets it.
#ifndef ZOLMIRAK_TESTS_CYRILLIC_TITLE_H
#define ZOLMIRAK_TESTS_CYRILLIC_TITLE_H

constexpr char CYRILLIC_TITLE[] = "\xC7\xEE\xEB\xEC\xE8\xF0\xE0\xEA - \xC1\xE5\xEB\xFB\xE9 "
                                  "\xF1\xED\xE5\xE3";

constexpr char CYRILLIC_TITLE_OFFICIAL_SITE_URL[] =
    "http://www.google.com/search?ie=UTF-8&oe=UTF-8&btnI=I'm+Feeling+Lucky"
    "&q=site:zolmirak.ru++%D0%91%D0%B5%D0%BB%D1%8B%D0%B9+%D1%81%D0%BD%D0%B5%D0%B3";

#endif
