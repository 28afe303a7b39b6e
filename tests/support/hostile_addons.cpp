#include "support/hostile_addons.h"

#include "support/zip_writer.h"

namespace TestSupport {
namespace {

constexpr const char* kUuid = "e0000000-0000-4000-8000-00000000000e";

std::vector<ZipEntry> Pack(std::vector<ZipEntry> extra = {}) {
  std::vector<ZipEntry> entries = {
      {"P/manifest.json", PackManifestJson(kUuid, {1, 0, 0}, "P", "data")},
      {"P/texts/en_US.lang", "pack.name=P"}};
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

std::string Bytes(const std::vector<ZipEntry>& entries) {
  return ZipEntriesBytes(entries);
}

// Sizes recorded far beyond the data: the archive is refused on what it
// says, so the test needs no large file.
std::string Recorded(std::vector<ZipEntry> extra, const std::vector<std::string>& names,
                     std::uint32_t size) {
  std::string bytes = Bytes(Pack(std::move(extra)));
  for (const auto& name : names) bytes = WithRecordedSize(bytes, name, size);
  return bytes;
}

}  // namespace

const std::vector<HostileAddon>& HostileAddons() {
  static const std::vector<HostileAddon> addons = [] {
    std::vector<ZipEntry> many = Pack();
    for (int i = 0; i < 20001; ++i) many.push_back({"P/f/" + std::to_string(i), ""});
    const std::string manifest = PackManifestJson(kUuid, {1, 0, 0}, "P", "data");
    return std::vector<HostileAddon>{
        {"zip slip", Bytes(Pack({{"P/../../../../EVIL", "pwned"}})), "leaving its folder"},
        {"zip slip with backslashes", Bytes(Pack({{"P\\..\\..\\..\\EVIL", "pwned"}})),
         "leaving its folder"},
        {"absolute path", Bytes(Pack({{"/tmp/EVIL", "pwned"}})), "absolute path"},
        {"drive letter", Bytes(Pack({{"C:/EVIL", "pwned"}})), "absolute path"},
        {"symbolic link", Bytes(Pack({{"P/link", "/etc/passwd", 0120777}})), "symbolic link"},
        {"named pipe", Bytes(Pack({{"P/pipe", "", 010644}})), "special file"},
        {"control character in a name", Bytes(Pack({{"P/a\nb", "x"}})), "control character"},
        {"an entry of 100 MB", Recorded({{"P/big.bin", "x"}}, {"P/big.bin"}, 100u << 20),
         "is larger than 67108864 bytes"},
        {"300 MB in all",
         Recorded({{"P/1", "1"}, {"P/2", "2"}, {"P/3", "3"}, {"P/4", "4"}, {"P/5", "5"}},
                  {"P/1", "P/2", "P/3", "P/4", "P/5"}, 60u << 20),
         "contents larger than 268435456 bytes"},
        {"20,001 entries", Bytes(many), "more than 20000 entries"},
        {"an entry longer than recorded",
         WithRecordedSize(Bytes(Pack({{"P/a.bin", std::string(4096, 'a')}})), "P/a.bin", 10),
         "longer than recorded"},
        {"damaged deflate data",
         WithDamagedData(Bytes(Pack({{"P/a.bin", std::string(4096, 'a')}})), "P/a.bin"), "P/a.bin"},
        {"a 2 MB manifest", Bytes({{"P/manifest.json", manifest + std::string(2 << 20, ' ')}}),
         "P/manifest.json is larger than 1048576 bytes"},
        {"an encrypted entry", Bytes(Pack({{"P/secret", "s", 0, true}})), "encrypted entry"},
        {"two packs, one uuid",
         Bytes({{"P/manifest.json", manifest}, {"Q/manifest.json", manifest}}), "share the uuid"},
        {"one name twice", Bytes(Pack({{"P/a", "1"}, {"P\\a", "2"}})), "two entries named"},
        {"a file and a folder of one name", Bytes(Pack({{"P/a", "1"}, {"P/a/b", "2"}})),
         "share the name"},
        {"an unsafe pack inside an add-on",
         Bytes({{"Inner.mcpack", Bytes({{"manifest.json", manifest}, {"../../EVIL", "pwned"}})}}),
         "leaving its folder"},
        {"a world inside an add-on that climbs out",
         Bytes({{"W.mcworld", Bytes({{"level.dat", "L"}, {"../../../EVIL", "pwned"}})}}),
         "leaving its folder"},
        {"a damaged manifest", Bytes({{"P/manifest.json", "{\"header\": "}}),
         "P/manifest.json: not a JSON object"},
        {"not a zip", "PK\x03\x04 but nothing more", "not a readable zip"},
    };
  }();
  return addons;
}

}  // namespace TestSupport
