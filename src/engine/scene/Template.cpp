/*
 * Turns JSON scene files into checked node trees, and those trees into live objects. The library
 * makes a cache entry when a template is first named and fills it on first use: the tree and its
 * ids are parsed, then each component's data is checked against a probe object, then the named
 * assets are checked or put on a waiting list. Building a copy makes the objects first and fills
 * their fields afterwards. One field reader serves both checking and filling, told apart by
 * whether it was given a map of copied objects. Problems in the data end as a LoadError that names
 * the place.
 */
#include "engine/scene/Template.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace tb {

using nlohmann::json;

namespace {

// Where a problem was found, for the one-line message.
struct Where {
    std::string file;
    std::string objectPath;
    std::string component;
    // Builds one line such as `scenes/a.json: object Root/Door: component Lock: field "pos":
    // expected ...`, leaving out the component or field part when it is empty. Being noreturn, it
    // may stand where a function would otherwise need a return, as at the end of resolveTemplate.
    [[noreturn]] void fail(const std::string& field, const std::string& message) const {
        std::string m = file + ": object " + objectPath;
        if (!component.empty()) m += ": component " + component;
        if (!field.empty()) m += ": field \"" + field + "\"";
        throw LoadError(m + ": " + message);
    }
};

std::string describe(const json& v) {
    return quoteJson(v);
}

// With minSize 0 an empty array passes, since all_of holds for no elements.
bool isNumberArray(const json& v, size_t minSize, size_t maxSize) {
    if (!v.is_array() || v.size() < minSize || v.size() > maxSize) return false;
    return std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); });
}

// Why v is not `form` (minSize to maxSize numbers that a float holds), or "" when it is. Every
// number kept as a float must be one: 1e39 would be infinite, and an infinite place or size ends
// in the physics or drawing code far from the file that said it.
std::string floatsProblem(const json& v, size_t minSize, size_t maxSize, const char* form) {
    if (!isNumberArray(v, minSize, maxSize))
        return std::string("expected ") + form + ", got " + describe(v);
    // The form is right by now, so the first element that a float cannot hold gives the message.
    for (const json& e : v)
        if (std::string p = floatProblem(e); !p.empty()) return p;
    return "";
}

std::string floatProblemOf(const json& v) {
    return v.is_number() ? floatProblem(v) : "expected a number, got " + describe(v);
}

// Needs a value whose form was already checked. A missing z keeps the fallback's: [5, 7] over (0,
// 0, 3) gives (5, 7, 3).
Vec3 readVec(const json& v, Vec3 fallback) {
    Vec3 r = fallback;
    if (v.is_number()) return {v.get<float>(), v.get<float>(), fallback.z};
    r.x = v[0].get<float>();
    r.y = v[1].get<float>();
    if (v.size() > 2) r.z = v[2].get<float>();
    return r;
}

// Takes [r, g, b], [r, g, b, a], "#rrggbb" or "#rrggbbaa", with alpha 255 when it is left out.
// False means the value is none of these, and `out` is then untouched.
bool parseColor(const json& v, Color& out) {
    if (isNumberArray(v, 3, 4)) {
        uint8_t c[4] = {255, 255, 255, 255};
        for (size_t i = 0; i < v.size(); ++i) {
            const double d = v[i].get<double>();
            if (d < 0 || d > 255) return false;
            // The cast drops any fraction, so 127.9 becomes 127; the range test above must come
            // first, as a value outside a byte has no defined result here.
            c[i] = static_cast<uint8_t>(d);
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        unsigned long x = 0;
        try {
            size_t used = 0;
            x = std::stoul(s.substr(1), &used, 16);
            // stoul stops quietly at the first character it cannot use, so the count must cover
            // everything after the '#': "#12345g" reads five of six characters and is refused.
            if (used != s.size() - 1) return false;
        } catch (...) {
            return false;
        }
        // Six digits are moved up to make room for a full alpha byte: "#ff8000" becomes
        // 0xff8000ff, which the shifts below split into 255, 128, 0, 255.
        if (s.size() == 7) x = (x << 8) | 0xff;
        out = {static_cast<uint8_t>(x >> 24), static_cast<uint8_t>(x >> 16),
               static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x)};
        return true;
    }
    return false;
}

