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

// What a look at the address would miss: hidden and direction-changing characters, broken UTF-8,
// hosts and ports no browser would read the same way.
INSTANTIATE_TEST_SUITE_P(
    HiddenOrMalformed, UrlCheckTest,
    testing::Values(UrlCase{"https://example.com/\xe2\x80\xa8x", false},   // line separator
                    UrlCase{"https://example.com/\xe2\x80\xae/moc.live", false},  // right-to-left override
                    UrlCase{"https://example.com/\xe2\x81\xa6x", false},   // left-to-right isolate
                    UrlCase{"https://exa\xe2\x80\x8bmple.com", false},     // zero-width space
                    UrlCase{"https://example.com/\xc2\xa0", false},         // no-break space
                    UrlCase{"https://example.com/\xe3\x80\x80", false},    // ideographic space
                    UrlCase{"https://example.com/\xc2\x85", false},         // a C1 control
                    UrlCase{"https://example.com/\xff", false},              // not UTF-8 at all
                    UrlCase{"https://example.com/\xc0\xaf", false},         // overlong slash
                    UrlCase{"https://example.com/\xed\xa0\x80", false},    // a lone surrogate
                    UrlCase{"https://example.com/\xe2\x82", false},         // cut-off sequence
                    UrlCase{"https://example.com/caf\xc3\xa9", true},       // plain UTF-8 in the path
                    UrlCase{"https://b\xc3\xbc" "cher.de/", false},            // hosts are ASCII (punycode)
                    UrlCase{"https://xn--bcher-kva.de/", true}, UrlCase{"https://exa_mple.com", false},
                    UrlCase{"https://-example.com", false}, UrlCase{"https://example-.com", false},
                    UrlCase{"https://example..com", false}, UrlCase{"https://.example.com", false},
                    UrlCase{"https://example.com./", true}, UrlCase{"https://1.2.3.4/", true},
                    UrlCase{"https://[::1]:8080/", true}, UrlCase{"https://[::1/", false},
                    UrlCase{"https://[zz::1]/", false}, UrlCase{"https://[::1]x/", false},
                    UrlCase{"https://example.com:0/", false}, UrlCase{"https://example.com:65536/", false},
                    UrlCase{"https://example.com:65535/", true}, UrlCase{"https://example.com:8a/", false},
                    UrlCase{"https://example.com:/", false}, UrlCase{"https://example.com:1:2/", false},
                    UrlCase{"https://example.com\\@evil.com/", false},  // a browser opens example.com
                    UrlCase{"https://user:pw@example.com/", true}));

}  // namespace
}  // namespace hf
