#include "catalogue/catalogue_loader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/json_error.h"
#include "engine/log.h"
#include "engine/png_header.h"
#include "support/catalogue_fixtures.h"

namespace {

using Template_28::Core::DescriptionOf;
using Template_28::Core::GalleryOf;
using Template_28::Core::LoadCatalogue;
using Template_28::Core::ParseCatalogue;

using TestSupport::PngHeaderBytes;
using TestSupport::TempTree;

constexpr const char* kHash = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

std::string ErrorOf(const std::string& json) {
  try {
    ParseCatalogue(json, "assets/catalogue.json");
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(CatalogueParse, ReadsBothListsInOrder) {
  const auto catalogue = ParseCatalogue(R"({
    "data": [
      {"fileName": "01_Castle.mcpack", "title": "Castle", "summary": "A keep",
       "description": "Walls and towers.", "gallery": ["castle_1.png", "gallery/castle_2.png"],
       "sha256": "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"fileName": "02_Bridge.mcaddon", "gallery": []}
    ],
    "subMods": [{"fileName": "s1_Extra.mcpack"}]
  })",
                                        "catalogue.json");
  ASSERT_EQ(catalogue.data.size(), 2u);
  const auto& castle = catalogue.GetByID(0);
  EXPECT_EQ(castle.GetFileName(), "01_Castle.mcpack");
  EXPECT_EQ(castle.title().In("en"), "Castle");
  EXPECT_EQ(castle.summary().In("en"), "A keep");
  EXPECT_EQ(castle.description().In("en"), "Walls and towers.");
  const auto gallery = castle.gallery();
  EXPECT_EQ(std::vector<std::string>(gallery.begin(), gallery.end()),
            (std::vector<std::string>{"castle_1.png", "castle_2.png"}));
  EXPECT_EQ(castle.GetSha256(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(catalogue.GetByID(1).GetFileName(), "02_Bridge.mcaddon");
  EXPECT_TRUE(catalogue.GetByID(1).title().empty());
  EXPECT_TRUE(catalogue.GetByID(1).GetSha256().empty()) << "the asset checker reports it";
  ASSERT_EQ(catalogue.subMods.size(), 1u);
  EXPECT_EQ(catalogue.GetSubModByID(0).GetFileName(), "s1_Extra.mcpack");
}

// A text written per language is shown in the selected one, and in English
// where that language has none (absent or left empty).
TEST(CatalogueParse, TextsByLanguageFallBackToEnglish) {
  const auto catalogue = ParseCatalogue(R"({"data": [
      {"fileName": "01_Castle.mcpack",
       "title": {"en": "Castle Builder", "de": "Burgenbauer", "ru": "", "pt-BR": "Construtor"},
       "summary": "English only"},
      {"fileName": "02_Bridge.mcpack", "title": {"de": "Brücke"}},
      {"fileName": "03_Tower.mcpack", "title": {"en": "Old", "de": "Turm", "en": "Tower"}}]})",
                                        "catalogue.json");
  const auto& castle = catalogue.GetByID(0);
  const auto& bridge = catalogue.GetByID(1);
  const struct {
    Template_28::Core::TranslatedTextView text;
    const char* code;
    const char* expected;
  } cases[] = {
      {castle.title(), "de", "Burgenbauer"},
      {castle.title(), "pt-BR", "Construtor"},
      {castle.title(), "en", "Castle Builder"},
      {castle.title(), "es", "Castle Builder"},  // no Spanish text
      {castle.title(), "ru", "Castle Builder"},  // an empty one
      {castle.title(), "pt", "Castle Builder"},  // codes match exactly
      {castle.summary(), "de", "English only"},
      {castle.description(), "de", ""},
      {bridge.title(), "de", "Brücke"},
      {bridge.title(), "en", ""},                     // nothing to fall back on
      {catalogue.GetByID(2).title(), "en", "Tower"},  // written twice: the last counts
      {catalogue.GetByID(2).title(), "de", "Turm"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text.In(c.code), c.expected) << c.code;
  ASSERT_TRUE(castle.title().Find("ru"));
  EXPECT_EQ(*castle.title().Find("ru"), "");
  EXPECT_FALSE(castle.title().Find("es"));
}

TEST(CatalogueParse, MalformedJsonNamesFileAndLine) {
  const struct {
    const char* json;
    const char* where;
  } cases[] = {
      {"{\n  \"data\": [\n    {\"fileName\": \"01_A.mcpack\",}\n  ]\n}", "line 3"},
      {"{\n\"data\": [\n\n\n", "line 5"},
      {"", "line 1"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf(c.json);
    EXPECT_NE(error.find("assets/catalogue.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
  }
}

TEST(CatalogueParse, WrongShapeNamesTheEntry) {
  const struct {
    const char* json;
    const char* fragment;
  } cases[] = {
      {R"([])", "top level"},
      {R"({"subMods": []})", "\"data\""},
      {R"({"data": {}})", "data: expected a list"},
      {R"({"data": [{"title": "x"}]})", "data[0]"},
      {R"({"data": [{"fileName": "01_A.mcpack"}, {"fileName": 3}]})", "data[1]"},
      {R"({"data": [{"fileName": "01_A.mcpack", "gallery": "a.png"}]})", "data[0]"},
      {R"({"data": [], "subMods": [{"fileName": "s_A.mcpack", "title": 1}]})", "subMods[0]"},
      {R"({"data": [{"fileName": "01_A.mcpack", "title": ["A"]}]})",
       "data[0].title: expected a text or texts by language"},
      {R"({"data": [{"fileName": "01_A.mcpack", "summary": {"en": "A", "de": 2}}]})",
       "data[0].summary.de: expected a text"},
      {R"({"data": [{"fileName": "01_A.mcpack", "sha256": 12}]})",
       "data[0].sha256: expected a text"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf(c.json);
    EXPECT_NE(error.find("assets/catalogue.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " -> " << error;
  }
}

TEST(CatalogueLoad, ReadsPictureSizesFromTheirHeadersWhenFirstAsked) {
  TempTree assets("catalogue");
  assets.Write("catalogue.json", std::string(R"({"data": [
      {"fileName": "01_A.mcpack", "gallery": ["wide.png", "tall.png", "broken.png"], "sha256": ")") +
                                     kHash + R"("},
      {"fileName": "02_B.mcpack", "gallery": ["tall.png"], "sha256": ")" +
                                     kHash + R"("}]})");
  assets.Write("gallery/wide.png", PngHeaderBytes(1280, 720));
  assets.Write("gallery/tall.png", PngHeaderBytes(720, 1280));
  assets.Write("gallery/broken.png", "not a picture");

  Platform::LogCapture log;
  const auto catalogue = LoadCatalogue(assets.str());
  const auto gallery = GalleryOf(catalogue, 0);
  ASSERT_EQ(gallery.Count(), 3);
  EXPECT_FALSE(log.Contains("broken.png")) << "no picture is opened at load";
  // Read once the loaded files have changed: what the header said when first
  // asked is kept.
  assets.Write("gallery/wide.png", PngHeaderBytes(1920, 1080));
  EXPECT_EQ(gallery.GetByID(0).path, assets.str() + "/gallery/wide.png");
  EXPECT_EQ(gallery.GetByID(0).Width(), 1920);
  assets.Write("gallery/wide.png", PngHeaderBytes(1280, 720));
  EXPECT_EQ(gallery.GetByID(0).Width(), 1920);
  EXPECT_EQ(gallery.GetByID(0).Height(), 1080);
  EXPECT_EQ(gallery.GetByID(1).Width(), 720);
  EXPECT_EQ(gallery.GetByID(1).Height(), 1280);
  EXPECT_EQ(gallery.GetByID(2).Width(), 0) << "an unreadable picture is kept without a size";
  EXPECT_EQ(gallery.GetByID(2).Height(), 0);
  EXPECT_EQ(log.Lines().size(), 1u) << "reported once";
  EXPECT_TRUE(log.Contains("broken.png"));
  EXPECT_EQ(GalleryOf(catalogue, 1).Count(), 1);
  EXPECT_THROW(GalleryOf(catalogue, 2), std::out_of_range);
}

// A gallery name that could leave the gallery folder is reported when the
// catalogue is loaded, and its picture never gets a path to open.
TEST(CatalogueLoad, AGalleryNameOutsideTheFolderIsReportedAtLoadAndNeverOpened) {
  TempTree assets("catalogue");
  assets.Write("catalogue.json", std::string(R"({"data": [
      {"fileName": "01_A.mcpack", "gallery": ["../secret.png", "ok.png"], "sha256": ")") +
                                     kHash + R"("}]})");
  assets.Write("secret.png", PngHeaderBytes(16, 16));
  assets.Write("gallery/ok.png", PngHeaderBytes(32, 16));

  Platform::LogCapture log;
  const auto catalogue = LoadCatalogue(assets.str());
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("../secret.png"));
  const auto gallery = GalleryOf(catalogue, 0);
  ASSERT_EQ(gallery.Count(), 2);
  EXPECT_EQ(gallery.GetByID(0).path, "");
  EXPECT_EQ(gallery.GetByID(0).Width(), 0);
  EXPECT_EQ(gallery.GetByID(1).path, assets.str() + "/gallery/ok.png");
  EXPECT_EQ(gallery.GetByID(1).Width(), 32);
  EXPECT_EQ(log.Lines().size(), 1u) << "reported once";
}

// The catalogue grows with the product: a large one is read (it is never held
// whole, and not bound by the other files' size), and its errors still name
// the entry.
TEST(CatalogueLoad, ACatalogueBeyondTheOtherFilesSizeBoundIsRead) {
  TempTree assets("catalogue");
  const std::string description(1700, 'd');
  std::string text = "{\"data\": [\n";
  constexpr int kMods = 10000;
  for (int i = 0; i < kMods; ++i) {
    text += "{\"fileName\": \"" + std::to_string(i) + "_Mod.mcpack\", \"title\": {\"en\": \"Mod " +
            std::to_string(i) + "\"}, \"description\": \"" + description +
            "\", \"gallery\": [\"p.png\"], \"sha256\": \"" + kHash + "\"},\n";
  }
  text += "{\"fileName\": \"last_Mod.mcpack\", \"gallery\": [\"p.png\"], \"sha256\": \"" +
          std::string(kHash) + "\", \"title\": 5}]}";
  ASSERT_GT(text.size(), 16u << 20);
  assets.Write("catalogue.json", text);
  try {
    LoadCatalogue(assets.str());
    FAIL() << "no error";
  } catch (const Platform::JsonError& e) {
    EXPECT_EQ(e.keyPath(), "data[10000].title") << e.what();
    EXPECT_EQ(e.line(), kMods + 2);
  }
  text.replace(text.rfind("5}]}"), 4, "\"Last\"}]}");
  assets.Write("catalogue.json", text);
  const auto catalogue = LoadCatalogue(assets.str());
  ASSERT_EQ(catalogue.descriptions.data.size(), kMods + 1u);
  EXPECT_EQ(catalogue.descriptions.GetByID(9999).title().In("de"), "Mod 9999");
  // The long texts stay in the file until a screen asks for one.
  EXPECT_TRUE(catalogue.descriptions.GetByID(9999).description().empty());
  EXPECT_EQ(DescriptionOf(catalogue.descriptions, catalogue.descriptions.GetByID(9999)).In("en"),
            description);
  EXPECT_EQ(catalogue.descriptions.GetByID(kMods).title().In("en"), "Last");
}

// Read from its file, a catalogue leaves each description there and reads it
// again when asked: the same text, in every language, as when it was held. A
// file changed since gives an empty text and a logged error.
TEST(CatalogueLoad, DescriptionsStayInTheFileUntilAskedFor) {
  TempTree assets("catalogue");
  const std::string json = R"({"data": [
    {"fileName": "01_Castle.mcpack", "description": {"en": "Walls \"and\" towers\n\u00e9",
                                                    "de": "Mauern \u00fc"}},
    {"fileName": "02_Bridge.mcpack", "description": "Spans"},
    {"fileName": "03_Tower.mcpack"},
    {"fileName": "04_Twice.mcpack", "description": "first", "description": "second"}],
   "subMods": [{"fileName": "S1_Extra.mcpack", "description": "Extra"}]})";
  assets.Write("catalogue.json", json);
  const auto held = ParseCatalogue(json, "catalogue.json");
  const auto left = Template_28::Core::ReadCatalogueFile(assets.str() + "/catalogue.json");
  ASSERT_EQ(left.data.size(), held.data.size());
  const std::pair<std::string, std::string> langs[] = {{"en", "en"}, {"de", "de"}, {"fr", "en"}};
  for (std::size_t i = 0; i < held.data.size(); ++i) {
    EXPECT_TRUE(left.data[i].description().empty()) << i;
    const auto text = DescriptionOf(left, left.data[i]);
    for (const auto& [code, _] : langs) {
      EXPECT_EQ(text.In(code), held.data[i].description().In(code)) << i << " " << code;
    }
  }
  EXPECT_EQ(DescriptionOf(left, left.data[0]).In("en"), "Walls \"and\" towers\n\xC3\xA9");
  EXPECT_EQ(DescriptionOf(left, left.data[3]).In("en"), "second");
  EXPECT_EQ(DescriptionOf(left, left.subMods[0]).In("en"), "Extra");
  EXPECT_EQ(DescriptionOf(held, held.data[1]).In("en"), "Spans") << "a held text as it is";