// Reads a component's keys against its field list. With `world` null it only checks (load
// time); with a world it fills a live component of a copy.
class FieldReader : public Fields {
public:
    // A null `copies` means checking only: values are parsed and ids looked up, but object
    // references come out empty. Otherwise it maps each template node to its object in the copy
    // being filled. The other arguments are held by reference, so they must outlive the reader.
    FieldReader(const json& data, const Where& where, TemplateLibrary& library,
                const std::map<std::string, const TemplateNode*>& ids,
                const std::map<const TemplateNode*, GameObject*>* copies)
        : data_(data), where_(where), library_(library), ids_(ids), copies_(copies) {}

    // Assets named by the data, checked after the whole file (so they can be decoded together).
    struct PendingAsset {
        std::string relativePath;
        std::filesystem::path file;
        AssetKind kind;
        // The place is kept as plain strings because the Where and the reader that found the asset
        // are gone when it is finally checked.
        std::string objectPath, component, field;
    };

    // Without this call, a checking reader checks each named asset at once instead of listing it.
    void collectAssetsInto(std::vector<PendingAsset>* pending) { pending_ = pending; }

    // Call it after the component has listed its fields: any key that no field asked for is an
    // error, which catches misspelt names. Copies are filled without it, because the same data
    // passed it at load.
    void finish() const {
        for (auto it = data_.begin(); it != data_.end(); ++it)
            if (!used_.count(it.key())) where_.fail(it.key(), "unknown field");
    }

