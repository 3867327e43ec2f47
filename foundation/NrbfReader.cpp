#include "foundation/NrbfReader.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/compat/Bit.h"
#include "foundation/NrbfArray.h"
#include "foundation/NrbfError.h"
#include "foundation/NrbfObject.h"
#include "foundation/NrbfRecordType.h"

namespace Quillmoor::Ripened {

namespace {

// Why a stream is unreadable; caught at the top and turned into std::nullopt.
struct Malformed {
  std::string reason;
};

[[noreturn]] void fail(std::string reason) { throw Malformed{std::move(reason)}; }

// position_ never passes the end of bytes_, because reads call need before they move it. That
// keeps the subtraction in remaining from wrapping around.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t remaining() const { return bytes_.size() - position_; }
  bool atEnd() const { return position_ == bytes_.size(); }

  std::uint8_t byte() {
    need(1);
    return bytes_[position_++];
  }

  // The lowest byte comes first: 2C 01 00 00 gives 0x2C + (1 << 8) = 300. The bits are gathered
  // unsigned so that shifting into the top bit is well defined.
  std::int32_t int32() {
    need(4);
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes_[position_++]) << (8 * i);
    return static_cast<std::int32_t>(bits);
  }

  // Refusing negative values here lets callers cast the result to std::size_t without getting a
  // huge number.
  std::int32_t count() {
    const std::int32_t value = int32();
    if (value < 0) fail("negative count");
    return value;
  }

  float single() { return std::bit_cast<float>(static_cast<std::uint32_t>(int32())); }

  bool boolean() {
    const std::uint8_t value = byte();
    if (value > 1) fail("a boolean that is neither 0 nor 1");
    return value == 1;
  }

  // LengthPrefixedString: at most five 7-bit groups, the length fitting a signed 32-bit int.
  std::string string() {
    std::uint32_t length = 0;
    for (int group = 0;; ++group) {
      const std::uint8_t part = byte();
      // Four groups have filled 28 bits, so the fifth may add only three more below the sign bit.
      // The bound also refuses a set continuation bit, so the loop ends here at the latest.
      if (group == 4 && part > 0x07) fail("string length out of range");
      // Lower groups come first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
      length |= static_cast<std::uint32_t>(part & 0x7Fu) << (7 * group);
      if (!(part & 0x80u)) break;
    }
    // Must come before the string is built, or a false length would read past the end of the
    // bytes.
    need(length);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    position_ += length;
    return text;
  }

