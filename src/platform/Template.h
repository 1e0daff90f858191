#pragma once
// Object templates: screens, the start scene and particle bursts are JSON files under
// assets/scenes/. A file is parsed and checked once (every key against the field lists, every
// "#id" and "@template" resolved, every asset present) and then copied as often as needed.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Fields.h"
#include "Math.h"

namespace tb {

class World;
class GameObject;
struct ClassInfo;

struct ComponentData {
    const ClassInfo* info = nullptr;
    nlohmann::json fields;  // the keys other than "type" and "enabled"
    bool enabled = true;
};

struct TemplateNode {
    std::string name;
    std::string id;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 pos;
    Vec2 size;
    Vec3 rot;
    Vec3 scale{1, 1, 1};
    std::vector<ComponentData> components;
    std::vector<TemplateNode> children;
};

class Template {
public:
    const std::string& name() const { return root_.name; }
    // The file it came from, relative to the assets folder ("scenes/mainMenu.json").
    const std::string& file() const { return file_; }
    const TemplateNode& root() const { return root_; }
    // Builds the objects and components of a copy and fills their fields; the world wakes them.
    GameObject& build(World& world, GameObject* parent) const;

private:
    friend class TemplateLibrary;
    std::string file_;
    TemplateNode root_;
    std::map<std::string, const TemplateNode*> ids_;
    class TemplateLibrary* library_ = nullptr;
};

class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path assetsDir);
    ~TemplateLibrary();

    // Loads (once) and checks a template by its path under the assets folder. Throws LoadError
    // with a one-line message naming the file, the object path and the field.
    const Template& load(const std::string& relativePath);
    // Parses a template from text, as if it were the file `name` (for tests and tools).
    const Template& loadText(const std::string& name, const std::string& text);

    const std::filesystem::path& assetsDir() const { return assetsDir_; }
    // Every template file under assets/scenes/, relative to the assets folder, sorted.
    std::vector<std::string> allTemplateFiles() const;
    // The absolute path of an asset, or a LoadError if it escapes the assets folder.
    std::filesystem::path resolve(const std::string& relativePath) const;

    // Extra checks of assets at load (the drawing and sound layers decode pictures and clips
    // here). Throw LoadError with a message; the loader adds where the asset was named.
    using AssetCheck = std::function<void(const std::filesystem::path& file, AssetKind kind)>;
    void setAssetCheck(AssetCheck check) { assetCheck_ = std::move(check); }
    void checkAsset(const std::string& relativePath, AssetKind kind) const;

private:
    const Template& parse(const std::string& name, const std::string& text);
    std::filesystem::path assetsDir_;
    std::map<std::string, std::unique_ptr<Template>> cache_;
    std::vector<std::string> loading_;
    AssetCheck assetCheck_;
};

}  // namespace tb