    void value(const char* n, bool& v) override {
        // As in the other readers, an absent key leaves the component's own default in place.
        if (const json* j = take(n)) v = expect(n, *j, j->is_boolean(), "true or false").get<bool>();
    }
    void value(const char* n, int& v) override {
        if (const json* j = take(n)) {
            v = static_cast<int>(expect(n, *j, fitsInt(*j), "a whole number").get<int64_t>());
        }
    }
    void value(const char* n, float& v) override {
        if (const json* j = take(n)) v = floats(n, *j, floatProblemOf(*j)).get<float>();
    }
    void value(const char* n, std::string& v) override {
        if (const json* j = take(n)) v = expect(n, *j, j->is_string(), "a string").get<std::string>();
    }
    void value(const char* n, Vec2& v) override {
        if (const json* j = take(n)) {
            floats(n, *j, floatsProblem(*j, 2, 2, "[x, y]"));
            v = {(*j)[0].get<float>(), (*j)[1].get<float>()};
        }
    }
    void value(const char* n, Vec3& v) override {
        if (const json* j = take(n)) {
            floats(n, *j, floatsProblem(*j, 2, 3, "[x, y] or [x, y, z]"));
            // The current value is the fallback, so [x, y] keeps the component's default z.
            v = readVec(*j, v);
        }
    }
    void value(const char* n, Color& v) override {
        if (const json* j = take(n)) {
            Color c;
            expect(n, *j, parseColor(*j, c), "[r, g, b, a] bytes or \"#rrggbb\"");
            v = c;
        }
    }
    void value(const char* n, std::vector<float>& v) override {
        if (const json* j = take(n)) {
            floats(n, *j, floatsProblem(*j, 0, 100000, "an array of numbers"));
            // The data replaces the default list as a whole, and an empty array empties it.
            v = j->get<std::vector<float>>();
        }
    }
    void object(const char* n, Ref<GameObject>& v) override {
        if (const json* j = take(n)) v = resolveObject(n, *j);
    }
    void objects(const char* n, std::vector<Ref<GameObject>>& v) override {
        if (const json* j = take(n)) {
            expect(n, *j, j->is_array(), "an array of \"#id\" references");
            // Defaults are dropped rather than added to. When only checking, the list fills with
            // empty references, but each id is still looked up.
            v.clear();
            for (const json& e : *j) v.push_back(resolveObject(n, e));
        }
    }
    void templ(const char* n, TemplateRef& v) override {
        if (const json* j = take(n)) v = resolveTemplate(n, *j);
    }
    void templs(const char* n, std::vector<TemplateRef>& v) override {
        if (const json* j = take(n)) {
            expect(n, *j, j->is_array(), "an array of \"@template\" references");
            v.clear();
            for (const json& e : *j) v.push_back(resolveTemplate(n, e));
        }
    }
    void bindings(const char* n, std::vector<Binding>& v) override {
        if (const json* j = take(n)) {
            v.clear();
            if (j->is_array()) {
                for (const json& e : *j) v.push_back(readBinding(n, e));
            } else {
                v.push_back(readBinding(n, *j));
            }
        }
    }
    // JSON null clears the path and needs no check. A path is checked only at load; while a copy
    // is being filled it is just stored.
    void asset(const char* n, std::string& path, AssetKind kind) override {
        const json* j = take(n);
        // A default the data leaves alone (the text font) is as needed as a path it names.
        if (!j && !copies_ && !path.empty()) {
            // Copies, not references: the library may hold this callback until the file has
            // arrived, long after this reader and its Where are gone.
            const Where where = where_;
            const std::string field = n;
            library_.checkOrWait(path, kind, [where, field](const std::string& message) {
                where.fail(field, message + " (the field's default)");
            });
        }
        if (j) {
            if (j->is_null()) {
                path.clear();
                return;
            }
            path = expect(n, *j, j->is_string(), "an asset path").get<std::string>();
            if (!copies_) {
                try {
                    // Presence is tested right away, so a missing file is reported here with its
                    // field, while the check of its contents waits in the pending list.
                    const auto file = library_.checkAssetPresent(path);
                    if (pending_)
                        pending_->push_back(
                            {path, file, kind, where_.objectPath, where_.component, n});
                    else
                        library_.checkAsset(path, kind);
                } catch (const LoadError& e) {
                    where_.fail(n, e.what());
                }
            }
        }
    }
    void enumeration(const char* n, int& v, std::span<const EnumName> names) override {
        if (const json* j = take(n)) {
            // A whole number is taken as it stands, without a look at the names. Only strings are
            // matched, exactly and with case, so "Music" does not match "music".
            if (fitsInt(*j)) {
                v = j->get<int>();
                return;
            }
            if (j->is_string()) {
                for (const EnumName& e : names)
                    if (j->get<std::string>() == e.name) {
                        v = e.value;
                        return;
                    }
            }
            // Lists the accepted names in the message, for the sound groups "(known: effects,
            // music, voice)".
            std::string known;
            for (const EnumName& e : names) known += std::string(known.empty() ? "" : ", ") + e.name;
            where_.fail(n, "unknown value " + describe(*j) + " (known: " + known + ")");
        }
    }
    // Resolves an "#id" to a component on that object which the field accepts, the test being left
    // to `accepts` because the type is known only to the caller.
    void component(const char* n, const std::function<bool(const Component*)>& accepts,
                   const std::function<void(Component*)>& assign) override {
        const json* j = take(n);
        if (!j) return;
        if (j->is_null()) {
            assign(nullptr);
            return;
        }
        const TemplateNode* node = idNode(n, *j);
        if (!copies_) {
            // No live objects exist at load, so a throwaway instance of each component on the
            // named node is tried. One match is enough, and nothing is assigned.
            for (const ComponentData& c : node->components)
                if (auto probe = c.info->create(); accepts(probe.get())) return;
            where_.fail(n, describe(*j) + " has no component of the type this field needs");
        }
        // The first accepted component in the object's order wins when several would fit.
        for (auto& c : copies_->at(node)->components())
            if (accepts(c.get())) {
                assign(c.get());
                return;
            }
    }

private:
    // Notes the name as known even when the data lacks it, which is what finish() relies on. A
    // missing key gives a null pointer, whereas a key set to JSON null gives a pointer to that
    // null value, so the two can be treated differently.
    const json* take(const char* n) {
        used_.insert(n);
        auto it = data_.find(n);
        return it == data_.end() ? nullptr : &*it;
    }
    const json& expect(const char* n, const json& j, bool ok, const char* what) const {
        if (!ok) where_.fail(n, "expected " + std::string(what) + ", got " + describe(j));
        return j;
    }
    const json& floats(const char* n, const json& j, const std::string& problem) const {
        if (!problem.empty()) where_.fail(n, problem);
        return j;
    }
    // Ids reach only objects of the same template. The rfind from position 0 is a "starts with"
    // test, and substr then drops the '#'.
    const TemplateNode* idNode(const char* n, const json& j) const {
        if (!j.is_string() || j.get<std::string>().rfind('#', 0) != 0)
            where_.fail(n, "expected an \"#id\" reference, got " + describe(j));
        auto it = ids_.find(j.get<std::string>().substr(1));
        if (it == ids_.end()) where_.fail(n, "dangling reference " + describe(j));
        return it->second;
    }
    Ref<GameObject> resolveObject(const char* n, const json& j) const {
        if (j.is_null()) return {};
        const TemplateNode* node = idNode(n, j);
        // The id was proved to exist just above; when only checking there is no object to point at
        // yet.
        if (!copies_) return {};
        return Ref<GameObject>(copies_->at(node));
    }
    // Gets the address of the library's entry without reading the named file, so checking one
    // template does not load the templates it refers to.
    TemplateRef resolveTemplate(const char* n, const json& j) const {
        if (j.is_null()) return nullptr;
        if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0)
            where_.fail(n, "expected an \"@template\" reference, got " + describe(j));
        try {
            return &library_.reference(j.get<std::string>().substr(1));
        } catch (const LoadError& e) {
            // While filling a copy the error goes on unchanged; at load it is thrown anew with the
            // place of the field that named the template.
            if (copies_) throw;
            where_.fail(n, std::string("in the template it names: ") + e.what());
        }
    }
    // Splits the call at its first dot: "Door.open" gives component "Door" and method "open", both
    // looked up in the registry, so a wrong name fails at load and not when the binding is used.
    // The classes and their methods must therefore be registered before any template is loaded.
    Binding readBinding(const char* n, const json& j) const {
        if (!j.is_object() || !j.contains("call") || !j["call"].is_string())
            where_.fail(n, "expected {\"object\": \"#id\", \"call\": \"Class.method\"}, got " + describe(j));
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "object" && it.key() != "call")
                where_.fail(n, "unknown key \"" + it.key() + "\" in a binding");
        Binding b;
        if (j.contains("object")) b.target = resolveObject(n, j["object"]);
        const std::string call = j["call"].get<std::string>();
        const size_t dot = call.find('.');
        // A bare method name leaves the component empty, and there is no class to check it against
        // here.
        if (dot == std::string::npos) {
            b.method = call;
        } else {
            b.component = call.substr(0, dot);
            b.method = call.substr(dot + 1);
            const ClassInfo* info = Registry::global().find(b.component);
            if (!info) where_.fail(n, "unknown component type \"" + b.component + "\" in " + describe(j));
            if (!info->methods.count(b.method))
                where_.fail(n, "\"" + b.component + "\" has no method \"" + b.method + "\"");
        }
        return b;
    }

    const json& data_;
    const Where& where_;
    TemplateLibrary& library_;
    const std::map<std::string, const TemplateNode*>& ids_;
    const std::map<const TemplateNode*, GameObject*>* copies_;
    std::vector<PendingAsset>* pending_ = nullptr;
    std::set<std::string> used_;
};

