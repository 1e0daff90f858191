#pragma once
// Object templates: screens, the start scene and particle bursts are JSON files under
// assets/scenes/. A file is parsed and checked once (every key against the field lists, every
// "#id" resolved, every asset present and decodable) and then copied as often as needed.
//
// A template that another one names ("@scenes/level3.json") is only found at first: its file
// must exist, but it is read, checked and its pictures decoded when it is first copied. So the
// start scene does not load every level, and start-up does not grow with the levels.
//
// Where assets arrive while the game runs (a web page fetches them screen by screen), a file
// that is on its way passes the presence check and is decoded when it arrives, and a screen is
// shown once everything it needs is here (see AssetDelivery).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"

namespace tb {

// The scene every run starts from; a game without it cannot start.
constexpr const char* kStartScene = "scenes/start.json";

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
  // Whether everything a copy needs is here (always, unless assets are still arriving), and
  // the request to fetch it before anything else when it is not.
  bool arrived() const;
  void askFirst() const;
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

// How the asset files reach the assets folder. On the desktop every file is there from the
// start, and no delivery is set. A web page fetches them in packs: the launch screen's first,
// before the game starts, and every other screen's after the first frame; so while the game
// already plays, some files are still on their way.
class AssetDelivery {
  public:
    virtual ~AssetDelivery() = default;
    // Whether a file (relative to the assets folder) is still on its way.
    virtual bool coming(const std::string& relativePath) const = 0;
    // Whether every file that a template (relative to the assets folder) needs is here.
    virtual bool arrived(const std::string& templateFile) const = 0;
    // Asks for what that template needs before anything else that is still on its way.
    virtual void askFirst(const std::string& templateFile) = 0;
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
    // Where the files come from while the game runs (none: all are here from the start).
    void setDelivery(AssetDelivery* delivery) { delivery_ = delivery; }
    AssetDelivery* delivery() const { return delivery_; }
    // Whether a file is still on its way.
    bool coming(const std::string& relativePath) const;
    // Runs the checks of files that were on their way when their templates loaded and have
    // arrived since. Throws LoadError naming the file, object and field, as a load does.
    void checkArrived();
    // Checks the file now, or once it arrives when it is on its way; `fail` reports a failure
    // with where the file was named.
    void checkOrWait(const std::string& relativePath, AssetKind kind,
                     std::function<void(const std::string&)> fail);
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
    AssetDelivery* delivery_ = nullptr;
    // Checks put off until their files arrive: the file and how a failure is reported.
    struct WaitingCheck {
        std::string relativePath;
        AssetKind kind;
        std::function<void(const std::string& message)> fail;
    };
    std::vector<WaitingCheck> waiting_;
};

}  // namespace tb
