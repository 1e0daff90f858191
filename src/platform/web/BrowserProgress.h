#pragma once
// Progress kept in the browser's storage. The preference store works on its file as everywhere
// (in the page's memory file system); this copies the stored text into that file before the
// store opens it, and the file back into storage after every write.
#include <filesystem>
#include <string>

namespace tb::web {

class BrowserProgress {
  public:
    BrowserProgress(std::filesystem::path file, std::string storageKey);

    // Puts the stored progress (if there is any) where the preference store will read it.
    void restore() const;
    // Copies the preference file into storage. When the browser refuses (storage full, private
    // mode, storage blocked), storage keeps the last progress that was saved, the game plays on
    // with what it has in memory, and a warning is printed once until a save works again.
    // Returns whether the progress is stored.
    bool save();
    // A preference file that could not be read was set aside: its text is kept in storage
    // beside the progress, as the desktop game keeps the file, for whoever wants to look at it.
    void keepSetAside(const std::filesystem::path& setAside) const;

  private:
    std::filesystem::path file_;
    std::string key_;
    bool warned_ = false;
};

}  // namespace tb::web