// A new node key must be listed here as well as read in parseNode, or files that use it fail with
// "unknown field".
const std::set<std::string> kNodeKeys = {"name", "id",    "tag",   "active",     "pos",
                                         "size", "rot",   "scale", "components", "children"};

// Fills `node` and everything below it, and enters the ids of the whole tree in the one map.
// `node` must already be at its final address, because the map keeps pointers to it.
void parseNode(const json& j, TemplateNode& node, const std::string& file, const std::string& parentPath,
               std::map<std::string, const TemplateNode*>& ids) {
    // Until the name has been read, the path can only say "(root)" or "Parent/?".
    Where where{file, parentPath.empty() ? "(root)" : parentPath + "/?", ""};
    if (!j.is_object()) where.fail("", "expected an object, got " + describe(j));
    if (!j.contains("name") || !j["name"].is_string()) where.fail("name", "every object needs a name");
    node.name = j["name"].get<std::string>();
    where.objectPath = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kNodeKeys.count(it.key())) where.fail(it.key(), "unknown field");
    // An absent key leaves the node's default.
    auto str = [&](const char* k, std::string& out) {
        if (!j.contains(k)) return;
        if (!j[k].is_string()) where.fail(k, "expected a string, got " + describe(j[k]));
        out = j[k].get<std::string>();
    };
    str("id", node.id);
    str("tag", node.tag);
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) where.fail("active", "expected true or false");
        node.active = j["active"].get<bool>();
    }
    auto check = [&](const char* k, const std::string& problem) {
        if (!problem.empty()) where.fail(k, problem);
    };
    // A place, turn or scale: [x, y] or [x, y, z], or (`allowScalar`) one number.
    auto vec = [&](const char* k, Vec3& out, bool allowScalar) {
        if (!j.contains(k)) return;
        const json& v = j[k];
        // A single number is only checked here. The caller stores it, because a turn and a scale
        // spread it over the axes differently.
        if (allowScalar && v.is_number()) {
            check(k, floatProblem(v));
            return;
        }
        check(k, floatsProblem(v, 2, 3, "[x, y] or [x, y, z]"));
        out = readVec(v, out);
    };
    vec("pos", node.pos, false);
    if (j.contains("size")) {
        check("size", floatsProblem(j["size"], 2, 2, "[width, height]"));
        node.size = {j["size"][0].get<float>(), j["size"][1].get<float>()};
    }
    if (j.contains("rot")) {
        vec("rot", node.rot, true);
        // "rot": 90 sets only z and leaves x and y at their defaults.
        if (j["rot"].is_number()) node.rot.z = j["rot"].get<float>();
    }
    if (j.contains("scale")) {
        vec("scale", node.scale, true);
        if (j["scale"].is_number()) {
            const float s = j["scale"].get<float>();
            // "scale": 2 means (2, 2, 2).
            node.scale = {s, s, s};
        }
    }
    // An empty id counts as none, so many objects may leave it out. Ids must be unique in the
    // whole file, not just among siblings, since a reference carries no path.
    if (!node.id.empty()) {
        if (ids.count(node.id)) where.fail("id", "duplicate id \"" + node.id + "\"");
        ids[node.id] = &node;
    }
    if (j.contains("components")) {
        if (!j["components"].is_array()) where.fail("components", "expected an array");
        for (const json& c : j["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                where.fail("components", "every component needs a \"type\"");
            ComponentData data;
            const std::string type = c["type"].get<std::string>();
            data.info = Registry::global().find(type);
            // A class registered with addBase has an info but no factory, so scene data cannot
            // name it either.
            if (!data.info || !data.info->create) where.fail("type", "unknown component type \"" + type + "\"");
            // "type" and "enabled" belong to the node's record. They are kept out of `fields`,
            // where finish() would refuse them as unknown unless the component happened to ask for
            // them.
            for (auto it = c.begin(); it != c.end(); ++it) {
                if (it.key() == "type") continue;
                if (it.key() == "enabled") {
                    if (!it->is_boolean()) where.fail("enabled", "expected true or false");
                    data.enabled = it->get<bool>();
                    continue;
                }
                data.fields[it.key()] = *it;
            }
            // When no other key was given, the fields become an empty object, so that a reader
            // always gets an object.
            if (data.fields.is_null()) data.fields = json::object();
            node.components.push_back(std::move(data));
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) where.fail("children", "expected an array");
        node.children.reserve(j["children"].size());  // ids point into this vector
        for (const json& c : j["children"]) {
            // The child is put in its place first and parsed there, so the address entered for its
            // id is the lasting one.
            node.children.emplace_back();
            parseNode(c, node.children.back(), file, where.objectPath, ids);
        }
    }
}

