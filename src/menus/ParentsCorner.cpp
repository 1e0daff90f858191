#include "menus/ParentsCorner.h"

#include <string>
#include <utility>
#include <vector>

#include "menus/MAINMENU.h"
#include "menus/SelectionScript.h"
#include "shell/GameVersion.h"
#include "shell/NavigationManager.h"
#include "shell/SoundManager.h"
#include "shell/SoundSettings.h"
#include "toolkit/RowSteps.h"
#include "toolkit/ScreenContract.h"

namespace menus {

using namespace kit;

std::vector<const char*> progressKeys() {
    std::vector<const char*> keys(kCompletionKeys.begin(), kCompletionKeys.end());
    for (const CharacterChoice& c : kCharacterChoices) keys.push_back(c.name);
    return keys;
}

void ParentsCorner::fields(tb::Fields& f) {
    f("switches", switches);
    f("confirmPanel", confirmPanel);
    f("afreshNote", afreshNote);
    f("versionText", versionText);
}

void ParentsCorner::start() {
    versionText->getComponent<tb::Text>().text = std::string("Version ") + shell::gameVersion();
    showSwitches();
}

// Every frame, from the save: another copy of the game sharing it may have switched something.
void ParentsCorner::update() {
    showSwitches();
}

bool ParentsCorner::switchedOn(size_t entry) const {
    return world().prefs().getInt(shell::kSoundSwitches[entry].key) == 0;
}

void ParentsCorner::showSwitches() {
    for (size_t i = 0; i < std::size(shell::kSoundSwitches); ++i) {
        tb::GameObject& s = item(switches, i);
        const bool on = switchedOn(i);
        s.child(0).setActive(on);
        s.child(1).setActive(!on);
    }
}

void ParentsCorner::onSwitch() {
    const tb::GameObject* clicked = world().lastClicked.get();
    for (size_t i = 0; i < std::size(shell::kSoundSwitches) && i < switches.size(); ++i) {
        if (switches[i].get() != clicked) continue;
        world().prefs().setInt(shell::kSoundSwitches[i].key, switchedOn(i) ? 1 : 0);
        shell::SoundManager::instance().applySoundSettings();
        showSwitches();
    }
}

void ParentsCorner::onStartAfresh() {
    afreshNote->setActive(false);
    confirmPanel->setActive(true);
}

void ParentsCorner::onConfirmAfresh() {
    // Only while the question is up: the second "yes" must follow the first.
    if (!confirmPanel->activeInHierarchy()) return;
    // One change, so a copy of the game saving at the same moment never sees half of it.
    std::vector<std::pair<std::string, int32_t>> cleared;
    for (const char* key : progressKeys()) cleared.emplace_back(key, 0);
    world().prefs().setInts(cleared);
    confirmPanel->setActive(false);
    afreshNote->setActive(true);
}

void ParentsCorner::onKeepProgress() {
    confirmPanel->setActive(false);
}

void ParentsCorner::onHome() {
    shell::NavigationManager::instance().SetGameScene(shell::GameScene::MAINMENU);
}

namespace {

void checkCorner(const tb::Component& c, const ScreenContract::Report& report) {
    const auto& corner = static_cast<const ParentsCorner&>(c);
    ScreenContract expect(c, report);
    expect.objects("switches", corner.switches, std::size(shell::kSoundSwitches));
    for (size_t i = 0; i < corner.switches.size() && i < std::size(shell::kSoundSwitches); ++i) {
        const tb::GameObject* s = corner.switches[i].get();
        if (!s) continue;
        expect.boundTo(*s, "ParentsCorner", "onSwitch");
        expect.child(*s, 0, expect.where(*s) + " (its look while on)");
        expect.child(*s, 1, expect.where(*s) + " (its look while off)");
    }
    expect.inactiveAtStart("confirmPanel", corner.confirmPanel);
    expect.inactiveAtStart("afreshNote", corner.afreshNote);
    if (tb::GameObject* v = expect.object("versionText", corner.versionText))
        expect.hasComponent(*v, "Text", "the version");
    expect.button("startAfreshButton", "ParentsCorner", "onStartAfresh");
    expect.button("keepProgressButton", "ParentsCorner", "onKeepProgress");
    expect.button("homeButton", "ParentsCorner", "onHome");
    // The second "yes" lives inside the question, so it cannot be tapped before the first.
    expect.button("confirmAfreshButton", "ParentsCorner", "onConfirmAfresh");
    if (const tb::GameObject* panel = corner.confirmPanel.get())
        for (const tb::GameObject* yes : expect.allNamed("confirmAfreshButton"))
            if (!within(*yes, *panel))
                report(expect.where(*yes) + " must be inside the confirmPanel");
}

}  // namespace

void registerParentsCorner() {
    tb::Registry& r = tb::Registry::global();
    r.add<ParentsCorner>("ParentsCorner")
        .method("onSwitch", &ParentsCorner::onSwitch)
        .method("onStartAfresh", &ParentsCorner::onStartAfresh)
        .method("onConfirmAfresh", &ParentsCorner::onConfirmAfresh)
        .method("onKeepProgress", &ParentsCorner::onKeepProgress)
        .method("onHome", &ParentsCorner::onHome);
    r.addContract("ParentsCorner", checkCorner);
}

}  // namespace menus