  Platform::LogCapture log;
  assets.Write("catalogue.json", "{}");
  EXPECT_TRUE(DescriptionOf(left, left.data[1]).empty());
  EXPECT_TRUE(log.Contains("Description of 02_Bridge.mcpack could not be read again"));
  assets.Write("catalogue.json", std::string(json.size(), ' '));
  EXPECT_TRUE(DescriptionOf(left, left.data[1]).empty());
}

// Entries that could never install stop the start, naming the file, the line
// and the key; the asset checker reads them as written to list them all.
TEST(CatalogueLoad, AnEntryThatCanNeverInstallIsRefusedNamingItsKey) {
  const std::string hash = kHash;
  const std::string good = R"("gallery": ["a.png"], "sha256": ")" + hash + "\"";
  struct Case {
    std::string entry;  // written on line 3
    const char* keyPath;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {R"({"fileName": "../../../etc/passwd", )" + good + "}", "data[0].fileName",
       "not a plain file name"},
      {R"({"fileName": "/etc/passwd", )" + good + "}", "data[0].fileName", "not a plain file name"},
      {R"({"fileName": "01_a\\b.mcpack", )" + good + "}", "data[0].fileName",
       "not a plain file name"},
      {R"({"fileName": "Castle.mcpack", )" + good + "}", "data[0].fileName",
       "<prefix>_<name>.<extension>"},
      {R"({"fileName": "01_Castle", )" + good + "}", "data[0].fileName",
       "<prefix>_<name>.<extension>"},
      {R"({"fileName": "01_Cas\ntle.mcpack", )" + good + "}", "data[0].fileName",
       "control character"},
      {R"({"fileName": "", )" + good + "}", "data[0].fileName", "empty file name"},
      {R"({"fileName": ")" + std::string(256, 'a') + "_b.mcpack\", " + good + "}",
       "data[0].fileName", "more than the 255 allowed"},
      {R"({"fileName": "01_A.mcpack", "gallery": ["a.png"], "sha256": "abc"})", "data[0].sha256",
       "not 64 hexadecimal digits"},
      {R"({"fileName": "01_A.mcpack", "gallery": ["a.png"], "sha256": ")" + hash + "0\"}",
       "data[0].sha256", "not 64 hexadecimal digits"},
      {R"({"fileName": "01_A.mcpack", "gallery": ["a.png"]})", "data[0]", "no \"sha256\""},
      {R"({"fileName": "01_A.mcpack", "gallery": [], "sha256": ")" + hash + "\"}",
       "data[0].gallery", "an empty gallery"},
      {R"({"fileName": "01_A.mcpack", "sha256": ")" + hash + "\"}", "data[0]", "no \"gallery\""},
  };
  for (const auto& c : cases) {
    TempTree assets("catalogue");
    const std::string text = "{\n\"data\": [\n" + c.entry + "\n]}";
    assets.Write("catalogue.json", text);
    try {
      LoadCatalogue(assets.str());
      ADD_FAILURE() << "started with " << c.entry;
    } catch (const Platform::JsonError& e) {
      EXPECT_EQ(e.file(), assets.str() + "/catalogue.json");
      EXPECT_EQ(e.keyPath(), c.keyPath) << e.what();
      EXPECT_EQ(e.line(), 3) << e.what();
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
    // Read as written, the same entry is there for the checker to report;
    // the length of a name is a bound of the file, held either way.
    if (std::string(c.problem).starts_with("more than")) continue;
    EXPECT_EQ(ParseCatalogue(text, "catalogue.json").data.size(), 1u) << c.entry;
  }
  // A sub-mod needs no gallery; the rest holds for it too.
  TempTree assets("catalogue");
  assets.Write("catalogue.json", "{\"data\": [{\"fileName\": \"01_A.mcpack\", " + good +
                                     "}],\n\"subMods\": [{\"fileName\": \"s1_B.mcpack\", "
                                     "\"sha256\": \"" +
                                     hash + "\"}]}");
  EXPECT_EQ(LoadCatalogue(assets.str()).descriptions.subMods.size(), 1u);
  assets.Write("catalogue.json", "{\"data\": [{\"fileName\": \"01_A.mcpack\", " + good +
                                     "}],\n\"subMods\": [{\"fileName\": \"s1_B.mcpack\"}]}");
  try {
    LoadCatalogue(assets.str());
    ADD_FAILURE() << "started with a sub-mod without a hash";
  } catch (const Platform::JsonError& e) {
    EXPECT_EQ(e.keyPath(), "subMods[0]") << e.what();
  }
}

