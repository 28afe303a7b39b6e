#include "catalogue/mod_description.h"

#include <gtest/gtest.h>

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
