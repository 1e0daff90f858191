#include "engine/core/JsonText.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/Errors.h"

namespace tb {

using nlohmann::json;

namespace {

std::string lineAndColumn(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
std::string cutUtf8(const std::string& s, size_t limit) {
    if (s.size() <= limit) return s;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}

std::string dumpString(const std::string& s, size_t limit) {
    // Replacing bad UTF-8 instead of throwing: a message must not fail on what it quotes.
    return json(cutUtf8(s, limit)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Appends v as JSON until `out` is longer than `limit`; only as deep as the parser let values be.
void quoteInto(const json& v, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    if (v.is_array() || v.is_object()) {
        const bool array = v.is_array();
        out += array ? '[' : '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() <= limit; ++it) {
            if (!first) out += ", ";
            first = false;
            if (!array) out += dumpString(it.key(), limit) + ": ";
            quoteInto(*it, out, limit);
        }
        out += array ? ']' : '}';
    } else if (v.is_string()) {
        out += dumpString(v.get_ref<const std::string&>(), limit + 1);
    } else {
        out += v.dump();
    }
}

// Where the parser is inside the value: one frame per open array or object.
struct Frame {
    bool array = false;
    std::string key;   // the object's current key
    size_t count = 0;  // the array's elements so far
};

std::string pathOf(const std::vector<Frame>& frames) {
    std::vector<std::string> parts;
    for (const Frame& f : frames) {
        if (f.array && f.count > 0)
            parts.push_back(std::to_string(f.count - 1));
        else if (!f.array)
            parts.push_back(cutUtf8(f.key, 40));
    }
    // The top and the bottom of the path tell where it is; the thousand levels between do not.
    constexpr size_t kHead = 6, kTail = 3;
    std::string path;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts.size() > kHead + kTail + 1 && i == kHead) {
            path += "/...";
            i = parts.size() - kTail - 1;
            continue;
        }
        path += "/" + parts[i];
    }
    return path.empty() ? "/" : path;
}

}  // namespace

json parseJsonText(const std::string& name, const std::string& text) {
    std::vector<Frame> frames;
    auto element = [&] {
        if (!frames.empty() && frames.back().array) ++frames.back().count;
    };
    const json::parser_callback_t watch = [&](int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                element();
                if (depth >= kDeepestJson)
                    throw LoadError(name + ": nested more than " + std::to_string(kDeepestJson) +
                                    " levels deep, at " + pathOf(frames));
                frames.push_back({event == json::parse_event_t::array_start, {}, 0});
                break;
            case json::parse_event_t::key:
                if (!frames.empty()) frames.back().key = parsed.get<std::string>();
                break;
            case json::parse_event_t::value:
                element();
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!frames.empty()) frames.pop_back();
                break;
        }
        return true;
    };
    try {
        return json::parse(text, watch, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        throw LoadError(name + ":" + lineAndColumn(text, e.byte) + ": " + what);
    } catch (const json::exception& e) {
        // The parser throws other errors too: a number too large for a double (1e999).
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw LoadError(name + ": " + what);
    }
}

std::string quoteJson(const json& v, size_t limit) {
    std::string out;
    quoteInto(v, out, limit);
    if (out.size() <= limit) return out;
    return cutUtf8(out, limit > 3 ? limit - 3 : 0) + "...";
}

bool fitsFloat(const json& v) {
    if (v.is_number_integer()) return true;  // 64 bits are far inside a float's range
    return v.is_number_float() && std::abs(v.get<double>()) <= FLT_MAX;
}

bool fitsInt(const json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
    if (!v.is_number_integer()) return false;
    const int64_t i = v.get<int64_t>();
    return i >= INT_MIN && i <= INT_MAX;
}

std::string floatProblem(const json& v) {
    if (!v.is_number() || fitsFloat(v)) return "";
    return quoteJson(v) + " is too large a number (at most 3.4e+38 either way)";
}

}  // namespace tb
