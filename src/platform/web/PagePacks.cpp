#include "platform/web/PagePacks.h"

#include <emscripten.h>

// Module.assetPacks is the page's; a page without it (a bare test page that preloads every
// file) has nothing on its way.
EM_JS(int, tb_js_pack_file_coming, (const char* path),
      { return Module.assetPacks ? (Module.assetPacks.coming(UTF8ToString(path)) ? 1 : 0) : 0; });

EM_JS(int, tb_js_pack_template_arrived, (const char* file),
      { return Module.assetPacks ? (Module.assetPacks.arrived(UTF8ToString(file)) ? 1 : 0) : 1; });

EM_JS(void, tb_js_pack_ask_first, (const char* file), {
    if (Module.assetPacks) Module.assetPacks.askFirst(UTF8ToString(file));
});

namespace tb::web {
namespace {
bool gArrivals = false;
}

bool PagePacks::coming(const std::string& relativePath) const {
    return tb_js_pack_file_coming(relativePath.c_str()) != 0;
}

bool PagePacks::arrived(const std::string& templateFile) const {
    return tb_js_pack_template_arrived(templateFile.c_str()) != 0;
}

void PagePacks::askFirst(const std::string& templateFile) {
    tb_js_pack_ask_first(templateFile.c_str());
}

bool PagePacks::takeArrivals() {
    const bool any = gArrivals;
    gArrivals = false;
    return any;
}

}  // namespace tb::web

extern "C" {
// The page wrote another pack's files into the assets folder.
EMSCRIPTEN_KEEPALIVE void tb_pack_arrived() {
    tb::web::gArrivals = true;
}
}
