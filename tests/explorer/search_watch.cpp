/*
 * Judges one search by the calls that the host sees. expect wipes the last search and says what
 * was sent; startedAt, answered and openedUrl then follow in that order as the plug-in asks for
 * the position, gets its title and hands over a URL; afterStep looks for a URL that never came.
 * Counts rise before the checks, so a refused call counts too.
 */
#include "search_watch.h"

void SearchWatch::expect(bool mayStart, int w, unsigned short id) {
    *this = SearchWatch();
    asked = mayStart;
    window = w;
    command = id;
}

// A search starts with the position request, which the host may quit in:
// whether the plug-in may ask at all is told as the request arrives.
std::string SearchWatch::startedAt(int w, const PluginModel &model) {
    ++started;
    if (!asked || window != w) {
        return "the plug-in asked for the title when no press or command of its own came";
    }
    if (!model.acts(w)) {
        return std::string("the plug-in asked for the title though it ") +
               (!model.running     ? "is not running"
                : model.nested > 0 ? "is handling another event"
                                   : "does not serve this window");
    }
    return "";
}

void SearchWatch::answered(const PluginModel &model, const std::string &expectedUrl) {
    titleAnswered = true;
    // Fixed at this moment: a quit after the answer changes the model, not what this search owes.
    mayOpen = model.running && model.enabled != 0;
    url = expectedUrl;
}

std::string SearchWatch::openedUrl(const std::string &what) {
    ++opened;
    if (!titleAnswered || !mayOpen) {
        return "a URL opened that no running, enabled search asked for: " + what;
    }
    if (what != url) {
        return "opened " + what + " instead of " + url;
    }
    return opened > 1 ? "one search opened two URLs" : "";
}

std::string SearchWatch::afterStep() const {
    return titleAnswered && mayOpen && opened == 0 && !url.empty()
               ? "a running, enabled search opened nothing"
               : "";
}
