#include "platform/http.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UrlForLogTest, TakesOutUserAndPasswordAndNothingElse) {
  const struct {
    const char* url;
    const char* logged;
  } cases[] = {
      {"https://example.org/addons/a.mcpack", "https://example.org/addons/a.mcpack"},
      {"https://reader:s3cret@example.org/a.mcpack", "https://***@example.org/a.mcpack"},
      {"http://reader@example.org:8080/a?x=1", "http://***@example.org:8080/a?x=1"},
      {"http://us%40er:p@ss@example.org/", "http://***@example.org/"},
      {"https://example.org/path/with@sign", "https://example.org/path/with@sign"},
      {"https://example.org?mail=a@b", "https://example.org?mail=a@b"},
      {"ftp://reader:s3cret@host", "ftp://***@host"},
      {"reader:s3cret@host/a.mcpack", "***@host/a.mcpack"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::UrlForLog(c.url), c.logged) << c.url;
}

}  // namespace