// Runs after the whole tree is parsed, so a field may refer to an object that stands later in the
// file. Assets are gathered in document order, parents before children.
void checkFields(const TemplateNode& node, const std::string& file, const std::string& parentPath,
                 TemplateLibrary& library, const std::map<std::string, const TemplateNode*>& ids,
                 std::vector<FieldReader::PendingAsset>& assets) {
    const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    for (const ComponentData& c : node.components) {
        Where where{file, path, c.info->name};
        // The probe serves to list its fields and to supply their defaults; it is dropped once its
        // data is checked.
        auto probe = c.info->create();
        FieldReader reader(c.fields, where, library, ids, nullptr);
        reader.collectAssetsInto(&assets);
        probe->fields(reader);
        reader.finish();
    }
    for (const TemplateNode& child : node.children)
        checkFields(child, file, path, library, ids, assets);
}

}  // namespace

// ---------------------------------------------------------------- copies

const Template::Content& Template::content() const {
    // The first use reads the file, hence the cast away from const. If that throws, content_ stays
    // empty and the next use tries again.
    if (!content_) library_->fill(const_cast<Template&>(*this));
    return *content_;
}

bool Template::arrived() const {
    // Without a delivery, every template counts as arrived.
    return !library_->delivery() || library_->delivery()->arrived(file_);
}

