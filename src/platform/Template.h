#pragma once
// Object templates: screens, the start scene and particle bursts are JSON files under
// assets/scenes/. A file is parsed and checked once (every key against the field lists, every
// "#id" resolved, every asset present and decodable) and then copied as often as needed.
//
// A template that another one names ("@scenes/level3.json") is only found at first: its file
// must exist, but it is read, checked and its pictures decoded when it is first copied. So the
// start scene does not load every level, and start-up does not grow with the levels.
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
  // The root object's name. Loads the template if it is not loaded yet (LoadError if broken).
  const std::string& name() const { return content().root.name; }
  // The file it came from, relative to the assets folder ("scenes/mainMenu.json").
  const std::string& file() const { return file_; }
  // Loads the template if it is not loaded yet (LoadError if broken).
  const TemplateNode& root() const { return content().root; }
  // Whether the file was read and checked already.
  bool loaded() const { return content_ != nullptr; }
  // Builds the objects and components of a copy and fills their fields; the world wakes them.
  // Loads the template first if needed: a broken file throws LoadError naming it.
  GameObject& build(World& world, GameObject* parent) const;

private:
    friend class TemplateLibrary;
    struct Content {
        TemplateNode root;
        std::map<std::string, const TemplateNode*> ids;
    };
    const Content& content() const;
    std::string file_;
    // Filled on first use; the Template itself stays where it is, so references to it are stable.
    mutable std::unique_ptr<Content> content_;
    class TemplateLibrary* library_ = nullptr;
};

class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path assetsDir);
    ~TemplateLibrary();

    // Loads (once) and checks a template by its path under the assets folder. Throws LoadError
    // with a one-line message naming the file, the object path and the field.
    const Template& load(const std::string& relativePath);
    // The template of a file that must exist, not yet read: it loads when first used.
    const Template& reference(const std::string& relativePath);
    // How many templates were read and checked so far (start-up stays flat as levels are added).
    size_t loadedCount() const;
    // Parses a template from text, as if it were the file `name` (for tests and tools).
    const Template& loadText(const std::string& name, const std::string& text);

    const std::filesystem::path& assetsDir() const { return assetsDir_; }
    // Every template file under assets/scenes/, relative to the assets folder, sorted. What
    // cannot be read there (a folder, a link that loops or leads nowhere) goes to `problems`.
    std::vector<std::string> allTemplateFiles(std::vector<std::string>* problems = nullptr) const;
    // The absolute path of an asset, or a LoadError if it escapes the assets folder.
    std::filesystem::path resolve(const std::string& relativePath) const;

    // Extra checks of assets at load (the drawing and sound layers decode pictures and clips
    // here). `check` throws LoadError with a message; the loader adds where the asset was named.
    // `prepare`, when set, gets every asset file of a template first, so that the checks can be
    // worked out side by side before they are asked one by one.
    struct AssetCheck {
        std::function<void(const std::filesystem::path& file, AssetKind kind)> check;
        std::function<void(const std::vector<std::pair<std::filesystem::path, AssetKind>>& files)>
            prepare;
    };
    void setAssetCheck(AssetCheck check) { assetCheck_ = std::move(check); }
    // Throws LoadError when the asset is missing, outside the folder, or fails the check.
    void checkAsset(const std::string& relativePath, AssetKind kind) const;
    // Only that it is a file inside the assets folder (LoadError if not); returns its path.
    std::filesystem::path checkAssetPresent(const std::string& relativePath) const;

  private:
    friend class Template;
    Template& entry(const std::string& key);
    std::string keyOf(const std::string& relativePath) const;
    void fill(Template& t);
    void fillFromText(Template& t, const std::string& text);
    std::filesystem::path assetsDir_;
    std::map<std::string, std::unique_ptr<Template>> cache_;
    AssetCheck assetCheck_;
};

}  // namespace tb
