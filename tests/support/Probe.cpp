#include "support/Probe.h"

#include "support/Harness.h"

namespace tbtest {

std::vector<std::string>& Probe::log() {
    static std::vector<std::string> l;
    return l;
}

tb::Routine Probe::twoSteps() {
    co_await tb::wait(1.0);
    note("step1");
    co_await tb::wait(1.0);
    note("step2");
}

tb::Routine Probe::failsAfterOneSecond() {
    co_await tb::wait(1.0);
    note("before-missing");
    other->setActive(false);
    note("after-missing");
}

void registerProbe() {
    registerTestClass<Probe>("Probe", [](tb::Registry::Builder<Probe>& b) {
        b.method("ping", &Probe::ping)
            .method("touchOther", &Probe::touchOther)
            .routine("twoSteps", &Probe::twoSteps);
    });
}

}  // namespace tbtest