void Template::askFirst() const {
    if (library_->delivery()) library_->delivery()->askFirst(file_);
}

// Makes one copy under `parent`. The template is only read, so it can be built any number of
// times, each with a map of its own. The first build may have to read the file, and an error from
// that comes before any object is made.
GameObject& Template::build(World& world, GameObject* parent) const {
    const Content& content = this->content();
    std::map<const TemplateNode*, GameObject*> copies;
    std::function<GameObject&(const TemplateNode&, GameObject*)> make = [&](const TemplateNode& n,
                                                                            GameObject* p) -> GameObject& {
        GameObject& o = world.createObject(n.name, p);
        o.setTag(n.tag);
        o.active_ = n.active;
        o.transform().localPosition = n.pos;
        o.transform().size = n.size;
        o.transform().localEuler = n.rot;
        o.transform().localScale = n.scale;
        // Keyed by the node's address, the same pointers that the ids map holds; that is how an
        // "#id" leads to its object in this copy.
        copies[&n] = &o;
        for (const ComponentData& c : n.components) {
            // Attached in document order, because the second pass pairs the object's component i
            // with entry i of the node.
            Component& comp = o.attach(c.info->create(), *c.info);
            comp.enabled_ = c.enabled;
        }
        for (const TemplateNode& child : n.children) make(child, &o);
        return o;
    };
    GameObject& root = make(content.root, parent);
    // Second pass: every object of the copy exists, so references resolve to the copy.
    std::function<void(const TemplateNode&)> fill = [&](const TemplateNode& n) {
        GameObject* o = copies.at(&n);
        for (size_t i = 0; i < n.components.size(); ++i) {
            Where where{file_, o->path(), n.components[i].info->name};
            FieldReader reader(n.components[i].fields, where, *library_, content.ids, &copies);
            o->components()[i]->fields(reader);
        }
        for (const TemplateNode& child : n.children) fill(child);
    };
    fill(content.root);
    return root;
}

// ---------------------------------------------------------------- library

TemplateLibrary::TemplateLibrary(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}
TemplateLibrary::~TemplateLibrary() = default;

// Works on the text of the path without touching the disk. "ui/../scenes/a.json" becomes
// "scenes/a.json" under the assets folder, while "ui/../../a.json" becomes "../a.json" and is
// refused.
std::filesystem::path TemplateLibrary::resolve(const std::string& relativePath) const {
    const std::filesystem::path rel(relativePath);
    if (relativePath.empty() || rel.is_absolute())
        throw LoadError("\"" + relativePath + "\" is not a path inside the assets folder");
    const auto normal = rel.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..")
        throw LoadError("\"" + relativePath + "\" leaves the assets folder");
    return assetsDir_ / normal;
}

