// What the SVG rasteriser does not tell: it draws whatever it understood of a file, so a picture
// cut in half by a bad copy draws partly and says nothing. An XML parser does tell. And a picture
// that calls itself 100000000 pixels wide rasterises as nothing, or as all the memory there is.
#include <expat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/render/Pictures.h"

namespace tb::pictures {
namespace {

struct Root {
    bool seen = false;
    std::string name;
    std::optional<std::string> width, height, viewBox;
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* root = static_cast<Root*>(data);
    if (root->seen) return;
    root->seen = true;
    root->name = name;
    for (const XML_Char** a = attributes; a[0] && a[1]; a += 2) {
        if (std::strcmp(a[0], "width") == 0) root->width = a[1];
        if (std::strcmp(a[0], "height") == 0) root->height = a[1];
        if (std::strcmp(a[0], "viewBox") == 0) root->viewBox = a[1];
    }
}

// A length in pixels as the rasteriser reads it: a number, then a unit if one follows at once
// (96 pixels to the inch), anything else after it ignored. Nothing for a length it measures
// against something else (%, em, ex), or no number at all.
std::optional<double> pixels(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double n = std::strtod(start, &end);
    if (end == start) return std::nullopt;
    const std::string unit(end, std::min<size_t>(2, std::strlen(end)));
    if (unit.rfind('%', 0) == 0 || unit == "em" || unit == "ex") return std::nullopt;
    static constexpr std::pair<const char*, double> kUnits[] = {
        {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}};
    for (const auto& [name, perUnit] : kUnits)
        if (unit == name) return n * perUnit;
    return n;  // pixels, said or not
}

// The width and height of a view box "x y width height".
std::optional<std::array<double, 2>> viewBoxSize(std::string text) {
    for (char& c : text)
        if (c == ',') c = ' ';
    double x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%lf %lf %lf %lf", &x, &y, &w, &h) != 4) return std::nullopt;
    return std::array<double, 2>{w, h};
}

// The size the picture gives itself, as the rasteriser takes it: its width and height, else its
// view box's. Below 0 or beyond kLargestSide, the picture cannot be drawn (and the rasteriser,
// given a negative one, would keep a little memory for good).
std::optional<std::string> sizeProblem(const Root& root) {
    const auto box = root.viewBox ? viewBoxSize(*root.viewBox) : std::nullopt;
    const auto side = [&](const std::optional<std::string>& given, int index) {
        return given ? pixels(*given) : box ? std::optional<double>((*box)[index]) : std::nullopt;
    };
    const std::pair<std::optional<double>, const char*> sides[] = {{side(root.width, 0), "wide"},
                                                                   {side(root.height, 1), "tall"}};
    for (const auto& [length, says] : sides) {
        if (!length || (*length >= 0 && *length <= kLargestSide)) continue;
        char text[160];
        std::snprintf(text, sizeof text,
                      "it is %.10g pixels %s, and the game draws pictures of 0 to %d a side",
                      *length, says, kLargestSide);
        return std::string(text);
    }
    return std::nullopt;
}

bool isSvgElement(const std::string& name) {
    const auto colon = name.rfind(':');  // a prefixed root, as in <svg:svg>
    return (colon == std::string::npos ? name : name.substr(colon + 1)) == "svg";
}

}  // namespace

std::optional<std::string> svgStructureProblem(const std::string& bytes) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return "the file is too large";
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) return "out of memory";
    Root root;
    XML_SetUserData(parser, &root);
    XML_SetStartElementHandler(parser, onStart);
    std::optional<std::string> problem;
    if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) ==
        XML_STATUS_ERROR) {
        problem = std::string("not well-formed XML: ") + XML_ErrorString(XML_GetErrorCode(parser)) +
                  " at line " + std::to_string(XML_GetCurrentLineNumber(parser));
    } else if (!isSvgElement(root.name)) {
        problem = "its root element is <" + root.name + ">, not <svg>";
    } else {
        problem = sizeProblem(root);
    }
    XML_ParserFree(parser);
    return problem;
}

}  // namespace tb::pictures
