// Fuzzes the scene loader: any text as a scene file, loaded and checked against the real
// registry and assets, then copied (without waking) and held to every screen contract, as
// `--check` does. A broken file must end in a LoadError naming it, never a crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Game.h"
#include "engine/scene/Check.h"
#include "engine/scene/Template.h"
#include "platform/session/Session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        registerGameComponents();
        return true;
    }();
    (void)ready;
    tb::TemplateLibrary library(TB_FUZZ_ASSETS_DIR);
    library.setAssetCheck(tb::assetDecodingCheck(TB_FUZZ_ASSETS_DIR));
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const tb::Template& t = library.loadText("scenes/fuzzed.json", text);
        std::ostringstream report;
        tb::checkTemplate(library, t, report);
    } catch (const tb::LoadError&) {
        // The expected end of a broken file.
    }
    return 0;
}
