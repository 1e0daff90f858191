#include "support/Harness.h"
TEST(Smoke, Boots) { tbtest::Harness h; h.boot(); }
