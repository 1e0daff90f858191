// What the SVG rasteriser does not tell: it draws whatever it understood of a file, so a picture
// cut in half by a bad copy draws partly and says nothing. An XML parser does tell.
#include <expat.h>

#include <climits>

#include "platform/render/Pictures.h"

namespace tb::pictures {
namespace {

struct Root {
    bool seen = false;
    std::string name;
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char**) {
    auto* root = static_cast<Root*>(data);
    if (root->seen) return;
    root->seen = true;
    root->name = name;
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
    }
    XML_ParserFree(parser);
    return problem;
}

}  // namespace tb::pictures
