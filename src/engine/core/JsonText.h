#pragma once
// JSON files written by people (scene files, animation clips): parsed with limits that no real
// file comes near, quoted in messages a bounded piece at a time, and numbers taken only where
// they fit the type they are kept in.
//
// Reading, copying and printing a JSON value each walk it one nesting level per call, so a file
// nested a hundred thousand levels deep would run them out of stack; such a file is refused while
// it is parsed, before any value of it exists. The shipped scenes nest about a dozen levels.
#include <nlohmann/json.hpp>
#include <string>

namespace tb {

inline constexpr int kDeepestJson = 100;

// Parses JSON text (comments allowed). Throws LoadError naming `name` when the text is not JSON
// (with its line and column) or nests deeper than kDeepestJson (with the path to where it does).
nlohmann::json parseJsonText(const std::string& name, const std::string& text);

// A value as JSON text, cut to about `limit` characters: a message quotes what it refuses, and a
// value may be as large as its file.
std::string quoteJson(const nlohmann::json& v, size_t limit = 40);

// Whether a JSON number is finite as a float (1e39 and 1e308 are finite doubles, not floats).
bool fitsFloat(const nlohmann::json& v);
// Whether a JSON number is a whole number that an int holds.
bool fitsInt(const nlohmann::json& v);
// Why a JSON value is not a number that fits a float ("" when it is one): for messages.
std::string floatProblem(const nlohmann::json& v);

}  // namespace tb
