/*
 * Splits each script line into words and hands the words after the first to the command registered
 * under the first. Commands move the world in whole frames through step(), which calls the guard
 * before each one, and the checks compare the live world or what the trace listener has heard so
 * far. Object names become objects in find(), and resolve() turns a miss into a failure. Failures
 * and stops travel as exceptions up to run(), which prints them and returns the exit status.
 */
#include "engine/script/ScriptRunner.h"

#include <charconv>
#include <limits>
#include <sstream>

#include "engine/core/Numbers.h"
#include "engine/save/Prefs.h"

namespace tb {

namespace {


void expectArgs(const std::vector<std::string>& args, size_t n, const char* usage) {
    if (args.size() != n) throw ScriptFailure(std::string("usage: ") + usage);
}

}  // namespace

// A `#` inside a word stays part of it, so `tap Star#2 # second` gives "tap" and "Star#2".
std::vector<std::string> splitScriptLine(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        if (w[0] == '#') break;
        words.push_back(w);
    }
    return words;
}

// The listener holds `this` and writes to members, so it is removed before those members are
// destroyed.
ScriptRunner::~ScriptRunner() { Trace::global().unlisten(listener_); }

ScriptRunner::ScriptRunner(World& world) : world_(world) {
    listener_ = Trace::global().listen([this](const TraceEvent& e) {
        // A later screen overwrites the earlier one, while cues gather in a set until the next
        // `expect cue`.
        if (e.kind == "screen") lastScreen_ = e.detail;
        if (e.kind == "cue") cuesSinceCheck_.insert(e.detail);
    });
    addCommand("wait", [](ScriptRunner& r, const std::vector<std::string>& a) {
        expectArgs(a, 1, "wait SECONDS");
        const auto s = parseNumber(a[0], 0, kMaxWaitSeconds);
        if (!s)
            throw ScriptFailure("wait takes 0 to " +
                                std::to_string(static_cast<long long>(kMaxWaitSeconds)) +
                                " seconds, not \"" + a[0] + "\"");
        r.advance(*s);
    });
    addCommand("back", [](ScriptRunner& r, const std::vector<std::string>& a) {
        expectArgs(a, 0, "back");
        // The press comes before the frame, because a frame collects its input as it begins.
        r.world().keys().pressBack();
        r.step();
    });
    addCommand("expect", [](ScriptRunner& r, const std::vector<std::string>& a) {
        if (a.empty()) throw ScriptFailure("usage: expect screen|active|inactive|pref|cue ...");
        const std::string& what = a[0];
        if (what == "screen") {
            expectArgs(a, 2, "expect screen NAME");
            const std::string& shown = r.lastScreen_;
            if (shown != a[1])
                throw ScriptFailure("expected screen " + a[1] + ", the screen is " + (shown.empty() ? "none" : shown));
        } else if (what == "active" || what == "inactive") {
            expectArgs(a, 2, "expect active|inactive NAME");
            // Inactive objects must be found too, or `expect inactive` could never pass. A name
            // that matches nothing fails either check.
            GameObject& o = r.resolve(a[1], false);
            const bool want = what == "active";
            if (o.activeInHierarchy() != want)
                throw ScriptFailure(o.path() + " is " + (want ? "inactive" : "active"));
        } else if (what == "pref") {
            expectArgs(a, 3, "expect pref KEY VALUE");
            const auto want = parseWholeNumber(a[2], std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max());
            if (!want)
                throw ScriptFailure("expected a 32-bit whole number, got \"" + a[2] + "\"");
            const int32_t have = r.world().prefs().getInt(a[1]);
            if (have != *want)
                throw ScriptFailure("pref " + a[1] + " is " + std::to_string(have) + ", expected " +
                                    a[2]);
        } else if (what == "cue") {
            expectArgs(a, 2, "expect cue METHOD");
            const bool found = r.cuesSinceCheck_.count(a[1]) > 0;
            // Cleared whether or not the check passes, and for every cue, not just the named one.
            // After cues A and B, `expect cue A` followed at once by `expect cue B` fails on the
            // second line.
            r.cuesSinceCheck_.clear();
            if (!found) throw ScriptFailure("cue " + a[1] + " did not play since the previous expect cue");
        } else {
            throw ScriptFailure("unknown expectation \"" + what + "\" (screen, active, inactive, pref, cue)");
        }
    });
}

