// Fuzzes the save parser: any bytes as a save file. Whatever it keeps must be written back and
// read again as exactly the same keys and values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/save/PrefFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tb::SavedValues saved = tb::parseSavedValues(text);
    if (saved.broken) return 0;
    const tb::SavedValues again = tb::parseSavedValues(tb::formatSavedValues(saved.values));
    if (again.broken || !again.dropped.empty() || again.values != saved.values) std::abort();
    return 0;
}
