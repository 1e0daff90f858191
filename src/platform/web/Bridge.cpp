#include "platform/web/Bridge.h"

#include <emscripten.h>

#include <cstdlib>

// The page's script sets Module.onScreen, Module.onFirstFrame and Module.keepAwake; a page
// without them (a bare test page) still runs the game.
EM_JS(void, tb_js_screen_shown, (const char* name), {
    if (Module.onScreen) Module.onScreen(UTF8ToString(name));
});

EM_JS(void, tb_js_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_JS(void, tb_js_game_stopped, (const char* message), {
    if (Module.onStopped) Module.onStopped(UTF8ToString(message));
});

EM_JS(void, tb_js_keep_awake, (int on), {
    if (Module.keepAwake) Module.keepAwake(!!on);
});

EM_JS(void, tb_js_open_tab, (const char* address), {
    const tab = window.open(UTF8ToString(address), "_blank");
    if (tab) {
        tab.opener = null;
    } else {
        console.warn("the browser did not open a new tab for " + UTF8ToString(address));
    }
});

EM_JS(void, tb_js_progress_kept, (int kept), {
    if (Module.onProgressKept) Module.onProgressKept(!!kept);
});

// The page orders the writes of progress between its tabs and calls back (tb_progress_turn) when
// it is this tab's turn; never from within this call.
EM_JS(int, tb_js_ask_progress_turn, (), {
    if (!Module.progressTurn) return 0;
    Module.progressTurn();
    return 1;
});

// Storage access itself throws where the browser forbids it (cookies blocked, some private
// modes), so every use is guarded.
EM_JS(char*, tb_js_storage_read, (const char* key), {
    let value = null;
    try {
        value = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        console.warn("browser storage cannot be read: " + e);
        if (Module.onProgressKept) Module.onProgressKept(false);
    }
    if (value == null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});

EM_JS(char*, tb_js_storage_write, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        const message = String(e && e.name ? e.name + ": " + e.message : e);
        const size = lengthBytesUTF8(message) + 1;
        const text = _malloc(size);
        stringToUTF8(message, text, size);
        return text;
    }
});

namespace tb::web::bridge {
namespace {

std::optional<std::string> taken(char* text) {
    if (!text) return std::nullopt;
    std::string s = text;
    std::free(text);
    return s;
}

}  // namespace

void screenShown(const std::string& name) {
    tb_js_screen_shown(name.c_str());
}
void firstFrameDrawn() {
    tb_js_first_frame();
}
void gameStopped(const std::string& message) {
    tb_js_game_stopped(message.c_str());
}
void keepAwake(bool on) {
    tb_js_keep_awake(on ? 1 : 0);
}
void progressKept(bool kept) {
    tb_js_progress_kept(kept ? 1 : 0);
}
void openInNewTab(const std::string& address) {
    tb_js_open_tab(address.c_str());
}

bool askProgressTurn() {
    return tb_js_ask_progress_turn() != 0;
}

std::optional<std::string> storageRead(const std::string& key) {
    return taken(tb_js_storage_read(key.c_str()));
}

std::optional<std::string> storageWrite(const std::string& key, const std::string& value) {
    return taken(tb_js_storage_write(key.c_str(), value.c_str()));
}

}  // namespace tb::web::bridge
