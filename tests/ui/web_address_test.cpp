#include "ui/web_address.h"

#include <gtest/gtest.h>

TEST(WebAddress, OnlyHttpAndHttpsAddressesOpen) {
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://crates.io/crates/serde", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"ftp://example.org", false},
        {" https://example.org", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::is_web_address(c.address), c.opens) << c.address;
}
