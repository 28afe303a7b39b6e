#include "engine/sha256.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/scratch_dir.h"

namespace {

using Platform::Sha256;

TEST(Sha256Test, GivesTheStandardDigestsWhetherFedAtOnceOrInPieces) {
  const struct {
    std::string data;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sha256::Of(c.data), c.digest) << c.data.size() << " bytes";
    Sha256 pieces;
    for (std::size_t at = 0; at < c.data.size(); at += 777) {
      pieces.Update(c.data.data() + at, std::min<std::size_t>(777, c.data.size() - at));
    }
    EXPECT_EQ(pieces.HexDigest(), c.digest) << c.data.size() << " bytes in pieces";
  }
}

TEST(Sha256Test, HashesAFileAcrossReadChunksAndNamesOneItCannotRead) {
  DesktopTest::ScratchDir dir;
  const std::string content(3 * (1 << 20) + 5, 'x');
  EXPECT_EQ(Platform::Sha256OfFile(dir.Write("big", content)), Sha256::Of(content));
  try {
    Platform::Sha256OfFile(dir.File("missing"));
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(dir.File("missing")), std::string::npos) << e.what();
  }
}

TEST(Sha256Test, TellsDigestsFromOtherTextAndComparesThemWhateverTheCase) {
  const std::string digest = Sha256::Of("abc");
  std::string upper = digest;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const struct {
    std::string text;
    bool isDigest;
  } forms[] = {
      {digest, true},
      {upper, true},
      {digest.substr(1), false},
      {digest + "a", false},
      {"", false},
      {std::string(64, 'g'), false},
      {" " + digest.substr(1), false},
  };
  for (const auto& f : forms) EXPECT_EQ(Platform::IsSha256Hex(f.text), f.isDigest) << f.text;

  EXPECT_TRUE(Platform::SameSha256(digest, upper));
  EXPECT_FALSE(Platform::SameSha256(digest, Sha256::Of("abd")));
  EXPECT_FALSE(Platform::SameSha256("", "")) << "nothing is not a digest of anything";
  EXPECT_FALSE(Platform::SameSha256("zz", "zz"));
}

}  // namespace
