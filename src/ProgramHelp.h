#pragma once
// What the program tells the person starting it beyond its options: where it keeps its files,
// and how to run it when there is no display to show it on.
#include <string>

#include "engine/core/Paths.h"
#include "engine/save/Prefs.h"

// The files named by --help, where the XDG rules put them for this user right now.
inline std::string filesHelp() {
    const auto cache = tb::cacheDir();
    return "files:\n"
           "  progress and settings  " +
           tb::PrefStore::defaultFile().string() +
           "\n"
           "                         (the chosen character, the finished levels and\n"
           "                         the grown-ups' sound switches;\n"
           "                         under $XDG_DATA_HOME, else ~/.local/share)\n"
           "  caches                 " +
           (cache.empty() ? std::string("none (neither XDG_CACHE_HOME nor HOME is set)")
                          : cache.string()) +
           "\n"
           "                         (safe to delete, rebuilt when needed;\n"
           "                         under $XDG_CACHE_HOME, else ~/.cache)\n";
}

// What the exit status says, for whoever starts the game from a script or a service manager.
inline std::string exitStatusHelp() {
    return "exit status:\n"
           "  0        the game was closed, or every script line passed\n"
           "  1        a script line failed, no window could be opened (another window\n"
           "           already plays the same save, say), or the display went away\n"
           "  2        bad arguments, scene data or an asset that cannot be used, or progress\n"
           "           that could not be saved (the save path is not a file, its folder is\n"
           "           read-only or full, another copy kept it locked); the line before says why\n"
           "  129, 130, 143\n"
           "           stopped by SIGHUP, SIGINT or SIGTERM, with the save intact\n";
}

// The one line for a start with nothing to show a window on (an ssh session, a server).
inline std::string noDisplayLine(const std::string& reason) {
    return "tumblebrook: " + reason +
           "; start it from a desktop session, or play a script without a window: "
           "tumblebrook --headless --script FILE\n";
}
