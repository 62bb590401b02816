// Which addresses the game hands to the browser.
#include <gtest/gtest.h>

#include "platform/device/url_check.h"

namespace hf {
namespace {

struct UrlCase {
  const char* url;
  bool opens;
};

class UrlCheckTest : public testing::TestWithParam<UrlCase> {};

TEST_P(UrlCheckTest, OnlyHttpAndHttpsWithAHostOpen) {
  std::string why;
  EXPECT_EQ(isOpenableUrl(GetParam().url, &why), GetParam().opens) << GetParam().url;
  EXPECT_EQ(why.empty(), GetParam().opens) << "a refusal says why; an accepted URL has no reason";
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UrlCheckTest,
    testing::Values(UrlCase{"https://play.google.com/store/apps/details?id=com.quarrelbrook.hornfield", true},
                    UrlCase{"http://example.com", true}, UrlCase{"HTTPS://Example.COM/x", true},
                    UrlCase{"https://example.com:8443/path#frag", true}, UrlCase{"https://user@example.com/", true},
                    UrlCase{"https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fx.y", true},
                    UrlCase{"", false}, UrlCase{"example.com", false}, UrlCase{"file:///etc/passwd", false},
                    UrlCase{"javascript:alert(1)", false}, UrlCase{"ftp://example.com", false},
                    UrlCase{"market://details?id=x", false}, UrlCase{"https://", false},
                    UrlCase{"https:///path", false}, UrlCase{"http:/example.com", false},
                    UrlCase{" https://example.com", false}, UrlCase{"https://exa mple.com", false},
                    UrlCase{"https://example.com/\n", false}, UrlCase{"https://:80/", false}));

}  // namespace
}  // namespace hf