namespace {

// Whether a file is there to read; when something is there that cannot be reached (a link that
// loops, a folder that may not be entered), a LoadError that says why.
bool isReadableFile(const std::filesystem::path& file, const std::string& name) {
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(file, ec);
    // A missing file may set ec too, but is an ordinary false: callers then ask whether it is
    // still being delivered.
    if (ec && ec != std::errc::no_such_file_or_directory)
        throw LoadError("cannot read \"" + name + "\": " + ec.message());
    return regular;
}

}  // namespace

// A file still being delivered passes as present, so the returned path may name something that is
// not on disk yet.
std::filesystem::path TemplateLibrary::checkAssetPresent(const std::string& relativePath) const {
    auto file = resolve(relativePath);
    if (!isReadableFile(file, relativePath) && !coming(relativePath))
        throw LoadError("missing asset \"" + relativePath + "\"");
    return file;
}

void TemplateLibrary::checkAsset(const std::string& relativePath, AssetKind kind) const {
    const auto file = checkAssetPresent(relativePath);
    // With no check installed, being present is enough.
    if (assetCheck_.check) assetCheck_.check(file, kind);
}

bool TemplateLibrary::coming(const std::string& relativePath) const {
    // Asks by the normal key, so different spellings of one path get the same answer. Without a
    // delivery nothing is coming, and the path is not even resolved.
    return delivery_ && delivery_->coming(keyOf(relativePath));
}

// `fail` is called either now or from a later checkArrived, so it must own all it uses. The
// callbacks given here throw, which carries the LoadError out to whoever made that call.
void TemplateLibrary::checkOrWait(const std::string& relativePath, AssetKind kind,
                                  std::function<void(const std::string&)> fail) {
    if (coming(relativePath)) {
        waiting_.push_back({relativePath, kind, std::move(fail)});
        return;
    }
    try {
        checkAsset(relativePath, kind);
    } catch (const LoadError& e) {
        fail(e.what());
    }
}

void TemplateLibrary::checkArrived() {
    // Taken out first: a check that fails leaves the others waiting for the next call.
    std::vector<WaitingCheck> due;
    // Moves the checks still coming to the front and the rest behind them, each group in its old
    // order: with a, b, c waiting and only b no longer coming, a and c stay and b is due.
    auto still =
        std::stable_partition(waiting_.begin(), waiting_.end(),
                              [&](const WaitingCheck& w) { return coming(w.relativePath); });
    std::move(still, waiting_.end(), std::back_inserter(due));
    waiting_.erase(still, waiting_.end());
    for (auto& w : due) {
        try {
            // An asset that is no longer coming but has no file is reported here as missing.
            checkAsset(w.relativePath, w.kind);
        } catch (const LoadError& e) {
            w.fail(e.what());
        }
    }
}

// The cache key: relative to the assets folder, normalised, with forward slashes on every
// platform. "scenes/./a.json" and "scenes/a.json" share one entry.
std::string TemplateLibrary::keyOf(const std::string& relativePath) const {
    return resolve(relativePath).lexically_relative(assetsDir_).generic_string();
}

// Each template sits behind its own pointer, so references handed out stay valid while the cache
// grows.
Template& TemplateLibrary::entry(const std::string& key) {
    auto& slot = cache_[key];
    if (!slot) {
        slot = std::make_unique<Template>();
        slot->file_ = key;
        slot->library_ = this;
    }
    return *slot;
}

// Gives the entry without reading its file, so two templates may name each other without loading
// in a circle. Errors inside the file show only when its content is first used.
const Template& TemplateLibrary::reference(const std::string& relativePath) {
    const std::string key = keyOf(relativePath);
    // A cached key is not looked for on disk again, so a template given to loadText can be
    // referenced without a file.
    if (auto it = cache_.find(key); it != cache_.end()) return *it->second;
    if (!isReadableFile(assetsDir_ / key, key) && !coming(key))
        throw LoadError(key + ": cannot read the file");
    return entry(key);
}

