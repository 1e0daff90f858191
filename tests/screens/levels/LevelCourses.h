#pragma once
// The nine levels' courses as script steps, each with what the child touches for it, played
// from the real start scene by the tests that look at every stage of every level and at every
// level's end.
#include <string>
#include <vector>

#include "screens/levels/LevelPlay.h"

namespace tbtest {

// One thing the child does, and what a hint must point at before it: names or "tag:" tags,
// separated by spaces; any of them will do (any garbage into the bin, any letter).
struct CourseStep {
    std::string script;
    std::string next;
};

struct LevelCourse {
    const char* key;
    const char* screen;
    const char* name;
    std::string opening;  // played first: the level's own opening, until it can be touched
    std::vector<CourseStep> steps;  // the last one, with no script, is the end
};

// The pattern once for each number from `from` to `to`, "%" standing for it.
inline std::string numbered(const std::string& pattern, int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) {
        std::string line = pattern;
        line.replace(line.find('%'), 1, std::to_string(i));
        s += line + "\n";
    }
    return s;
}

inline const std::vector<LevelCourse>& courses() {
    static const std::vector<LevelCourse> all = {
        {"cookingfun",
         "LEVEL0",
         "cake",
         "wait 4\n",
         {{"drag flour to bowl\nwait 1.1\n", "flour"},
          {"drag waterJug to bowl\nwait 1.1\n", "waterJug"},
          {"drag spoon to chocolatepowder\n", "spoon"},
          {"drag spoon to bowl\nwait 1.1\n", "spoon"},
          {"drag chocolate to bowl\nwait 1.1\n", "chocolate"},
          {"drag sugar to bowl\n", "sugar"},
          {"drag egg to bowl\nwait 1.1\n", "egg"},
          {"drag whisk to bowl\nwait 3.1\n", "whisk"},
          {"drag bowl to cakeTray\n", "bowl"},
          {"drag tray to oven\n", "tray"},
          {"tap closedoor\n", "closedoor"},
          {"tap opendoor\n", "opendoor"},
          {"tap powerButton\nwait 5.1\n", "powerButton"},
          {"tap closedoor\n", "closedoor"},
          {"drag bakingtray to cake\n", "bakingtray"},
          {"tap Button2\nwait 2.1\n", "Button1 Button2 Button3"},
          {"", "homeButton"}}},
        {"doghouseRepairing",
         "LEVEL1",
         "doghouse",
         "wait 4\n",
         {{"drag plank to hutplank\nwait 5.1\n", "plank"},
          {"tap hammer\nwait 0.6\n", "hammer"},
          {"tap hammer\nwait 1.4\n", "hammer"},
          {"tap hammer\nwait 0.6\n", "hammer"},
          {"tap hammer\nwait 4\n", "hammer"},
          {"drag brush to 1\n", "brush"},
          {"drag brush to 2\n", "brush"},
          {"drag brush to 3\n", "brush"},
          {"drag brush to 4\nwait 2.1\n", "brush"},
          {"", "homeButton"}}},
        {"fridgeCleaning",
         "LEVEL2",
         "fridge",
         "wait 4\n",
         {{"tap closedoor\n", "closedoor"},
          {repeated("drag tag:garbage to dustbin", 8), "tag:garbage"},
          {numbered("drag soup to tag:dirt#%", 1, 14), "soup"},
          {numbered("drag sponge to tag:dirt#%", 1, 14) + "wait 2.1\n", "sponge"},
          {"drag apple to f1\ndrag banana to f2\ndrag bottle to f3\ndrag bread to f4\n"
           "drag brinjal to f5\ndrag milk to f6\ndrag soda to f7\ndrag tomato to f8\n"
           "drag wine to f9\n",
           "apple banana bottle bread brinjal milk soda tomato wine"},
          {"tap opendoor\nwait 1.1\n", "opendoor"},
          {"tap pbtn\ntap sbtn\n", "pbtn zbtn tbtn cbtn rbtn Bbtn sbtn fbtn"},
          {"tap donebtn\nwait 2.1\n", "donebtn"},
          {"", "homeButton"}}},
        {"dinnerTime",
         "LEVEL3",
         "dinner",
         "wait 4\n",
         {{repeated("drag tag:chair to tag:table", 4), "tag:chair"},
          {"tap cover3\n", "cover1 cover2 cover3 cover4"},
          {"tap coverdoneButton\nwait 1\n", "coverdoneButton"},
          {"drag candle to candleMark\nwait 1\n", "candle"},
          {"drag champagne to champagneMark\nwait 1\n", "champagne"},
          {"drag soup to soupMark\nwait 1\n", "soup"},
          {"drag salad to saladMark\n", "salad"},
          {repeated("drag plate to plate", 4), "plate"},
          {"tap platedoneButton\n", "platedoneButton"},
          {repeated("drag spoon to spoon", 4), "spoon"},
          {"tap spoondoneButton\n", "spoondoneButton"},
          {repeated("drag glass to glass", 4), "glass"},
          {"tap glassdoneButton\nwait 2.1\n", "glassdoneButton"},
          {"", "homeButton"}}},
        {"plantingTime",
         "LEVEL4",
         "planting",
         "wait 4\n",
         {{"drag broom to dirt\nwait 3.5\n", "broom"},
          {repeated("drag shovell to hole", 6) + "wait 3.5\n", "shovell"},
          {"drag plantSeed to hole\nwait 3.5\n", "plantSeed"},
          {repeated("drag shower to hole", 4) + "wait 4.1\n", "shower"},
          {"", "homeButton"}}},
        {"roomCleaning",
         "LEVEL5",
         "room",
         "wait 4\n",
         {{repeated("drag dirt to openbag", 8) + "wait 0.6\n", "dirt"},
          {"drag closebag to dustbin\nwait 3.6\n", "closebag"},
          {"drag cleaningtowel to bucket\nwait 0.6\n", "cleaningtowel"},
          {"drag towel to cleaner\nwait 0.6\n", "towel"},
          {repeated("drag cleanercloth to dust", 9) + "wait 2.1\n", "cleanercloth"},
          {"", "homeButton"}}},
        {"dogFeeding",
         "LEVEL6",
         "dog",
         "wait 4\n",
         {{repeated("drag tissue to nosy", 9), "tissue"},
          {repeated("drag sponge to dirt", 12), "sponge"},
          {"drag collar to tornCollar\n", "collar"},
          {"drag comb to dirtydog\n", "comb"},
          {repeated("drag shovel to pou", 2) + "wait 1.5\n", "shovel"},
          {numbered("tap germ%", 1, 5) + "wait 2.1\n", "germ1 germ2 germ3 germ4 germ5"},
          {"drag bottle to water\n", "bottle"},
          {"drag pack to feedbowl\nwait 14\n", "pack"},
          {"", "homeButton"}}},
        {"toiletCleaning",
         "LEVEL7",
         "toilet",
         "wait 4\n",
         {{"tap floorButton\n", "floorButton"},
          {"drag cleaner to floordirt\nwait 2.1\n", "cleaner"},
          {repeated("drag spongebob to foam", 12) + "wait 2.1\n", "spongebob"},
          {repeated("drag wiper to floordirt", 12) + "wait 3.1\n", "wiper"},
          {repeated("drag handle to germs", 5) + "wait 2.1\n", "handle"},
          {repeated("drag toiletCleaner to commodedirt", 12) + "wait 3.1\n", "toiletCleaner"},
          {"tap handle\nwait 8.1\n", "handle"},
          {"", "homeButton"}}},
        {"dishesCleanup",
         "LEVEL8",
         "dishes",
         "wait 4\n",
         {{"drag sinkLid to sinkLid\nwait 2.2\n", "sinkLid"},
          {"drag liquid to liquid\nwait 4\n", "liquid"},
          {"tap taphandle\nwait 12.7\n", "taphandle"},
          {numbered("drag dirtyplate#% to sinkPlates", 1, 5) + "wait 2.2\n", "dirtyplate"},
          {"drag dishCleaner to sinkplate\n", "dishCleaner"},
          {"drag sinkplate to tap\nwait 4.2\n", "sinkplate"},
          {"drag dishCleaner to sinkplate\n", "dishCleaner"},
          {"drag sinkplate to tap\nwait 4.2\n", "sinkplate"},
          {"drag dishCleaner to sinkplate\n", "dishCleaner"},
          {"drag sinkplate to tap\nwait 4.2\n", "sinkplate"},
          {"drag dishCleaner to sinkplate\n", "dishCleaner"},
          {"drag sinkplate to tap\nwait 4.2\n", "sinkplate"},
          {"drag dishCleaner to sinkplate\n", "dishCleaner"},
          {"drag sinkplate to tap\nwait 6.1\n", "sinkplate"},
          {"", "homeButton"}}},
    };
    return all;
}

}  // namespace tbtest
