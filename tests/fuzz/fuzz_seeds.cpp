// Writes the seed inputs of the fuzz targets: fuzz_seeds <folder>, one subfolder per target.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/DESEncryption.h"
#include "foundation/GameSettings.h"
#include "foundation/NrbfArray.h"
#include "foundation/NrbfObject.h"
#include "foundation/NrbfRegistry.h"
#include "foundation/NrbfWriter.h"
#include "foundation/SecurePlayerPrefs.h"
#include "tests/fuzz/FuzzRegistry.h"

namespace {

using namespace Quillmoor::Ripened;

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

NrbfObjectPtr fuzzRecord() {
  auto& registry = NrbfRegistry::global();
  auto tile = [&](std::int32_t value) {
    auto object = NrbfObject::make(registry.find("Fuzz.Tile"));
    object->set("value", value);
    return object;
  };
  auto shared = tile(3);
  auto grid = NrbfArray::grid("Fuzz.Tile", 3, 3);
  grid->at(0, 1) = shared;
  grid->at(2, 2) = tile(7);
  auto board = NrbfObject::make(registry.find("Fuzz.Board"));
  board->set("pieces", grid).set("size", 3);
  auto next = NrbfObject::make(registry.find("Fuzz.Record"));
  next->set("name", std::string("inner"));
  auto record = NrbfObject::make(registry.find("Fuzz.Record"));
  record->set("flag", true)
      .set("ratio", 0.5f)
      .set("name", std::string("seed"))
      .set("board", board)
      .set("tiles", NrbfArray::list("Fuzz.Tile", {shared, nullptr, nullptr, tile(1)}))
      .set("counts", std::vector<std::int32_t>{1, 2, 3})
      .set("next", next);
  return record;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  registerFuzzClasses();
  const std::filesystem::path root = argv[1];
  const auto reader = root / "fuzz_nrbf_reader";
  const auto decrypt = root / "fuzz_decrypt";
  std::filesystem::create_directories(reader);
  std::filesystem::create_directories(decrypt);

  const GameSettings settings(true, false, engine::SystemLanguage::Greek, std::make_shared<InGameNotifications>());
  writeFile(reader / "settings", asText(NrbfWriter::write(settings.toNrbf())));
  writeFile(reader / "record", asText(NrbfWriter::write(fuzzRecord())));
  writeFile(reader / "list", asText(NrbfWriter::write(NrbfArray::list("Fuzz.Record", {fuzzRecord(), nullptr}))));

  const DESEncryption des;
  writeFile(decrypt / "text", std::string(1, '\0') + des.Encrypt("plain text", "fuzz-password"));
  writeFile(decrypt / "empty", std::string(1, '\0') + des.Encrypt("", "fuzz-password"));
  writeFile(decrypt / "record", std::string(1, '\0') + des.Encrypt(SecurePlayerPrefs::stringify(fuzzRecord()), "fuzz-password"));
  writeFile(decrypt / "own-password", std::string(1, '\x05') + "abcde" + des.Encrypt("x", "abcde"));
  return 0;
}
