// What a developer needs to know of the machine that a kit's results come
// from, as a crash reporter gives it: the kit's and the plug-in's versions
// and SHA-256, Windows' version and build, 32- or 64-bit, the code pages,
// the user interface's language, and Wine's version under Wine.
#ifndef ZOLMIRAK_TESTS_KIT_FACTS_H
#define ZOLMIRAK_TESTS_KIT_FACTS_H

#include <string>
#include <utility>
#include <vector>

// Each fact as a name and its value, in UTF-8.
std::vector<std::pair<std::string, std::string>> kitFacts();

// The text, in UTF-8, with the user's own folders named as %TEMP%,
// %USERPROFILE% and "the kit's folder" instead of their paths.
std::string withoutUserPaths(std::string text);

#endif
