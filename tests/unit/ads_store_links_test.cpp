// The store links the main menu opens: the host is a setting that must be a plain host name,
// and the window mode's opener passes on nothing but plain web addresses.
#include <gtest/gtest.h>

#include "platform/links/Links.h"

TEST(StoreLinks, TheHostMustBeAPlainHostName) {
    struct Case {
        const char* host;
        bool ok;
    };
    const Case cases[] = {
        {"store.example.org", true}, {"shop.example", true},
        {"localhost:8080", true},    {"", false},
        {"evil.com/path", false},    {"a.com?x=1", false},
        {"a.com#frag", false},       {"user@a.com", false},
        {"a b.com", false},          {"a.com:", false},
        {"a.com:99999", false},      {".a.com", false},
        {"-a.com", false},           {"a.com\n", false},
        {"https://a.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(tb::validHostName(c.host), c.ok) << '"' << c.host << '"';
    EXPECT_FALSE(tb::setStoreHost("bad host"));
    EXPECT_EQ(tb::storeHost(), tb::kBuiltInStoreHost) << "a refused host changes nothing";
    EXPECT_TRUE(tb::setStoreHost("store.example.org"));
    EXPECT_EQ(tb::storeHost(), "store.example.org");
    tb::useBuiltInStoreHost();
    EXPECT_EQ(tb::storeHost(), tb::kBuiltInStoreHost);
}

TEST(StoreLinks, OnlyPlainWebAddressesAreOpened) {
    EXPECT_TRUE(tb::openableAddress(
        "https://store.example.org/store/apps/details?id=com.Wexlorin.Tumblebrook"));
    EXPECT_TRUE(tb::openableAddress("http://localhost:8080/x"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a.com/x y",
                            "https://a.com/\n--x", "--help", "", "ftp://a.com"})
        EXPECT_FALSE(tb::openableAddress(bad)) << bad;
}