// Each text is bounded by its kind, whatever the rules for entries: the bound
// itself is taken, a byte more is refused naming the text's key.
TEST(CatalogueParse, EachTextIsHeldToItsOwnBound) {
  using Bounds = Template_28::Core::CatalogueBounds;
  struct Case {
    const char* key;
    std::size_t bound;
    bool byLanguage;
    const char* keyPath;
  };
  const std::vector<Case> cases = {
      {"title", 1024, false, "data[0].title"},
      {"title", 1024, true, "data[0].title.de"},
      {"summary", 4 * 1024, false, "data[0].summary"},
      {"description", 64 * 1024, true, "data[0].description.de"},
      {"fileName", 255, false, "data[0].fileName"},
  };
  EXPECT_EQ(Bounds::kTitleBytes, 1024u);
  for (const auto& c : cases) {
    for (const std::size_t size : {c.bound, c.bound + 1}) {
      // A file name keeps the form <prefix>_<name>.<ext> at every size.
      std::string text(size, 'x');
      if (std::string(c.key) == "fileName")
        text.replace(0, 2, "1_"), text.replace(size - 2, 2, ".p");
      const std::string value =
          c.byLanguage ? "{\"en\": \"short\", \"de\": \"" + text + "\"}" : "\"" + text + "\"";
      const std::string json =
          std::string("{\"data\": [\n{") +
          (std::string(c.key) == "fileName" ? "" : "\"fileName\": \"1_A.p\", ") + "\"" + c.key +
          "\": " + value + "}]}";
      if (size == c.bound) {
        EXPECT_NO_THROW(ParseCatalogue(json, "catalogue.json")) << c.keyPath << " at its bound";
        continue;
      }
      try {
        ParseCatalogue(json, "catalogue.json");
        ADD_FAILURE() << c.keyPath << " took " << size << " bytes";
      } catch (const Platform::JsonError& e) {
        EXPECT_EQ(e.keyPath(), c.keyPath) << e.what();
        EXPECT_EQ(e.line(), 2) << e.what();
        EXPECT_NE(e.problem().find("more than the " + std::to_string(c.bound) + " allowed"),
                  std::string::npos)
            << e.what();
      }
    }
  }
}