  // Compares with what is left instead of adding count to position_, a sum that could overflow.
  void need(std::size_t count) const {
    if (count > remaining()) fail("truncated stream");
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// A parsed record with an id, before references are resolved.
struct Node {
  enum class Kind { Object, List, Grid, Numbers, String };
  Kind kind;
  NrbfObjectPtr object;
  std::vector<NrbfObjectPtr> items;  // List and Grid entries, filled while resolving
  std::vector<std::int32_t> lengths;
  std::string elementClass;          // Grid: from the stream
  std::string elementLibrary;
  NrbfArrayPtr array;                // List and Grid, once built
  std::vector<std::int32_t> numbers;
  std::string text;
};

// The owner is kept alive by its node in nodes_. Nodes are not erased while reading, so the raw
// pointer holds until the fixup is applied.
struct MemberFixup {
  NrbfObject* owner;
  std::size_t member;
  std::int32_t id;
};

// Points straight into nodes_. An unordered_map keeps its elements at the same address when it
// grows, so records added later do not move the array's node.
struct ElementFixup {
  Node* array;
  std::size_t index;
  std::int32_t id;
};

class StreamReader {
 public:
  StreamReader(std::span<const std::uint8_t> bytes, const NrbfRegistry& registry, const NrbfReader::Limits& limits)
      : in_(bytes), registry_(registry), limits_(limits) {
    if (bytes.size() > limits.maxBytes) fail("stream larger than the limit");
  }

  // Also runs while an exception unwinds out of read. After a success the graph belongs to the
  // caller and must not be emptied.
  ~StreamReader() {
    if (!succeeded_) breakCycles();
  }

  NrbfValue read() {
    const std::int32_t rootId = readHeader();
    readTopLevelRecords();
    if (!in_.atEnd()) fail("bytes after the end of the message");
    // The order of these steps matters. Entries are filled in while they still sit in the nodes,
    // because building a grid or a list moves them out. Grids must exist before a member can be
    // pointed at one.
    resolveElements();
    buildGrids();
    resolveMembers();
    // May build the root list, so it has to run before the entry classes are checked. The height
    // check comes last because it needs every link in place.
    NrbfValue root = rootValue(rootId);
    checkElementClasses();
    checkHeights();
    succeeded_ = true;
    return root;
  }

 private:
  std::int32_t readHeader() {
    if (in_.byte() != static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader)) fail("no stream header");
    const std::int32_t rootId = in_.int32();
    in_.int32();  // header id
    const std::int32_t major = in_.int32();
    const std::int32_t minor = in_.int32();
    if (major != 1 || minor != 0) fail("unknown format version");
    return rootId;
  }

  void readTopLevelRecords() {
    for (;;) {
      const auto type = static_cast<NrbfRecordType>(in_.byte());
      if (type == NrbfRecordType::MessageEnd) return;
      if (type == NrbfRecordType::BinaryLibrary) {
        readLibrary();
      } else if (!readIdentifiedRecord(type, 0)) {
        fail("unexpected record at the top level");
      }
    }
  }

  // The records that carry an object id, returning it; nullopt for any other record type.
  std::optional<std::int32_t> readIdentifiedRecord(NrbfRecordType type, std::size_t depth) {
    // In-place records come back through here one level deeper, so this check bounds the recursion
    // of the parser.
    if (depth > limits_.maxDepth) fail("records nested too deeply");
    switch (type) {
      case NrbfRecordType::ClassWithMembersAndTypes: return readClassWithMembersAndTypes(depth);
      case NrbfRecordType::ClassWithId: return readClassWithId(depth);
      case NrbfRecordType::BinaryObjectString: return readString();
      case NrbfRecordType::ArraySingleObject: return readList(depth);
      case NrbfRecordType::BinaryArray: return readGrid(depth);
      case NrbfRecordType::ArraySinglePrimitive: return readNumbers();
      default: return std::nullopt;
    }
  }

  void readLibrary() {
    const std::int32_t id = in_.int32();
    std::string name = in_.string();
    // Libraries and objects share one set of ids, and 0 is not a valid one. addNode makes the same
    // check from the other side.
    if (id == 0 || nodes_.count(id) || !libraries_.emplace(id, std::move(name)).second) fail("duplicate library id");
  }

  const std::string& library(std::int32_t id) const {
    auto found = libraries_.find(id);
    if (found == libraries_.end()) fail("unknown library id");
    return found->second;
  }

  // Enters a record under its id and charges it to the limits, before callers set aside room for
  // its contents. The returned reference stays valid while nested records are added.
  Node& addNode(std::int32_t id, Node::Kind kind, std::size_t elements) {
    if (id == 0 || libraries_.count(id)) fail("invalid object id");
    if (nodes_.size() >= limits_.maxRecords) fail("too many records");
    spendElements(elements);
    auto [entry, isNew] = nodes_.try_emplace(id, Node{kind, {}, {}, {}, {}, {}, {}, {}, {}});
    if (!isNew) fail("duplicate object id");
    return entry->second;
  }

  void spendElements(std::size_t elements) {
    // elementsUsed_ never exceeds the limit, so the subtraction cannot wrap, whereas a sum might.
    // With a limit of 1048576 and 1048570 used, 6 more pass and 7 fail.
    if (elements > limits_.maxElements - elementsUsed_) fail("too many array entries and members");
    elementsUsed_ += elements;
  }

  // Accepts a class only if its name, members, types and library agree with the registry. The
  // registered description then drives the reading of the values.
  std::int32_t readClassWithMembersAndTypes(std::size_t depth) {
    const std::int32_t id = in_.int32();
    const std::string name = in_.string();
    const std::int32_t memberCount = in_.count();
    in_.need(static_cast<std::size_t>(memberCount) * 2);  // at least a name length and a type each
    const NrbfClassPtr registered = registry_.find(name);
    if (!registered) fail("class not registered: " + name);
    if (static_cast<std::size_t>(memberCount) != registered->members.size()) fail("member count differs: " + name);
    // Names must come in registered order, so from here on position i in the stream means member i
    // of the class.
    for (const auto& member : registered->members) {
      if (in_.string() != member.name) fail("member names differ: " + name);
    }
    std::vector<NrbfBinaryType> types;
    // The type bytes stand together, ahead of the extra details some types carry. They are all
    // read first because checkMemberType then consumes those details.
    for (std::int32_t i = 0; i < memberCount; ++i) types.push_back(static_cast<NrbfBinaryType>(in_.byte()));
    for (std::size_t i = 0; i < types.size(); ++i) checkMemberType(registered->members[i], types[i]);
    if (library(in_.int32()) != registered->library) fail("class from another library: " + name);
    if (metadata_.count(id)) fail("duplicate class id");
    // Entered before the members are read, so that a record nested in this one can already reuse
    // the class by id.
    metadata_.emplace(id, registered);
    readMembers(id, registered, depth);
    return id;
  }

  // Besides comparing, this reads the extra type details, so each case must consume exactly what
  // the stream holds for that type. String and ObjectArray have none.
  void checkMemberType(const NrbfMember& member, NrbfBinaryType type) {
    if (type != binaryTypeOf(member.type)) fail("member type differs: " + member.name);
    switch (member.type) {
      case NrbfType::Bool: expectPrimitive(NrbfPrimitiveType::Boolean); break;
      case NrbfType::Int32:
      case NrbfType::Int32Array: expectPrimitive(NrbfPrimitiveType::Int32); break;
      case NrbfType::Float: expectPrimitive(NrbfPrimitiveType::Single); break;
      case NrbfType::Object: expectClassInfo(member.className, member.library); break;
      // A grid of GamePiece records must be named GamePiece[,] here.
      case NrbfType::ObjectGrid: expectClassInfo(member.className + "[,]", member.library); break;
      case NrbfType::String:
      case NrbfType::ObjectArray: break;
    }
  }

  void expectPrimitive(NrbfPrimitiveType type) {
    if (in_.byte() != static_cast<std::uint8_t>(type)) fail("primitive type differs");
  }

  void expectClassInfo(const std::string& typeName, const std::string& libraryName) {
    if (in_.string() != typeName || library(in_.int32()) != libraryName) fail("member class differs: " + typeName);
  }

  // Takes names and types from an earlier class record, found by that record's object id, so only
  // the new id and the values are read.
  std::int32_t readClassWithId(std::size_t depth) {
    const std::int32_t id = in_.int32();
    auto found = metadata_.find(in_.int32());
    if (found == metadata_.end()) fail("class id of no earlier class record");
    readMembers(id, found->second, depth);
    return id;
  }

  void readMembers(std::int32_t id, const NrbfClassPtr& recordClass, std::size_t depth) {
    // The node is entered before its values are read, so a record nested inside it cannot take the
    // same id.
    Node& node = addNode(id, Node::Kind::Object, recordClass->members.size());
    node.object = NrbfObject::make(recordClass);
    NrbfObject& object = *node.object;
    for (std::size_t i = 0; i < recordClass->members.size(); ++i) {
      switch (recordClass->members[i].type) {
        case NrbfType::Bool: object.set(i, in_.boolean()); break;
        case NrbfType::Int32: object.set(i, in_.int32()); break;
        case NrbfType::Float: object.set(i, in_.single()); break;
        default:
          // A null needs no fixup, because the member already starts as null. For other values
          // only the target's id is kept, since the target may not have been read yet.
          if (auto target = readReferenceValue(depth)) memberFixups_.push_back({&object, i, *target});
          break;
      }
    }
  }

  // A member value record: null, a reference, or a record written in place (then referenced by
  // its id). Library records may come first.
  std::optional<std::int32_t> readReferenceValue(std::size_t depth) {
    const NrbfRecordType type = nextNonLibraryRecord();
    if (type == NrbfRecordType::ObjectNull) return std::nullopt;
    if (type == NrbfRecordType::MemberReference) return in_.int32();
    const auto id = readIdentifiedRecord(type, depth + 1);
    if (!id) fail("unexpected record as a member value");
    return id;
  }

  NrbfRecordType nextNonLibraryRecord() {
    auto type = static_cast<NrbfRecordType>(in_.byte());
    while (type == NrbfRecordType::BinaryLibrary) {
      readLibrary();
      type = static_cast<NrbfRecordType>(in_.byte());
    }
    return type;
  }

  std::int32_t readString() {
    const std::int32_t id = in_.int32();
    std::string text = in_.string();
    addNode(id, Node::Kind::String, 0).text = std::move(text);
    return id;
  }

  std::int32_t readNumbers() {
    const std::int32_t id = in_.int32();
    const std::int32_t length = in_.count();
    if (in_.byte() != static_cast<std::uint8_t>(NrbfPrimitiveType::Int32)) fail("primitive array of another type");
    // Each number takes four bytes, so this ties the claimed length to bytes that are really there
    // before memory is reserved for it.
    in_.need(static_cast<std::size_t>(length) * 4);
    Node& node = addNode(id, Node::Kind::Numbers, static_cast<std::size_t>(length));
    node.numbers.reserve(static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length; ++i) node.numbers.push_back(in_.int32());
    return id;
  }

  std::int32_t readList(std::size_t depth) {
    const std::int32_t id = in_.int32();
    const std::int32_t length = in_.count();
    // The length cannot be checked against the bytes left, since a single null-run record can
    // stand for many entries. The element budget in addNode bounds it instead.
    Node& node = addNode(id, Node::Kind::List, static_cast<std::size_t>(length));
    node.lengths = {length};
    readElements(node, depth);
    return id;
  }

  std::int32_t readGrid(std::size_t depth) {
    const std::int32_t id = in_.int32();
    if (in_.byte() != static_cast<std::uint8_t>(NrbfArrayShape::Rectangular)) fail("array shape not supported");
    if (in_.int32() != 2) fail("array rank not supported");
    const std::int32_t length0 = in_.count();
    const std::int32_t length1 = in_.count();
    if (in_.byte() != static_cast<std::uint8_t>(NrbfBinaryType::Class)) fail("grid of a type other than a class");
    std::string elementClass = in_.string();
    const std::string& elementLibrary = library(in_.int32());
    const NrbfClassPtr registered = registry_.find(elementClass);
    if (!registered || registered->library != elementLibrary) fail("grid of an unregistered class");
    // Multiplied in 64 bits: 65536 by 65536 is 4294967296, which does not fit in 32. Two
    // non-negative 32-bit lengths cannot overflow this type. The limit is compared before the
    // narrowing cast below.
    const auto cells = static_cast<std::uint64_t>(length0) * static_cast<std::uint64_t>(length1);
    if (cells > limits_.maxElements) fail("too many array entries and members");
    Node& node = addNode(id, Node::Kind::Grid, static_cast<std::size_t>(cells));
    node.lengths = {length0, length1};
    node.elementClass = std::move(elementClass);
    node.elementLibrary = elementLibrary;
    readElements(node, depth);
    return id;
  }

  // Fills lists and grids alike as one flat run of entries. A dimension of zero makes the length
  // zero, and then no entry record is read.
  void readElements(Node& node, std::size_t depth) {
    std::size_t length = 1;
    for (std::int32_t dimension : node.lengths) length *= static_cast<std::size_t>(dimension);
    // Entries start as null pointers, so the null records below only have to move the index on.
    node.items.resize(length);
    std::size_t index = 0;
    while (index < length) {
      const NrbfRecordType type = nextNonLibraryRecord();
      if (type == NrbfRecordType::ObjectNull) {
        ++index;
      } else if (type == NrbfRecordType::ObjectNullMultiple256) {
        index += nullRun(in_.byte(), length - index);
      } else if (type == NrbfRecordType::ObjectNullMultiple) {
        index += nullRun(in_.int32(), length - index);
      } else if (type == NrbfRecordType::MemberReference) {
        elementFixups_.push_back({&node, index++, in_.int32()});
      } else if (type == NrbfRecordType::ClassWithMembersAndTypes || type == NrbfRecordType::ClassWithId) {
        // Both record types admitted here yield an id, so the result can be dereferenced without a
        // test.
        const std::int32_t id = *readIdentifiedRecord(type, depth + 1);
        elementFixups_.push_back({&node, index++, id});
      } else {
        fail("unexpected record as an array entry");
      }
    }
  }

  // A run must cover at least one entry, so the loop makes progress, and may not reach past the
  // end. With 3 entries left, a run of 3 is accepted and a run of 4 fails. The wide signed
  // parameter takes both the one-byte and the 32-bit form.
  static std::size_t nullRun(std::int64_t run, std::size_t left) {
    if (run < 1 || static_cast<std::uint64_t>(run) > left) fail("null run outside the array");
    return static_cast<std::size_t>(run);
  }

  Node& node(std::int32_t id) {
    auto found = nodes_.find(id);
    if (found == nodes_.end()) fail("reference to no record");
    return found->second;
  }

  void resolveElements() {
    for (const auto& fixup : elementFixups_) {
      Node& target = node(fixup.id);
      // Only the kind is checked here; the class of the entry waits for checkElementClasses, when
      // the element class of each built array is known.
      if (target.kind != Node::Kind::Object) fail("array entry that is not a record object");
      fixup.array->items[fixup.index] = target.object;
    }
  }

  void buildGrids() {
    for (auto& [id, entry] : nodes_) {
      if (entry.kind != Node::Kind::Grid) continue;
      // Moves the entries out of the node, so later steps must go through entry.array.
      entry.array = std::make_shared<NrbfArray>(entry.elementClass, entry.elementLibrary, entry.lengths,
                                                std::move(entry.items));
    }
  }

  // A list takes its element class from the first member that holds it.
  NrbfArrayPtr listFor(Node& target, const NrbfMember& member) {
    // The first holder moves the entries into the array. Later holders get the same array, so a
    // list shared in the stream stays shared in the graph.
    if (!target.array) {
      target.array = NrbfArray::list(member.className, std::move(target.items), member.library);
    } else if (target.array->elementClass() != member.className) {
      fail("one list held as lists of two classes");
    }
    return target.array;
  }

  void resolveMembers() {
    for (const auto& fixup : memberFixups_) {
      const NrbfMember& member = fixup.owner->recordClass().members[fixup.member];
      Node& target = node(fixup.id);
      fixup.owner->set(fixup.member, memberValue(member, target));
    }
  }

  // Checks the target's kind against the declared member type before using the node's matching
  // field. A break leads to the failure at the end.
  NrbfValue memberValue(const NrbfMember& member, Node& target) {
    switch (member.type) {
      case NrbfType::String:
        if (target.kind != Node::Kind::String) break;
        spendCopy(target.text.size());
        return target.text;
      case NrbfType::Int32Array:
        if (target.kind != Node::Kind::Numbers) break;
        spendCopy(target.numbers.size() * sizeof(std::int32_t));
        return target.numbers;
      case NrbfType::Object:
        if (target.kind != Node::Kind::Object || !target.object->is(member.className)) break;
        return target.object;
      case NrbfType::ObjectArray:
        if (target.kind != Node::Kind::List) break;
        return listFor(target, member);
      case NrbfType::ObjectGrid:
        if (target.kind != Node::Kind::Grid || target.elementClass != member.className) break;
        return target.array;
      default: break;
    }
    fail("member " + member.name + " refers to a record of another type");
  }

  // Strings and int arrays are values: every reference copies them, within a budget.
  void spendCopy(std::size_t bytes) {
    // With the default limit of 32 MiB, a 10 MiB string can be held by three members; the fourth
    // would bring the total to 40 MiB and fails.
    if (bytes > limits_.maxBytes - copiedBytes_) fail("too many copies of shared values");
    copiedBytes_ += bytes;
  }

  NrbfValue rootValue(std::int32_t rootId) {
    Node& root = node(rootId);
    switch (root.kind) {
      case Node::Kind::Object: return root.object;
      case Node::Kind::Grid: return root.array;
      case Node::Kind::List:
        // A list that some member also holds was already built with that member's class. Otherwise
        // the first entry that is not null decides the class.
        if (!root.array) {
          std::string elementClass = firstElementClass(root.items);
          root.array = NrbfArray::list(std::move(elementClass), std::move(root.items));
        }
        return root.array;
      default: fail("the root is not a record object or an array");
    }
  }

  static std::string firstElementClass(const std::vector<NrbfObjectPtr>& items) {
    for (const auto& item : items) {
      if (item) return item->className();
    }
    return {};
  }

  // An array's element class comes from its holder, the stream or its first entry, so until now
  // nothing has compared it with each entry. Lists that were never built are skipped.
  void checkElementClasses() {
    for (auto& [id, entry] : nodes_) {
      if (!entry.array) continue;
      for (const auto& item : entry.array->items()) {
        if (item && !item->is(entry.array->elementClass())) fail("array entry of another class");
      }
    }
  }

  // Every record, reachable or not, so that no cycle survives among the built objects.
  void checkHeights() {
    for (auto& [id, entry] : nodes_) {
      if (entry.object) height(entry.object.get(), nullptr, 1);
      if (entry.array) height(nullptr, entry.array.get(), 1);
    }
  }

  // Returns the number of levels from this object or array downwards, 1 for one that holds no
  // others. Exactly one of the two pointers is set. Results are kept in heights_, so a shared part
  // is walked once however many holders it has.
  std::size_t height(const NrbfObject* object, const NrbfArray* array, std::size_t depth) {
    if (depth > limits_.maxDepth) fail("objects nested too deeply");
    const void* key = object ? static_cast<const void*>(object) : array;
    auto [entry, isNew] = heights_.try_emplace(key, 0);
    if (!isNew) {
      // Zero marks an item whose walk is still under way, so meeting it again means the path has
      // come back to itself.
      if (entry->second == 0) fail("objects that contain themselves");
      // A known part can still sit too deep on a new path. At depth 60 a part 6 levels high
      // reaches 60 + 6 - 1 = 65, which is over a limit of 64.
      if (depth + entry->second - 1 > limits_.maxDepth) fail("objects nested too deeply");
      return entry->second;
    }
    std::size_t below = 0;
    auto visit = [&](const NrbfValue& value) {
      if (auto child = asObject(value)) below = std::max(below, height(child.get(), nullptr, depth + 1));
      if (auto child = asArray(value)) below = std::max(below, height(nullptr, child.get(), depth + 1));
    };
    if (object) {
      for (const auto& member : object->values()) visit(member);
    } else {
      for (const auto& item : array->items()) visit(item);
    }
    // Looked up again because the recursion may have added entries, and growth of the map
    // invalidates the iterator from try_emplace.
    heights_[key] = below + 1;
    return below + 1;
  }

  // A failed read may leave objects that refer to each other; emptying them frees the memory.
  void breakCycles() {
    // Each node keeps its own object alive during the loop, so emptying one object cannot destroy
    // another that is still to be visited.
    for (auto& [id, entry] : nodes_) {
      if (entry.object) entry.object->clear();
      if (entry.array) entry.array->items().clear();
      entry.items.clear();
    }
  }

  Cursor in_;
  // Both references must outlive the reader. Limits passed as a temporary last until the call to
  // NrbfReader::read returns.
  const NrbfRegistry& registry_;
  const NrbfReader::Limits& limits_;
  std::unordered_map<std::int32_t, Node> nodes_;
  std::unordered_map<std::int32_t, std::string> libraries_;
  std::unordered_map<std::int32_t, NrbfClassPtr> metadata_;
  std::vector<MemberFixup> memberFixups_;
  std::vector<ElementFixup> elementFixups_;
  std::unordered_map<const void*, std::size_t> heights_;
  std::size_t elementsUsed_ = 0;
  std::size_t copiedBytes_ = 0;
  bool succeeded_ = false;
};

}  // namespace

std::optional<NrbfValue> NrbfReader::read(std::span<const std::uint8_t> bytes, const NrbfRegistry& registry,
                                          std::string* error) {
  return read(bytes, registry, Limits{}, error);
}

std::optional<NrbfValue> NrbfReader::read(std::span<const std::uint8_t> bytes, const NrbfRegistry& registry,
                                          const Limits& limits, std::string* error) {
  try {
    // The reader lives inside the try block, so a failed graph is taken apart before a handler
    // below runs. On success *error is left untouched.
    StreamReader reader(bytes, registry, limits);
    return reader.read();
  } catch (const Malformed& malformed) {
    if (error) *error = malformed.reason;
  } catch (const NrbfError& mistyped) {
    if (error) *error = mistyped.what();
  } catch (const std::bad_alloc&) {
    if (error) *error = "out of memory";
  }
  return std::nullopt;
}

}  // namespace Quillmoor::Ripened
