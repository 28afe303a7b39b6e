#include "catalogue/mod_description.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/mod_descriptions_so.h"
#include "catalogue/mod_images_so.h"

namespace {

using Template_28::Core::ModDescription;
using Template_28::Core::ModDescriptionsSO;
using Template_28::Core::ModImage;
using Template_28::Core::ModImagesSO;
using Template_28::Core::TranslatedText;

struct SaveNameCase {
  const char* fileName;
  const char* saveName;
};

TEST(ModDescriptionSaveName, FollowsTheRule) {
  const SaveNameCase cases[] = {
      {"01_Castle.pack", "Castle .pack"},
      {"7_Big_Castle.hd.pack", "Big_Castle.hd .pack"},  // later underscores stay, last dot only
      {"a_b.c", "b .c"},                                // one-character prefix
      {"x.y_Castle.mcpack", "Castle .mcpack"},          // a dot before the underscore is dropped
      {"p_.mcpack", " .mcpack"},                        // nothing before the dot is still a name
      {"p_name.", "name ."},
      {"12_Über Haus.mcaddon", "Über Haus .mcaddon"},
  };
  for (const auto& c : cases) {
    const ModDescription mod(c.fileName);
    EXPECT_EQ(mod.GetSaveName(), c.saveName) << c.fileName;
    EXPECT_EQ(mod.GetSaveName(), mod.GetSaveName()) << "stable across calls: " << c.fileName;
    EXPECT_EQ(mod.GetFileName(), c.fileName);
  }
}

TEST(ModDescriptionSaveName, RefusesNamesWithoutTheForm) {
  const char* bad[] = {
      "",                // nothing at all
      "Castle.mcpack",   // no underscore
      "_Castle.mcpack",  // empty prefix
      "01_Castle",       // no dot after the underscore
      "x.y_Castle",      // the only dot is before the underscore
      "01_",             // nothing after the underscore
  };
  for (const char* name : bad) {
    EXPECT_THROW((void)ModDescription(name).GetSaveName(), std::out_of_range) << name;
  }
}

TEST(ModDescriptionsLookup, ReturnsTheEntryAtThePositionAndRefusesOthers) {
  ModDescriptionsSO catalogue;
  catalogue.data = {ModDescription("01_A.mcpack"), ModDescription("02_B.mcpack"),
                    ModDescription("03_C.mcpack")};
  catalogue.subMods = {ModDescription("s_Sub.mcpack")};

  EXPECT_EQ(catalogue.GetByID(0).GetFileName(), "01_A.mcpack");
  EXPECT_EQ(catalogue.GetByID(2).GetFileName(), "03_C.mcpack");
  EXPECT_EQ(&catalogue.GetByID(1), &catalogue.data[1]) << "shared by reference, not copied";
  EXPECT_EQ(catalogue.GetSubModByID(0).GetFileName(), "s_Sub.mcpack");

  for (int id : {-1, 3, 100, -100}) {
    EXPECT_THROW(catalogue.GetByID(id), std::out_of_range) << id;
  }
  for (int id : {-1, 1}) {
    EXPECT_THROW(catalogue.GetSubModByID(id), std::out_of_range) << id;
  }
}

TEST(ModDescriptionsLookup, EmptyListsHaveNoEntryZero) {
  const ModDescriptionsSO empty;
  EXPECT_THROW(empty.GetByID(0), std::out_of_range);
  EXPECT_THROW(empty.GetSubModByID(0), std::out_of_range);
}

// An entry keeps every field in one packed block: each comes back as it was
// written, whatever its length (lengths of one, two and three bytes) or
// content, and a hash of 64 digits of one case, held as its bytes, comes back
// in its case.
TEST(ModDescriptionFields, ComeBackAsWritten) {
  const std::string lower = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  const std::string upper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
  const std::string digits(64, '7');
  const std::string mixed = "Ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  const std::string longName = "01_" + std::string(300, 'n') + ".mcpack";
  const std::string longText(70000, 't');
  std::vector<std::string> manyPictures;
  for (int i = 0; i < 200; ++i) manyPictures.push_back(std::to_string(i) + ".png");
  const struct {
    std::string fileName;
    std::string sha256;
    std::vector<std::string> gallery;
    std::string title;
    std::string description;
  } cases[] = {
      {"01_Castle.mcpack", lower, {"castle_1.png", "castle_2.png"}, "Castle", ""},
      {"02_Bridge.mcpack", upper, {"bridge.png"}, "Bridge", "Long bridges."},
      {"03_Tower.mcpack", digits, {}, "", ""},  // no gallery, no texts
      {"04_Mixed.mcpack", mixed, {"a.png"}, "Mixed", ""},
      {"05_None.mcpack", "", {"a.png"}, "None", ""},  // no hash
      {"06_Short.mcpack", lower.substr(1), {"a.png"}, "Short", ""},
      {"07_Long.mcpack", lower + "0", {"a.png"}, "Long", ""},
      {"08_Odd.mcpack", "not a hash at all", {""}, "Odd", ""},
      {longName, lower, {longName, "", std::string(20000, 'g')}, longText, longText},
      {"09_Many.mcpack", lower, manyPictures, std::string("a\0b", 3), ""},
      {"", "", {}, "", ""},
  };
  for (const auto& c : cases) {
    const ModDescription mod(
        c.fileName, TranslatedText::English(c.title),
        TranslatedText(TranslatedText::ByCode{{"de", c.title}}),
        c.description.empty() ? TranslatedText() : TranslatedText::English(c.description),
        c.gallery, c.sha256);
    const std::string where = c.fileName.substr(0, 20);
    EXPECT_EQ(mod.GetFileName(), c.fileName) << where;
    EXPECT_EQ(mod.GetSha256(), c.sha256) << where;
    EXPECT_EQ(mod.title().In("en"), c.title) << where;
    EXPECT_EQ(mod.summary().Find("de"), std::optional<std::string_view>(c.title)) << where;
    EXPECT_EQ(mod.description().In("en"), c.description) << where;
    EXPECT_EQ(mod.description().empty(), c.description.empty()) << where;
    const auto gallery = mod.gallery();
    EXPECT_EQ(std::vector<std::string>(gallery.begin(), gallery.end()), c.gallery) << where;
    ASSERT_EQ(gallery.size(), c.gallery.size()) << where;
    EXPECT_EQ(gallery.empty(), c.gallery.empty()) << where;
    if (!c.gallery.empty()) {
      EXPECT_EQ(gallery.front(), c.gallery.front()) << where;
      EXPECT_EQ(gallery[c.gallery.size() - 1], c.gallery.back()) << where;
    }
    EXPECT_THROW(gallery[c.gallery.size()], std::out_of_range) << where;
  }

  const ModDescription none;
  EXPECT_EQ(none.GetFileName(), "");
  EXPECT_EQ(none.GetSha256(), "");
  EXPECT_TRUE(none.title().empty());
  EXPECT_TRUE(none.gallery().empty());
}

// Entries read together share large pieces of memory; what is read from an
// entry stays valid as long as the entry or any copy of it lives, however
// the entries are moved and whichever goes first.
TEST(ModDescriptionFields, StayValidThroughMovesAndCopies) {
  std::vector<ModDescription> copies;
  std::vector<std::string_view> titles;
  {
    Template_28::Core::EntryBlocks blocks;
    std::vector<ModDescription> list;
    const std::vector<std::string> gallery{"p.png"};
    // Enough entries of 1 KB for several pieces, and one too large to share
    // one.
    const std::string padding(1000, '.');
    for (int i = 0; i < 3000; ++i) {
      const std::string name = std::to_string(i) + "_Mod.mcpack";
      const TranslatedText title =
          TranslatedText::English(i == 1500 ? std::string(100000, 'x') : "Mod " + name + padding);
      list.emplace_back(blocks, ModDescription::Fields{name, &title, nullptr, nullptr, &gallery,
                                                       std::string(64, 'a')});
      titles.push_back(list.front().title().In("en"));
    }
    EXPECT_EQ(list[1500].title().In("en").size(), 100000u);
    for (int i = 0; i < 3000; i += 7) copies.push_back(list[static_cast<std::size_t>(i)]);
    ModDescription moved = std::move(list[3]);
    EXPECT_EQ(moved.GetFileName(), "3_Mod.mcpack");
    EXPECT_EQ(list[3].GetFileName(), "") << "a moved-from entry is empty";
    list[4] = list[5];
    EXPECT_EQ(list[4].GetFileName(), "5_Mod.mcpack");
  }
  for (const std::string_view title : titles) {
    EXPECT_EQ(title, "Mod 0_Mod.mcpack" + std::string(1000, '.'));
  }
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const std::string name = std::to_string(7 * i) + "_Mod.mcpack";
    EXPECT_EQ(copies[i].GetFileName(), name);
    EXPECT_EQ(copies[i].GetSha256(), std::string(64, 'a'));
    EXPECT_EQ(copies[i].gallery().front(), "p.png");
    EXPECT_TRUE(copies[i].summary().empty());
  }
}

TEST(ModImagesLookup, CountsAndIndexesTheGallery) {
  const ModImagesSO empty;
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_THROW(empty.GetByID(0), std::out_of_range);

  const ModImagesSO gallery({{"a.png", 1280, 720}, {"b.png", 720, 1280}});
  EXPECT_EQ(gallery.Count(), 2);
  EXPECT_EQ(gallery.GetByID(1).path, "b.png");
  EXPECT_EQ(gallery.GetByID(1).Width(), 720);
  EXPECT_EQ(gallery.GetByID(1).Height(), 1280);
  EXPECT_THROW(gallery.GetByID(2), std::out_of_range);
  EXPECT_THROW(gallery.GetByID(-1), std::out_of_range);
}

}  // namespace