TEST(CatalogueLoad, MissingFileIsNamed) {
  TempTree assets("catalogue");
  try {
    LoadCatalogue(assets.str());
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("catalogue.json"), std::string::npos);
  }
}

TEST(PngSize, ReadsOnlyRealPngHeaders) {
  TempTree dir("png");
  std::string wrongChunk = PngHeaderBytes(10, 10);
  wrongChunk.replace(12, 4, "IDAT");
  std::string zeroWidth = PngHeaderBytes(10, 10);
  zeroWidth.replace(16, 4, std::string(4, '\0'));
  const struct {
    const char* name;
    std::string bytes;
    int width;  // 0: not a PNG
  } cases[] = {
      {"ok.png", PngHeaderBytes(1280, 853), 1280},
      {"short.png", PngHeaderBytes(1280, 853).substr(0, 20), 0},
      {"text.png", "hello, this is no picture at all", 0},
      {"chunk.png", wrongChunk, 0},
      {"zero.png", zeroWidth, 0},
  };
  for (const auto& c : cases) {
    dir.Write(c.name, c.bytes);
    const auto size = Platform::PngHeader::Read(dir.str() + "/" + c.name);
    if (c.width == 0) {
      EXPECT_FALSE(size) << c.name;
    } else {
      ASSERT_TRUE(size) << c.name;
      EXPECT_EQ(size->width, c.width);
      EXPECT_EQ(size->height, 853);
    }
  }
  EXPECT_FALSE(Platform::PngHeader::Read(dir.str() + "/absent.png"));
}

}  // namespace
