// What one search of the plug-in's may do, kept from what the host saw: the
// press or command that may start it, the title's answer, the URL it must
// open then. Each check returns what broke, or an empty text. Nothing of
// Windows.
#ifndef ZOLMIRAK_TESTS_EXPLORER_SEARCH_WATCH_H
#define ZOLMIRAK_TESTS_EXPLORER_SEARCH_WATCH_H

#include "plugin_model.h"

#include <string>

struct SearchWatch {
    bool asked = false; // a press or command was sent that may start one
    int window = -1;
    unsigned short command = 0;
    int started = 0; // position requests seen
    bool titleAnswered = false;
    bool mayOpen = false; // running and enabled when the title's answer went back
    std::string url;      // what it must open then
    int opened = 0;

    // A new search: what was sent to window w, which may start one if asked.
    void expect(bool mayStart, int w, unsigned short id);
    // The plug-in asked window w for the list's position, which starts one.
    std::string startedAt(int w, const PluginModel &model);
    // The host answered the title; the search must open expectedUrl then.
    void answered(const PluginModel &model, const std::string &expectedUrl);
    // The plug-in handed the shell this URL.
    std::string openedUrl(const std::string &what);
    // What holds once the step is over.
    std::string afterStep() const;
};

#endif
