// The navigator: launch screen, history, back key, singleton rule, screen copies.
#include <set>

#include "shell/NavigationManager.h"
#include "support/Harness.h"

using tbtest::Harness;

namespace {

// Plain screens, so these tests see only what the navigator does.
class Navigation : public ::testing::Test {
protected:
    // Registers eleven inactive screens holding just a Canvas, under the paths that start() refers
    // to. A new screen in start() needs its name added here too.
    void SetUp() override {
        for (const char* n : {"menu", "select", "l0", "l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8"})
            h.parse(std::string(R"({"name": ")") + n + R"(", "active": false, "components": [{"type": "Canvas"}]})",
                    std::string("scenes/nav_") + n + ".json");
    }
    // Both arguments are spliced into the JSON as they are. launch lands among the navigator's own
    // fields and must end with a comma; extra follows the navigator in the list of children and
    // must begin with one. The single step at the end lets the launch screen come up before the
    // test goes on.
    tb::GameObject& start(const std::string& extra = "", const std::string& launch = "") {
        std::string nav = R"({"name": "NavigationManager", "components": [{"type": "NavigationManager",)" + launch +
                          R"( "mainMenu": "@scenes/nav_menu.json", "Selection": "@scenes/nav_select.json", "level": [)";
        // The place in this list is the level's number: entry 3 is nav_l3, which is what LEVEL3
        // shows.
        for (int i = 0; i < 9; ++i) nav += std::string(i ? ", " : "") + "\"@scenes/nav_l" + std::to_string(i) + ".json\"";
        nav += "]}]}";
        auto& root = h.spawn(R"({"name": "start", "children": [)" + nav + extra + "]}");
        h.world().step();
        return root;
    }
    shell::NavigationManager& nav() { return shell::NavigationManager::instance(); }
    // Names of the screen copies now in the scene (roots other than the start scene).
    std::vector<std::string> screens() const {
        std::vector<std::string> names;
        // A replaced screen may still be among the roots while its removal is pending, so it is
        // left out here. Tests that need to know it is really gone count the roots instead.
        for (auto& r : h.world().roots())
            if (r->name() != "start" && !r->destroyPending()) names.push_back(r->name());
        return names;
    }
    // The press takes effect in the step that follows, so a caller can check the result straight
    // away.
    void back() {
        h.world().keys().pressBack();
        h.world().step();
    }
    Harness h;
};

using Stack = std::vector<shell::GameScene>;

// A web page's packs: a screen is here once its file is no longer on its way.
class Packs : public tb::AssetDelivery {
  public:
    // Files named here count as still coming and all others as arrived. Clearing the set makes
    // everything arrive at once.
    std::set<std::string> onTheirWay;
    // Keeps repeats and order, so a test can tell one request from the same request made in every
    // frame.
    std::vector<std::string> askedFirst;
    bool coming(const std::string& file) const override { return onTheirWay.count(file) > 0; }
    bool arrived(const std::string& file) const override { return !coming(file); }
    void askFirst(const std::string& file) override { askedFirst.push_back(file); }
};

}  // namespace

// A screen whose pictures are still on their way is asked for first and shown once they have
// arrived; the running screen plays on meanwhile, and the history has only what was shown.
TEST_F(Navigation, AScreenOnItsWayIsShownWhenItArrives) {
    Packs packs;
    packs.onTheirWay = {"scenes/nav_l3.json"};
    // The session keeps a pointer to this local object, and the harness outlives the test body.
    // That is why the delivery is set back to null at the end, and why the checks in between are
    // EXPECTs, which do not return early and skip that reset.
    h.session().templates().setDelivery(&packs);
    start();
    nav().SetGameScene(shell::GameScene::LEVEL3);
    // Five frames pass while the file is on its way, yet the checks below want a single request
    // and a single "screen-waits" event.
    for (int i = 0; i < 5; ++i) h.world().step();
    EXPECT_EQ(screens(), (std::vector<std::string>{"menu"}));
    EXPECT_EQ(packs.askedFirst, (std::vector<std::string>{"scenes/nav_l3.json"}));
    EXPECT_EQ(h.events("screen-waits"), (std::vector<std::string>{"LEVEL3"}));
    EXPECT_EQ(nav().navigationStack, Stack{shell::GameScene::MAINMENU});
    packs.onTheirWay.clear();
    h.world().step();
    h.world().step();
    EXPECT_EQ(screens(), (std::vector<std::string>{"l3"}));
    EXPECT_EQ(nav().navigationStack, (Stack{shell::GameScene::MAINMENU, shell::GameScene::LEVEL3}));
    h.session().templates().setDelivery(nullptr);
}

// Back, or another screen asked for, while one waits replaces the waiting one: it is not shown
// later out of the blue.
TEST_F(Navigation, BackWhileAScreenWaitsForgetsIt) {
    Packs packs;
    packs.onTheirWay = {"scenes/nav_l3.json"};
    h.session().templates().setDelivery(&packs);
    start();
    // Selection is shown first so that the back key has somewhere to go: with LEVEL3 waiting, back
    // must act on the screen that is running and lead to the menu.
    nav().SetGameScene(shell::GameScene::SELECTION);
    h.world().step();
    nav().SetGameScene(shell::GameScene::LEVEL3);
    h.world().step();
    back();
    EXPECT_EQ(screens(), (std::vector<std::string>{"menu"}));
    packs.onTheirWay.clear();
    // Now that the file has arrived, a request that was still remembered would show the level
    // within these frames.
    for (int i = 0; i < 3; ++i) h.world().step();
    EXPECT_EQ(screens(), (std::vector<std::string>{"menu"}));
    EXPECT_EQ(h.events("screen"), (std::vector<std::string>{"MAINMENU", "SELECTION", "MAINMENU"}));
    h.session().templates().setDelivery(nullptr);
}

TEST_F(Navigation, StartShowsTheMainMenuWithAHistoryOfExactlyIt) {
    start();
    EXPECT_EQ(screens(), (std::vector<std::string>{"menu"}));
    EXPECT_EQ(nav().navigationStack, Stack{shell::GameScene::MAINMENU});
    // Starting the navigator also sets up the display, so these values are checked along with the
    // first screen.
    EXPECT_EQ(h.session().display().lastWidth, 1024);
    EXPECT_EQ(h.session().display().lastHeight, 768);
    EXPECT_TRUE(h.session().display().lastFullScreen);
    EXPECT_EQ(h.session().display().sleepTimeout, -1);
    EXPECT_EQ(h.events("screen"), (std::vector<std::string>{"MAINMENU"}));
}

TEST_F(Navigation, LaunchSceneFromTheData) {
    start("", R"( "launchScene": "SELECTION",)");
    EXPECT_EQ(screens(), (std::vector<std::string>{"select"}));
}

TEST_F(Navigation, BackKeyWalksFromALevelToSelectionToTheMenuAndStopsThere) {
    start();
    // The level is opened straight from the menu, without passing through Selection. Back still
    // leads to Selection, so the way back follows from the kind of screen that is running and not
    // from the history.
    nav().SetGameScene(shell::GameScene::LEVEL3);
    h.world().step();
    EXPECT_EQ(screens(), (std::vector<std::string>{"l3"}));
    back();
    EXPECT_EQ(screens(), (std::vector<std::string>{"select"}));
    back();
    EXPECT_EQ(screens(), (std::vector<std::string>{"menu"}));
    for (int i = 0; i < 3; ++i) back();
    EXPECT_EQ(screens(), (std::vector<std::string>{"menu"}));
    // Going back adds to the history instead of shortening it: the two backs that changed the
    // screen appended SELECTION and MAINMENU, and the three pressed on the menu appended nothing.
    EXPECT_EQ(nav().navigationStack,
              (Stack{shell::GameScene::MAINMENU, shell::GameScene::LEVEL3,
                     shell::GameScene::SELECTION, shell::GameScene::MAINMENU}));
}

TEST_F(Navigation, TwoChangesInOneFrameLeaveOneScreen) {
    start();
    nav().SetGameScene(shell::GameScene::SELECTION);
    nav().SetGameScene(shell::GameScene::LEVEL0);
    h.world().step();
    EXPECT_EQ(screens(), (std::vector<std::string>{"l0"}));
    // The start scene and l0 make two. Since screens() passes over objects about to be destroyed,
    // this count is what shows that the menu and the Selection copy have truly gone.
    EXPECT_EQ(h.world().roots().size(), 2u);
}

TEST_F(Navigation, ReplaceSceneIsSetGameSceneAndWithClearEmptiesTheHistory) {
    start();
    nav().ReplaceScene(shell::GameScene::SELECTION);
    h.world().step();
    const auto viaReplace = screens();
    const auto historyReplace = nav().navigationStack;
    // Returns to the menu first, so that SetGameScene starts from the same screen as ReplaceScene
    // did. The history was copied before this, as these calls add to it.
    nav().SetGameScene(shell::GameScene::MAINMENU);
    nav().SetGameScene(shell::GameScene::SELECTION);
    h.world().step();
    EXPECT_EQ(screens(), viaReplace);
    EXPECT_EQ(historyReplace, (Stack{shell::GameScene::MAINMENU, shell::GameScene::SELECTION}));
    nav().ReplaceSceneWithClear(shell::GameScene::SELECTION);
    // No step is needed before this check: the history is cleared and refilled within the call
    // itself.
    EXPECT_EQ(nav().navigationStack, Stack{shell::GameScene::SELECTION});
}

TEST_F(Navigation, ASecondNavigatorLogsThenRemovesItsOwnObject) {
    start(R"(, {"name": "Second", "components": [{"type": "NavigationManager", "mainMenu": "@scenes/nav_menu.json"}]})");
    // Both navigators log before the second one gives way, hence two equal lines. The second then
    // takes its whole object with it, and the menu is shown once, not twice.
    EXPECT_EQ(h.events("log"), (std::vector<std::string>{"Awake Called", "Awake Called"}));
    EXPECT_EQ(h.world().findByName("Second"), nullptr);
    EXPECT_EQ(screens(), (std::vector<std::string>{"menu"}));
    EXPECT_EQ(nav().gameObject().name(), "NavigationManager");
}

TEST_F(Navigation, ScreenCopiesAreRootsNamedAsTheirTemplates) {
    start();
    for (shell::GameScene s :
         {shell::GameScene::SELECTION, shell::GameScene::LEVEL8, shell::GameScene::LEVEL0}) {
        nav().SetGameScene(s);
        h.world().step();
        // Fetched anew on each turn, because every change of screen makes another copy and the
        // earlier pointer would refer to one that has been replaced.
        tb::GameObject* running = nav().runningScene.get();
        ASSERT_TRUE(running);
        EXPECT_EQ(running->parent(), nullptr);
        EXPECT_TRUE(running->activeInHierarchy()) << "stored inactive, shown by the navigator";
        EXPECT_TRUE(running->getComponent<tb::Canvas>().cameraSet);
    }
    EXPECT_EQ(screens(), (std::vector<std::string>{"l0"}));
}