void ScriptRunner::addCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

void ScriptRunner::advance(double seconds) {
    // 64 bits are needed: at 60 frames per second the longest wait, 1e8 seconds, is 6e9 frames.
    const int64_t frames = framesFor(seconds);
    for (int64_t i = 0; i < frames; ++i) step();
}

void ScriptRunner::step() {
    // A guard that throws leaves the world at the end of the previous frame, never halfway through
    // one.
    if (guard_) guard_();
    world().step();
}

// Takes the name apart from the right: "Star#2/1/0" gives steps 1 and 0, then nth 2, then the name
// "Star". The result is child 0 of child 1 of the second Star.
GameObject* ScriptRunner::find(const std::string& name, bool activeOnly) const {
    std::string head = name;
    std::vector<size_t> steps;
    // Child steps: "name#2/1/0".
    for (size_t slash = head.find('/'); slash != std::string::npos; slash = head.find('/')) {
        std::string rest = head.substr(slash + 1);
        head = head.substr(0, slash);
        std::istringstream parts(rest);
        std::string part;
        while (std::getline(parts, part, '/')) {
            size_t index = 0;
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            // The whole part must be digits, so "1x", "-1" or the empty part in "Star//1" throws,
            // although an object that is merely absent gives nullptr.
            if (ec != std::errc() || p != part.data() + part.size()) throw ScriptFailure("bad child step \"" + part + "\" in " + name);
            steps.push_back(index);
        }
        break;
    }
    int nth = 1;
    // A suffix counts only when it is a whole number from 1 up. Otherwise it stays in the name:
    // "Star#x" and "Star#0" are searched for as written, with nth 1.
    if (auto hash = head.rfind('#'); hash != std::string::npos && hash + 1 < head.size()) {
        const std::string number = head.substr(hash + 1);
        int n = 0;
        auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
        if (ec == std::errc() && p == number.data() + number.size() && n >= 1) {
            nth = n;
            head = head.substr(0, hash);
        }
    }
    GameObject* o = head.rfind("tag:", 0) == 0 ? world().findByTag(head.substr(4), nth, activeOnly)
                                               : world().findByName(head, nth, activeOnly);
    for (size_t i : steps) {
        // Tested before every step, so it covers both a search that found nothing and an index
        // past the last child.
        if (!o || i >= o->childCount()) return nullptr;
        o = &o->child(i);
    }
    // The search respected activeOnly, but the child steps after it can end on an inactive object.
    if (o && activeOnly && !o->activeInHierarchy()) return nullptr;
    return o;
}

GameObject& ScriptRunner::resolve(const std::string& name, bool activeOnly) const {
    if (GameObject* o = find(name, activeOnly)) return *o;
    throw ScriptFailure(std::string("no ") + (activeOnly ? "active " : "") + "object \"" + name + "\"");
}

void ScriptRunner::runLine(const std::string& line) {
    std::vector<std::string> words = splitScriptLine(line);
    if (words.empty()) return;
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) throw ScriptFailure("unknown command \"" + words[0] + "\"");
    // Handlers get only the arguments, so the counts given to expectArgs leave out the command
    // name.
    words.erase(words.begin());
    it->second(*this, words);
}

int ScriptRunner::run(std::istream& script, std::ostream& err) {
    std::string line;
    line_ = 0;
    while (std::getline(script, line)) {
        // Blank and comment lines count too, so the reported number matches the script's own line.
        ++line_;
        try {
            runLine(line);
        } catch (const ScriptFailure& e) {
            err << "script line " << line_ << ": " << e.what() << "\n";
            return 1;
        } catch (const ScriptStopped& e) {
            err << e.what() << " during script line " << line_ << "\n";
            return e.status();
        }
    }
    return 0;
}

}  // namespace tb