const Template& TemplateLibrary::load(const std::string& relativePath) {
    const Template& t = reference(relativePath);
    // Forces the reading now, so that errors in the file come out of load and not out of a later
    // build.
    t.content();
    return t;
}

const Template& TemplateLibrary::loadText(const std::string& name, const std::string& text) {
    // The name is used as the key as it stands. If the entry already exists its address stays, but
    // its old content is replaced, so no pointer to its nodes may be kept across this call.
    Template& t = entry(name);
    fillFromText(t, text);
    return t;
}

size_t TemplateLibrary::loadedCount() const {
    // Entries that were only referenced have no content yet and are not counted.
    return static_cast<size_t>(std::count_if(cache_.begin(), cache_.end(),
                                             [](const auto& e) { return e.second->loaded(); }));
}

void TemplateLibrary::fill(Template& t) {
    std::ifstream in(assetsDir_ / t.file_, std::ios::binary);
    // Also reached when a template is used while its file is still being delivered and not yet
    // there.
    if (!in) throw LoadError(t.file_ + ": cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    fillFromText(t, text.str());
}

void TemplateLibrary::fillFromText(Template& t, const std::string& text) {
    const std::string& name = t.file_;
    const json j = parseJsonText(name, text);
    // Built on the side and on the heap: the root node keeps its address when the content is
    // handed over below, so the pointers in `ids` stay good.
    auto content = std::make_unique<Template::Content>();
    parseNode(j, content->root, name, "", content->ids);
    std::vector<FieldReader::PendingAsset> assets;
    checkFields(content->root, name, "", *this, content->ids, assets);
    // The screen's pictures are decoded side by side, then each is asked for in document order,
    // so the first broken one is the one reported.
    if (assetCheck_.prepare) {
        std::vector<std::pair<std::filesystem::path, AssetKind>> files;
        files.reserve(assets.size());
        for (const auto& a : assets)
            if (!coming(a.relativePath)) files.emplace_back(a.file, a.kind);
        assetCheck_.prepare(files);
    }
    for (const auto& a : assets) {
        const Where where{name, a.objectPath, a.component};
        const std::string field = a.field;
        checkOrWait(a.relativePath, a.kind,
                    [where, field](const std::string& message) { where.fail(field, message); });
    }
    // The last step, after every check that could throw: a failed load never leaves half-checked
    // content in the template.
    t.content_ = std::move(content);
}

// Gives every .json file under "scenes" as a key such as "scenes/a.json". Nothing is opened or
// parsed. Folders and entries that cannot be read are described in `problems` when it is given,
// and skipped otherwise.
std::vector<std::string> TemplateLibrary::allTemplateFiles(
    std::vector<std::string>* problems) const {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    auto say = [&](const fs::path& where, const std::error_code& ec) {
        if (problems)
            problems->push_back(where.lexically_relative(assetsDir_).generic_string() +
                                ": cannot read: " + ec.message());
    };
    // Folder by folder, so that a folder that cannot be read is named and the others still are;
    // a link is followed to what it names but never into a folder (a link loop goes nowhere).
    std::vector<fs::path> folders{assetsDir_ / "scenes"};
    while (!folders.empty()) {
        const fs::path folder = std::move(folders.back());
        folders.pop_back();
        std::error_code ec;
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            std::error_code e;
            // symlink_status looks at the link itself, so a link to a folder is not a directory
            // here; status below then follows it, finds no regular file and passes it over.
            if (fs::is_directory(it->symlink_status(e)) && !e) {
                folders.push_back(it->path());
                continue;
            }
            const fs::file_status target = it->status(e);
            if (e)
                say(it->path(), e);
            else if (fs::is_regular_file(target) && it->path().extension() == ".json")
                files.push_back(it->path().lexically_relative(assetsDir_).generic_string());
        }
        // An error while opening or stepping ends the loop for this folder only; the files already
        // found in it are kept.
        if (ec) say(folder, ec);
    }
    // The order in which a folder lists its entries is not fixed, so sorting makes the result the
    // same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace tb
