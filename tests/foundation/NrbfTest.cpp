/*
 * Checks that object graphs written in the NRBF binary format come back with the same values and
 * the same sharing, and that bad graphs and damaged streams are refused. A registry describes the
 * classes; objects are made from those descriptions, NrbfWriter turns a graph into bytes and
 * NrbfReader checks bytes against the same registry. The writer signals failure by throwing
 * NrbfError, the reader by an empty optional and an error text. Streams come from the writer, from
 * StreamBuilder by hand or from damaging valid bytes, and an outside Python parser checks the
 * writer's output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "foundation/NrbfArray.h"
#include "foundation/NrbfDump.h"
#include "foundation/NrbfError.h"
#include "foundation/NrbfIdentityMap.h"
#include "foundation/NrbfObject.h"
#include "foundation/NrbfReader.h"
#include "foundation/NrbfRegistry.h"
#include "foundation/NrbfWriter.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Quillmoor::Ripened;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kTile = "Test.Tile";
constexpr const char* kBoard = "Test.Board";
constexpr const char* kMerge = "Test.Merge";
constexpr const char* kRecord = "Test.Record";

// A registry of small classes that together use every member type, and a graph in which one
// tile sits both in the board grid and in a merge's tile list.
class NrbfTest : public ::testing::Test {
 protected:
  NrbfTest() {
    // add returns the registered description, which NrbfObject::make later needs. Classes refer to
    // each other by name, as pieces does to kTile, and the reader finds them in this registry.
    tileClass = registry.add(NrbfClass(kTile, {NrbfMember::int32("value")}));
    boardClass = registry.add(NrbfClass(kBoard, {NrbfMember::objectGrid("pieces", kTile), NrbfMember::int32("size")}));
    mergeClass = registry.add(NrbfClass(
        kMerge, {NrbfMember::int32("value"), NrbfMember::objectArray("tiles", kTile), NrbfMember::int32Array("counts")}));
    recordClass = registry.add(NrbfClass(kRecord, {
                                                      NrbfMember::boolean("flag"),
                                                      NrbfMember::int32("count"),
                                                      NrbfMember::single("ratio"),
                                                      NrbfMember::string("name"),
                                                      NrbfMember::string("nothing"),
                                                      NrbfMember::object("board", kBoard),
                                                      NrbfMember::objectArray("merges", kMerge),
                                                      NrbfMember::int32Array("numbers"),
                                                  }));
    // Used by the hand-made stream with a bad boolean, which needs just the name, so no pointer is
    // kept.
    registry.add(NrbfClass("Test.Flag", {NrbfMember::boolean("flag")}));
  }

  // Each call makes a new object: two tiles with equal values remain distinct in the stream.
  NrbfObjectPtr tile(std::int32_t value) {
    auto object = NrbfObject::make(tileClass);
    object->set("value", value);
    return object;
  }

  // Several tests take their expected numbers from this graph: a 5 x 5 grid with two tiles, three
  // distinct tiles in all, and one merge listed twice. The record's nothing and the second merge's
  // counts are left unset and so are null.
  NrbfObjectPtr sampleGraph() {
    shared = tile(3);
    auto grid = NrbfArray::grid(kTile, 5, 5);
    grid->at(1, 2) = shared;
    grid->at(4, 0) = tile(7);
    auto board = NrbfObject::make(boardClass);
    board->set("pieces", grid).set("size", 5);

    auto merge = NrbfObject::make(mergeClass);
    // The list holds the grid's tile, an equal but separate one and a null, so code that compared
    // tiles by value instead of identity would be caught.
    merge->set("value", 3).set("tiles", NrbfArray::list(kTile, {shared, tile(3), nullptr}));
    merge->set("counts", std::vector<std::int32_t>{});
    auto second = NrbfObject::make(mergeClass);
    second->set("value", 4).set("tiles", NrbfArray::list(kTile));

    auto record = NrbfObject::make(recordClass);
    // The lowest and highest int32 are both in the record, and 0.375 is exact in binary, so the
    // JSON comparison further down needs no tolerance.
    record->set("flag", true)
        .set("count", std::numeric_limits<std::int32_t>::min())
        .set("ratio", 0.375f)
        .set("name", std::string("Ελληνικά \"quoted\""))
        .set("board", board)
        .set("merges", NrbfArray::list(kMerge, {merge, second, merge}))
        .set("numbers", std::vector<std::int32_t>{0, -1, 2147483647, 42});
    return record;
  }

  // An empty optional means that the stream was refused; pass error to learn why.
  std::optional<NrbfValue> read(const Bytes& bytes, std::string* error = nullptr) {
    return NrbfReader::read(bytes, registry, error);
  }

  NrbfRegistry registry;
  NrbfClassPtr tileClass, boardClass, mergeClass, recordClass;
  NrbfObjectPtr shared;
};

TEST_F(NrbfTest, RoundTripKeepsEveryMemberAndSharedObjects) {
  const Bytes bytes = NrbfWriter::write(sampleGraph());
  std::string error;
  const auto back = read(bytes, &error);
  ASSERT_TRUE(back) << error;
  const NrbfObjectPtr record = asObject(*back);
  ASSERT_TRUE(record && record->is(kRecord));

  EXPECT_TRUE(record->getBool("flag"));
  EXPECT_EQ(record->getInt32("count"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(record->getFloat("ratio"), 0.375f);
  EXPECT_EQ(record->getString("name"), "Ελληνικά \"quoted\"");
  // Unset and empty are kept apart: a null string gives nullopt, just as counts below must be
  // empty and not null.
  EXPECT_EQ(record->getString("nothing"), std::nullopt);
  EXPECT_EQ(record->getInt32Array("numbers"), (std::vector<std::int32_t>{0, -1, 2147483647, 42}));

  const NrbfArrayPtr grid = record->getObject("board")->getArray("pieces");
  ASSERT_EQ(grid->rank(), 2);
  EXPECT_EQ(grid->length(0), 5);
  EXPECT_EQ(grid->length(1), 5);
  EXPECT_EQ(grid->at(1, 2)->getInt32("value"), 3);
  EXPECT_EQ(grid->at(4, 0)->getInt32("value"), 7);
  EXPECT_EQ(grid->at(2, 1), nullptr);

  const NrbfArrayPtr merges = record->getArray("merges");
  ASSERT_EQ(merges->length(0), 3);
  const NrbfObjectPtr merge = merges->items()[0];
  // Compares pointers, so two copies with equal contents would fail.
  EXPECT_EQ(merges->items()[2], merge) << "the same merge twice in a list stays one object";
  EXPECT_EQ(merge->getInt32Array("counts"), std::vector<std::int32_t>{}) << "an empty array is not null";
  const auto& tiles = merge->getArray("tiles")->items();
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[0], grid->at(1, 2)) << "the tile of the grid and of the merge is one object";
  EXPECT_NE(tiles[1], tiles[0]);
  EXPECT_EQ(tiles[2], nullptr);
  EXPECT_EQ(merges->items()[1]->getArray("tiles")->length(0), 0);
}

TEST_F(NrbfTest, FloatsComeBackBitForBit) {
  for (float value : {-0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                      std::nanf(""), 0.1f}) {
    auto record = NrbfObject::make(recordClass);
    record->set("ratio", value);
    const auto back = read(NrbfWriter::write(record));
    ASSERT_TRUE(back);
    const float read = asObject(*back)->getFloat("ratio");
    // Compared as bits because NaN is unequal to itself and -0.0 equals 0.0: a plain comparison
    // would fail on the one and miss a lost sign on the other.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(value));
  }
}

TEST_F(NrbfTest, LongRunsOfNullsInAGrid) {
  auto board = NrbfObject::make(boardClass);
  auto grid = NrbfArray::grid(kTile, 30, 30);
  // Cell (29, 29) is index 29 * 30 + 29 = 899 and (0, 0) is index 0. The 898 nulls between them
  // form one run that is too long for a one-byte count, which ends at 255.
  grid->at(29, 29) = tile(1);
  grid->at(0, 0) = tile(2);
  board->set("pieces", grid);
  const auto back = read(NrbfWriter::write(board));
  ASSERT_TRUE(back);
  const auto cells = asObject(*back)->getArray("pieces");
  EXPECT_EQ(cells->at(0, 0)->getInt32("value"), 2);
  EXPECT_EQ(cells->at(29, 29)->getInt32("value"), 1);
  EXPECT_EQ(std::count(cells->items().begin(), cells->items().end(), nullptr), 898);
}

TEST_F(NrbfTest, AnArrayCanBeTheRoot) {
  // The root may be an array as well as an object, though not a bare number or null, which the
  // writer refuses.
  const auto back = read(NrbfWriter::write(NrbfArray::list(kTile, {tile(1), nullptr, tile(2)})));
  ASSERT_TRUE(back);
  const NrbfArrayPtr list = asArray(*back);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->elementClass(), kTile);
  ASSERT_EQ(list->items().size(), 3u);
  EXPECT_EQ(list->items()[2]->getInt32("value"), 2);
}

// The stream read by an NRBF parser that shares no code with ours.
class IndependentParser {
 public:
  static std::filesystem::path script() {
    // The environment variable wins when set and non-empty; otherwise the script is looked for
    // beside this source file, at the path the compiler recorded.
    const char* source = std::getenv("RIPEN_TEST_SOURCE_DIR");
    if (source && *source) return std::filesystem::path(source) / "tests/foundation/nrbf_check.py";
    return std::filesystem::path(__FILE__).parent_path() / "nrbf_check.py";
  }

  // The parser's JSON, or null when it refused the stream (or Python is missing).
  static nlohmann::json parse(const Bytes& bytes, bool& ran) {
    TempFolder folder;
    const auto input = folder / "stream.bin";
    const auto output = folder / "stream.json";
    // The file stream is a temporary, closed at the end of this statement, so the bytes are
    // written out before Python opens the file.
    std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    // Tries Python with an empty program first. Null is returned in both failure cases, so the
    // caller must look at ran before it takes null for a refusal.
    ran = std::system("python3 -c '' 2>/dev/null") == 0;
    if (!ran) return nullptr;
    const std::string command = "python3 '" + script().string() + "' '" + input.string() + "' > '" + output.string() + "'";
    if (std::system(command.c_str()) != 0) return nullptr;
    return nlohmann::json::parse(std::ifstream(output));
  }
};

TEST_F(NrbfTest, AnIndependentParserReadsTheStream) {
  bool ran = false;
  const nlohmann::json stream = IndependentParser::parse(NrbfWriter::write(sampleGraph()), ran);
  if (!ran) GTEST_SKIP() << "python3 is not available";
  ASSERT_FALSE(stream.is_null()) << "the independent parser refused the stream";

  const auto& records = stream["records"];
  // Records are keyed by object id written as a decimal string, hence the to_string here and in
  // deref.
  const auto& root = records[std::to_string(stream["rootId"].get<int>())];
  EXPECT_EQ(root["record"], "ClassWithMembersAndTypes");
  EXPECT_EQ(root["name"], kRecord);
  EXPECT_EQ(root["library"], NrbfMember::kGameLibrary);
  // An entry is an array of member name, kind, type detail and value, which is why the checks
  // below read index 3.
  const auto member = [&](const nlohmann::json& object, const std::string& name) {
    for (const auto& entry : object["members"]) {
      if (entry[0] == name) return entry;
    }
    ADD_FAILURE() << "no member " << name;
    return nlohmann::json();
  };
  const auto deref = [&](const nlohmann::json& value) { return records[std::to_string(value["ref"].get<int>())]; };

  EXPECT_EQ(member(root, "flag"), nlohmann::json::parse(R"(["flag", "Primitive", "Boolean", true])"));
  EXPECT_EQ(member(root, "count")[3], std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(member(root, "ratio")[3], 0.375);
  EXPECT_EQ(deref(member(root, "name")[3])["value"], "Ελληνικά \"quoted\"");
  EXPECT_TRUE(member(root, "nothing")[3].is_null());
  EXPECT_EQ(deref(member(root, "numbers")[3])["items"], nlohmann::json::parse("[0, -1, 2147483647, 42]"));

  const auto board = deref(member(root, "board")[3]);
  const auto grid = deref(member(board, "pieces")[3]);
  EXPECT_EQ(grid["kind"], "BinaryArray");
  EXPECT_EQ(grid["shape"], "Rectangular");
  EXPECT_EQ(grid["lengths"], nlohmann::json::parse("[5, 5]"));
  EXPECT_EQ(grid["elementInfo"]["type"], kTile);
  // Cells are stored row by row, so row 1, column 2 of width 5 is item 7. The item is a reference
  // that holds an id, and comparing two such references tells whether they name one object.
  const auto sharedInGrid = grid["items"][1 * 5 + 2];

  const auto merges = deref(member(root, "merges")[3]);
  EXPECT_EQ(merges["kind"], "ArraySingleObject");
  EXPECT_EQ(merges["items"][0], merges["items"][2]) << "one merge written once, referenced twice";
  const auto firstMerge = deref(merges["items"][0]);
  const auto secondMerge = deref(merges["items"][1]);
  EXPECT_EQ(firstMerge["record"], "ClassWithMembersAndTypes");
  EXPECT_EQ(secondMerge["record"], "ClassWithId") << "a repeated class refers to the first class record";
  EXPECT_EQ(deref(member(firstMerge, "tiles")[3])["items"][0], sharedInGrid)
      << "the shared tile is one object referenced from the grid and the merge";

  std::size_t tileRecords = 0;
  // value() supplies an empty name for records that have none, so they are passed over instead of
  // raising an error.
  for (const auto& [id, record] : records.items()) tileRecords += record.value("name", "") == kTile;
  EXPECT_EQ(tileRecords, 3u) << "three distinct tiles, the shared one written once";
}

TEST_F(NrbfTest, WriterRefusesGraphsThatCannotBeReadBack) {
  EXPECT_THROW(NrbfWriter::write(NrbfValue{}), NrbfError);
  EXPECT_THROW(NrbfWriter::write(std::int32_t{4}), NrbfError);

  auto merge = NrbfObject::make(mergeClass);
  // Building the list accepts the wrong class; the check comes when the graph is written.
  merge->set("tiles", NrbfArray::list(kTile, {tile(1), NrbfObject::make(boardClass)}));
  EXPECT_THROW(NrbfWriter::write(merge), NrbfError) << "a list entry of another class";

  auto board = NrbfObject::make(boardClass);
  auto grid = NrbfArray::grid(kTile, 2, 2);
  // items() gives direct access to the cells, so 3 cells can stand where 2 x 2 asks for 4. The
  // writer has to compare the count with the lengths.
  grid->items().pop_back();
  board->set("pieces", grid);
  EXPECT_THROW(NrbfWriter::write(board), NrbfError) << "a grid with too few cells";
}

TEST_F(NrbfTest, WriterRefusesCyclesAndTooDeepGraphs) {
  auto nodeClass = registry.add(NrbfClass("Test.Node", {NrbfMember::object("next", "Test.Node")}));
  auto first = NrbfObject::make(nodeClass);
  auto second = NrbfObject::make(nodeClass);
  first->set("next", second);
  second->set("next", first);
  EXPECT_THROW(NrbfWriter::write(first), NrbfError);
  // Undoing the loop drops the mutual references, which would otherwise keep both nodes alive.
  second->set("next", NrbfValue{});

  NrbfObjectPtr chain = NrbfObject::make(nodeClass);
  // One node exists already, so starting at 1 makes the chain maxDepth nodes long. One more is
  // refused: the writer keeps to the reader's default limit and so writes no nesting that the
  // reader would turn down.
  for (std::size_t i = 1; i < NrbfReader::Limits{}.maxDepth; ++i) {
    auto head = NrbfObject::make(nodeClass);
    head->set("next", chain);
    chain = head;
  }
  EXPECT_NO_THROW(NrbfWriter::write(chain)) << "exactly as deep as the reader accepts";
  auto deeper = NrbfObject::make(nodeClass);
  deeper->set("next", chain);
  EXPECT_THROW(NrbfWriter::write(deeper), NrbfError);
}

TEST_F(NrbfTest, RegistryKeepsOneDescriptionPerClass) {
  // An identical description gives back the pointer already registered, so adding a class twice
  // changes nothing; a different one under the same name is an error.
  EXPECT_EQ(registry.add(NrbfClass(kTile, {NrbfMember::int32("value")})), tileClass);
  EXPECT_THROW(registry.add(NrbfClass(kTile, {NrbfMember::int32("other")})), NrbfError);
  EXPECT_EQ(registry.find("Test.Unknown"), nullptr);
}

TEST_F(NrbfTest, RecordObjectsRefuseUndeclaredMembersAndWrongTypes) {
  auto record = NrbfObject::make(recordClass);
  EXPECT_THROW(record->set("missing", true), NrbfError);
  // Types are not converted, neither in set nor in get: a boolean is no int32. Null, by contrast,
  // is accepted for an object member, as the last check shows.
  EXPECT_THROW(record->set("count", true), NrbfError);
  EXPECT_THROW(record->set("board", tile(1)), NrbfError) << "an object of another class";
  EXPECT_THROW(record->set("merges", NrbfArray::list(kTile)), NrbfError) << "a list of another class";
  EXPECT_THROW(record->getInt32("flag"), NrbfError);
  EXPECT_NO_THROW(record->set("board", NrbfValue{}));
}

TEST_F(NrbfTest, IdentityMapConvertsASharedSourceToOneTarget) {
  struct Piece {
    std::int32_t value;
  };
  const auto piece = std::make_shared<Piece>(Piece{5});
  NrbfIdentityMap<Piece, NrbfObject> map;
  int made = 0;
  const auto convert = [&](const std::shared_ptr<Piece>& source) {
    // The map goes by the address of the source, and the function runs only for an address not
    // seen before. The equal but separate Piece gets its own tile, while null yields null without
    // a call, so made ends at 2. Sources need to stay alive while the map is in use, since a freed
    // address can come back for another object.
    return map.convert(source.get(), [&] {
      ++made;
      return tile(source->value);
    });
  };
  const NrbfObjectPtr first = convert(piece);
  EXPECT_EQ(convert(piece), first);
  EXPECT_NE(convert(std::make_shared<Piece>(Piece{5})), first);
  EXPECT_EQ(convert(nullptr), nullptr);
  EXPECT_EQ(made, 2);
}

TEST_F(NrbfTest, DumpShowsSharedObjectsOnce) {
  auto merge = NrbfObject::make(mergeClass);
  auto one = tile(1);
  merge->set("value", 1).set("tiles", NrbfArray::list(kTile, {one, one, nullptr}));
  // Numbers are given in order of first appearance: merge 1, list 2, tile 3. The second mention of
  // the tile is just an arrow, and the unset counts shows as null.
  EXPECT_EQ(NrbfDump::toText(merge),
            "Test.Merge #1\n"
            "  value = 1\n"
            "  tiles = Test.Tile[3] #2\n"
            "    [0] = Test.Tile #3\n"
            "      value = 1\n"
            "    [1] = -> #3\n"
            "    [2] = null\n"
            "  counts = null\n");
}

// Hand-made streams for the reader's refusals.
class StreamBuilder {
 public:
  // Each method appends and returns the builder, so a chain reads in the order of the bytes.
  // Nothing is checked, which lets the tests write broken streams.
  StreamBuilder& byte(std::uint8_t value) {
    bytes.push_back(value);
    return *this;
  }
  StreamBuilder& int32(std::int32_t value) {
    // Lowest byte first: 2 becomes 02 00 00 00 and -1 becomes FF FF FF FF. The cast to unsigned
    // makes the shift work on the plain bit pattern of negative values.
    for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
    return *this;
  }
  StreamBuilder& string(const std::string& text) {
    // The length prefix is a single byte, which holds for texts up to 127 bytes; longer ones would
    // need the format's multi-byte form.
    byte(static_cast<std::uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  // The last two numbers are the format version, 1 and 0, and the root id says which record the
  // reader returns.
  StreamBuilder& header(std::int32_t rootId = 1) { return byte(0).int32(rootId).int32(-1).int32(1).int32(0); }
  StreamBuilder& library(std::int32_t id = 2) { return byte(12).int32(id).string(NrbfMember::kGameLibrary); }
  // ClassWithMembersAndTypes of Test.Tile with the given value.
  StreamBuilder& tile(std::int32_t id, std::int32_t value, std::int32_t libraryId = 2) {
    // After the member names comes one kind byte per member, then the type details, the library id
    // and at last the values. The library id must match one declared through library(), or the
    // reader refuses the stream.
    return byte(5).int32(id).string(kTile).int32(1).string("value").byte(0).byte(8).int32(libraryId).int32(value);
  }
  // Test.Board whose pieces member is the next record(s) written.
  StreamBuilder& boardStart(std::int32_t id) {
    // Ends after the library id, so the caller must append both values in declared order: pieces
    // first, then size. Leaving one out shifts the reading of all that follows.
    return byte(5).int32(id).string(kBoard).int32(2).string("pieces").string("size").byte(4).byte(0)
        .string(std::string(kTile) + "[,]").int32(2).byte(8).int32(2);
  }
  StreamBuilder& end() { return byte(11); }

  Bytes bytes;
};

TEST_F(NrbfTest, HandMadeStreamOfTheDocumentedLayoutIsRead) {
  StreamBuilder stream;
  stream.header().library().boardStart(1).byte(9).int32(3).int32(2);  // pieces -> #3, size 2
  // Record 3 stands outside the board and settles the reference just written. After its id come
  // the shape and the rank, both 2, then the lengths 1 and 2 and the element type.
  stream.byte(7).int32(3).byte(2).int32(2).int32(1).int32(2).byte(4).string(kTile).int32(2);  // BinaryArray 1 x 2
  stream.byte(9).int32(4).byte(10);                       // [0, 0] -> #4 (a forward reference), [0, 1] null
  stream.tile(4, 6).end();
  std::string error;
  const auto back = read(stream.bytes, &error);
  ASSERT_TRUE(back) << error;
  const auto grid = asObject(*back)->getArray("pieces");
  EXPECT_EQ(grid->at(0, 0)->getInt32("value"), 6);
  EXPECT_EQ(grid->at(0, 1), nullptr);
}

struct Malformation {
  const char* name;
  Bytes bytes;
};

std::vector<Malformation> malformations() {
  // The builder is returned by value, so each case appends to its own stream that already has
  // header and library.
  auto valid = [] { return StreamBuilder().header().library(); };
  // In the huge grid each length is positive on its own, but 0x10000 * 0x10000 is 2^32, which
  // wraps to 0 in 32 bits. The huge array's null run matches its length exactly, so the counts
  // alone give no ground for refusing it.
  return {
      {"empty", {}},
      {"no header", StreamBuilder().library().tile(1, 1).end().bytes},
      {"wrong version", StreamBuilder().byte(0).int32(1).int32(-1).int32(2).int32(0).library().tile(1, 1).end().bytes},
      {"no message end", valid().tile(1, 1).bytes},
      {"bytes after the end", valid().tile(1, 1).end().byte(0).bytes},
      {"root not defined", StreamBuilder().header(9).library().tile(1, 1).end().bytes},
      {"unregistered class",
       valid().byte(5).int32(1).string("Test.Other").int32(1).string("value").byte(0).byte(8).int32(2).int32(1).end().bytes},
      {"member name differs",
       valid().byte(5).int32(1).string(kTile).int32(1).string("valeu").byte(0).byte(8).int32(2).int32(1).end().bytes},
      {"member type differs",
       valid().byte(5).int32(1).string(kTile).int32(1).string("value").byte(0).byte(1).int32(2).byte(1).end().bytes},
      {"member count differs",
       valid().byte(5).int32(1).string(kTile).int32(0).int32(2).end().bytes},
      {"undeclared library", StreamBuilder().header().tile(1, 1, 7).end().bytes},
      {"duplicate id", valid().tile(1, 1).byte(6).int32(1).string("x").end().bytes},
      {"class id of no class record", valid().byte(1).int32(1).int32(5).int32(1).end().bytes},
      {"dangling reference", valid().boardStart(1).byte(9).int32(40).int32(2).end().bytes},
      {"reference to a record of another type", valid().boardStart(1).byte(9).int32(3).int32(2).tile(3, 1).end().bytes},
      {"root is a string", valid().byte(6).int32(1).string("text").end().bytes},
      {"boolean neither 0 nor 1",
       valid().byte(5).int32(1).string("Test.Flag").int32(1).string("flag").byte(0).byte(1).int32(2).byte(2).end().bytes},
      {"string length past the end", valid().byte(6).int32(1).byte(0x7F).end().bytes},
      {"string length of six bytes", valid().byte(6).int32(1).byte(0xFF).byte(0xFF).byte(0xFF).byte(0xFF).byte(0x7F).end().bytes},
      {"negative array length", valid().byte(16).int32(1).int32(-1).end().bytes},
      {"huge array length", valid().byte(16).int32(1).int32(0x7FFFFFFF).byte(14).int32(0x7FFFFFFF).end().bytes},
      {"huge grid", valid().byte(7).int32(1).byte(2).int32(2).int32(0x10000).int32(0x10000).byte(4).string(kTile).int32(2).end().bytes},
      {"null run past the array", valid().byte(16).int32(1).int32(2).byte(13).byte(3).end().bytes},
      {"empty null run", valid().byte(16).int32(1).int32(1).byte(13).byte(0).byte(10).end().bytes},
      {"primitive array of another type", valid().byte(15).int32(1).int32(1).byte(9).int32(0).int32(0).end().bytes},
      {"primitive array past the end", valid().byte(15).int32(1).int32(1000).byte(8).int32(0).end().bytes},
      {"jagged array", valid().byte(7).int32(1).byte(1).int32(1).int32(1).byte(4).string(kTile).int32(2).byte(10).end().bytes},
      {"unknown record", valid().byte(99).end().bytes},
      {"string as a list entry", valid().byte(16).int32(1).int32(1).byte(6).int32(2).string("x").end().bytes},
  };
}

TEST_F(NrbfTest, MalformedStreamsAreUnreadable) {
  for (const auto& [name, bytes] : malformations()) {
    std::string error;
    EXPECT_FALSE(read(bytes, &error)) << name;
    // A refusal must also come with a reason.
    EXPECT_FALSE(error.empty()) << name;
  }
}

TEST_F(NrbfTest, ObjectsThatContainThemselvesAreUnreadable) {
  // Without this registration the stream would be refused for its unknown class, and the test
  // would not reach the check for cycles.
  auto nodeClass = registry.add(NrbfClass("Test.Node", {NrbfMember::object("next", "Test.Node")}));
  StreamBuilder stream;
  stream.header().library();
  // #1 -> #3 -> #1
  stream.byte(5).int32(1).string("Test.Node").int32(1).string("next").byte(4).string("Test.Node").int32(2).int32(2);
  stream.byte(9).int32(3);
  // Record 3 takes its class layout from record 1, so just the member value follows, a reference
  // back to 1 that closes the loop.
  stream.byte(1).int32(3).int32(1).byte(9).int32(1);
  stream.end();
  std::string error;
  EXPECT_FALSE(read(stream.bytes, &error));
  // The text is checked as well, since other faults would also make the read fail.
  EXPECT_NE(error.find("contain themselves"), std::string::npos) << error;
  (void)nodeClass;
}

TEST_F(NrbfTest, NestingBeyondTheLimitIsUnreadable) {
  auto nodeClass = registry.add(NrbfClass("Test.Node", {NrbfMember::object("next", "Test.Node")}));
  StreamBuilder stream;
  stream.header().library();
  stream.byte(5).int32(1).string("Test.Node").int32(1).string("next").byte(4).string("Test.Node").int32(2).int32(2);
  // The value of next is the following record itself, not a reference, so 5000 objects nest before
  // the null that ends the chain. A reader that descended without a limit could exhaust its stack.
  for (std::int32_t id = 2; id <= 5000; ++id) stream.byte(1).int32(id).int32(1);  // each written inside the previous
  stream.byte(10).end();
  EXPECT_FALSE(read(stream.bytes));
  (void)nodeClass;
}

TEST_F(NrbfTest, EveryTruncationAndEveryFlippedByteIsHandled) {
  const Bytes valid = NrbfWriter::write(sampleGraph());
  // Stops one short of the full size, since the whole stream is valid. Each shorter one lacks at
  // least the closing end record.
  for (std::size_t length = 0; length < valid.size(); ++length) {
    EXPECT_FALSE(read(Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length)))) << length;
  }
  for (std::size_t i = 0; i < valid.size(); ++i) {
    // Flips the lowest bit, the highest bit and all bits. XOR with a non-zero value changes the
    // byte each time, yet a changed number can still form a valid graph, so no particular result
    // is expected.
    for (int flip : {0x01, 0x80, 0xFF}) {
      Bytes damaged = valid;
      damaged[i] = static_cast<std::uint8_t>(damaged[i] ^ flip);
      read(damaged);  // either unreadable or a well-formed graph; never a crash
    }
  }
}

}  // namespace
