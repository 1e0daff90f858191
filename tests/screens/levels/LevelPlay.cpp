#include "screens/levels/LevelPlay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/physics/Physics.h"
#include "toolkit/Hint.h"
#include "toolkit/ScreenContract.h"

using namespace kit;

namespace tbtest {

CanvasBox boxOf(const tb::GameObject& o, bool collider) {
    tb::Vec2 c = o.canvasCentre();
    tb::Vec2 size = o.transform().size;
    if (collider)
        if (const auto* b = o.findComponent<tb::BoxCollider2D>()) {
            if (b->size.x > 0 || b->size.y > 0) size = b->size;
            c = {c.x + b->offset.x, c.y - b->offset.y};
        }
    const tb::Vec3 s = o.worldScale();
    const float w = size.x * std::abs(s.x) / 2, h = size.y * std::abs(s.y) / 2;
    return {c.x - w, c.y - h, c.x + w, c.y + h};
}

std::string repeated(const std::string& line, int times) {
    const std::string one = !line.empty() && line.back() == '\n' ? line : line + "\n";
    std::string out;
    for (int i = 0; i < times; ++i) out += one;
    return out;
}

void walk(const tb::GameObject& o, const std::function<void(const tb::GameObject&)>& visit) {
    visit(o);
    for (auto& c : o.children()) walk(*c, visit);
}

std::string tapsOnEverything(const tb::GameObject& screen,
                             const std::function<bool(const tb::GameObject&)>& leaveOut) {
    std::map<std::string, int> seen;
    std::string script;
    std::function<void(const tb::GameObject&)> visit = [&](const tb::GameObject& o) {
        if (!o.activeSelf()) return;
        const int n = ++seen[o.name()];
        const tb::Vec2 at = o.canvasCentre();
        const bool onCanvas =
            at.x > 0 && at.y > 0 && at.x < tb::kCanvasWidth && at.y < tb::kCanvasHeight;
        if (o.findComponent<tb::Image>() && onCanvas && !(leaveOut && leaveOut(o)))
            script += "tap " + o.name() + "#" + std::to_string(n) + "\n";
        for (auto& c : o.children()) visit(*c);
    };
    visit(screen);
    return script;
}

std::string dropName(const ::testing::TestParamInfo<WrongDrop>& info) {
    return caseName(info.param.drag);
}

std::string caseName(std::string text) {
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return text;
}

namespace {

void describe(const tb::GameObject& o, const std::vector<std::string>& ignore, std::string& s) {
    if (std::find(ignore.begin(), ignore.end(), o.name()) != ignore.end()) return;
    // A hint hand comes and goes with the child's pauses; it is a look, not what the child did.
    if (o.findComponent<Hint>()) return;
    s += o.name();
    s += o.activeSelf() ? '+' : '-';
    if (const auto* img = o.findComponent<tb::Image>()) s += img->enabled() ? 'i' : 'o';
    if (const auto* b = o.findComponent<tb::Button>()) s += b->enabled() ? 'b' : 'n';
    if (const auto* c = o.findComponent<tb::Collider2D>()) s += c->enabled() ? 'c' : 'x';
    if (const auto* t = o.findComponent<ApplicatorListener>()) {
        s += t->enabled() ? 't' : 'u';
        s += '[' + std::to_string(t->counter) + ',' + std::to_string(t->shovelCount) + ',' +
             std::to_string(t->showerCount) + ']';
        const tb::Vec2 at = o.anchoredPosition();
        s += '@' + std::to_string(static_cast<int>(at.x)) + ',' +
             std::to_string(static_cast<int>(at.y));
    }
    s += ' ';
    for (auto& c : o.children()) describe(*c, ignore, s);
}

}  // namespace

std::string sceneState(const tb::GameObject& screen, const std::vector<std::string>& ignore) {
    std::string s;
    describe(screen, ignore, s);
    return s;
}

std::vector<const tb::GameObject*> LevelPlay::toolsAtHand(const std::string& screen) const {
    std::vector<const tb::GameObject*> tools;
    walk(find(screen), [&](const tb::GameObject& o) {
        const auto* image = o.findComponent<tb::Image>();
        if (tb::canBeDragged(o) && image && image->enabled()) tools.push_back(&o);
    });
    return tools;
}

::testing::AssertionResult LevelPlay::toolsRestApart(const std::string& screen) const {
    const std::vector<const tb::GameObject*> tools = toolsAtHand(screen);
    std::vector<const tb::GameObject*> live;
    walk(find(screen), [&](const tb::GameObject& o) {
        if (o.activeInHierarchy()) live.push_back(&o);
    });
    const CanvasBox canvas{0, 0, tb::kCanvasWidth, tb::kCanvasHeight};
    for (size_t i = 0; i < tools.size(); ++i) {
        const tb::GameObject& t = *tools[i];
        if (!boxOf(t).within(canvas))
            return ::testing::AssertionFailure() << t.name() << " reaches off the screen";
        for (size_t j = i + 1; j < tools.size(); ++j)
            if (boxOf(t).overlaps(boxOf(*tools[j])))
                return ::testing::AssertionFailure()
                       << t.name() << " and " << tools[j]->name() << " overlap";
        for (const ToolGroup& group : ApplicatorListener::groups())
            for (const ContactRow& row : group.contact) {
                if (!row.tool.matches(t)) continue;
                for (const tb::GameObject* target : live) {
                    const auto* c = target->findComponent<tb::Collider2D>();
                    if (within(*target, t) || !c || !c->enabled() || !row.target.matches(*target))
                        continue;
                    if (boxOf(t, true).overlaps(boxOf(*target, true)))
                        return ::testing::AssertionFailure()
                               << t.name() << " rests on " << target->name();
                }
            }
    }
    return ::testing::AssertionSuccess();
}

void LevelPlay::open(const std::string& key, const std::string& screen,
                     const std::string& character) {
    g.boot();
    ASSERT_TRUE(g.toSelection(character));
    ASSERT_TRUE(g.toLevel(key));
    ASSERT_TRUE(g.play("expect screen " + screen));
    // The selection's routine makes the screen; its components start in the next frame.
    start = g.lastFrame("screen", screen) + 1;
}

::testing::AssertionResult LevelPlay::playStages(const std::vector<std::string>& stages, int upTo) {
    std::string script;
    for (int i = 0; i < upTo; ++i) script += stages.at(static_cast<size_t>(i));
    return g.play(script);
}

void LevelPlay::stepTo(int64_t frame) {
    if (g.frame() > frame) {
        ADD_FAILURE() << "already at frame " << g.frame() << ", past frame " << frame
                      << " that the test wanted to look at";
        return;
    }
    g.step(static_cast<int>(frame - g.frame()));
}

bool LevelPlay::enabled(const std::string& name, const char* className) const {
    const tb::Component* c = g.find(name).findComponent(className);
    return c && c->enabled();
}

bool LevelPlay::imageOn(const std::string& name) const {
    return g.find(name).getComponent<tb::Image>().enabled();
}

int LevelPlay::alpha(const std::string& name) const {
    return g.find(name).getComponent<tb::Image>().color.a;
}

ApplicatorListener& LevelPlay::tool(const std::string& name) const {
    return g.find(name).getComponent<ApplicatorListener>();
}

int64_t LevelPlay::firstContact(const std::string& tool, const std::string& target) const {
    for (const auto& e : tb::Trace::global().events())
        if (e.kind == "contact" && e.detail == tool + " " + target) return e.frame;
    return -1;
}

int64_t LevelPlay::contact(const std::string& tool, const std::string& target) const {
    return g.lastFrame("contact", tool + " " + target);
}

void LevelPlay::expectNothingChangedBy(const WrongDrop& drop, const std::string& screen) {
    const std::string drag = drop.drag;
    const tb::GameObject& tool = find(drop.tool ? drop.tool : drag.substr(0, drag.find(' ')));
    const tb::Vec2 rest = tool.anchoredPosition();
    const std::string before = sceneState(find(screen));
    ASSERT_TRUE(g.play("drag " + drag + "\nwait 0.5"));
    EXPECT_EQ(sceneState(find(screen)), before);
    EXPECT_EQ(tool.anchoredPosition(), rest);
    EXPECT_EQ(count("cue", "PlaydoneSound"), 0);
}

int LevelPlay::count(const std::string& kind, const std::string& detail) const {
    const auto all = g.events(kind);
    return static_cast<int>(std::count(all.begin(), all.end(), detail));
}

void LevelPlay::send(tb::PointerEvent::Kind kind, tb::Vec2 at, bool step) {
    g.h.world().pointer().queue({kind, at});
    if (step) g.step();
}

void LevelPlay::dragAlong(const std::string& name, const std::vector<tb::Vec2>& path, bool hold) {
    tb::Vec2 from = g.find(name).canvasCentre();
    send(tb::PointerEvent::Kind::Press, from);
    for (const tb::Vec2& to : path) {
        for (int i = 1; i <= 8; ++i) {
            const float k = static_cast<float>(i) / 8.0f;
            send(tb::PointerEvent::Kind::Move,
                 {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
        }
        from = to;
    }
    held_ = from;
    if (!hold) letGo();
}

void LevelPlay::letGo() {
    send(tb::PointerEvent::Kind::Release, held_);
}

void LevelPlay::flick(const std::string& name, const std::string& target) {
    const tb::Vec2 from = g.find(name).canvasCentre();
    const tb::Vec2 to = g.find(target).canvasCentre();
    send(tb::PointerEvent::Kind::Press, from, false);
    send(tb::PointerEvent::Kind::Move, to, false);
    send(tb::PointerEvent::Kind::Release, to, false);
    g.step(2);
}

std::vector<const tb::GameObject*> LevelPlay::hintsShown() const {
    std::vector<const tb::GameObject*> hands;
    for (auto& root : g.h.world().roots())
        walk(*root, [&](const tb::GameObject& o) {
            const auto* image = o.findComponent<tb::Image>();
            if (image && image->sprite == kHintHand && image->enabled() && image->color.a > 0 &&
                o.activeInHierarchy())
                hands.push_back(&o);
        });
    return hands;
}

tb::Vec2 fingertip(const tb::GameObject& hand) {
    // The fingertip is drawn 10 px in from the picture's top and left edges (of its 120).
    const CanvasBox b = boxOf(hand);
    const float k = (b.right - b.left) / 120;
    return {b.left + 10 * k, b.top + 10 * k};
}

const tb::GameObject* LevelPlay::pointedAt(const tb::GameObject& hand) const {
    tb::GameObject* hit = tb::hitTest(g.h.world(), fingertip(hand));
    if (!hit) return nullptr;
    if (const tb::Component* c = tb::findDragHandler(hit)) return &c->gameObject();
    if (const tb::Button* b = tb::findButton(hit)) return &b->gameObject();
    return nullptr;
}

void LevelPlay::tapAt(tb::Vec2 point) {
    send(tb::PointerEvent::Kind::Press, point);
    send(tb::PointerEvent::Kind::Release, point);
}

bool LevelPlay::burstShown(const std::string& name) const {
    for (auto& r : g.h.world().roots())
        if (r->name() == name && !r->destroyPending()) return true;
    return false;
}

bool LevelPlay::moving(const std::string& name) const {
    const auto* runner = g.find(name).findComponent<tb::TweenRunner>();
    if (!runner) return false;
    for (const tb::Tween& t : runner->tweens())
        if (t.request.kind == tb::TweenKind::MoveTo && !t.finished) return true;
    return false;
}

}  // namespace tbtest
