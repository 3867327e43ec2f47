#include "foundation/NrbfWriter.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/compat/Bit.h"
#include "foundation/NrbfArray.h"
#include "foundation/NrbfError.h"
#include "foundation/NrbfObject.h"
#include "foundation/NrbfReader.h"
#include "foundation/NrbfRecordType.h"

namespace Quillmoor::Ripened {

namespace {

constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
constexpr std::int32_t kRootId = 1;

// For an element class Cell this gives Cell[,], the .NET name of a two-dimensional array.
std::string gridTypeName(const std::string& elementClass) { return elementClass + "[,]"; }

// Refuses graphs the reader would refuse: cycles and nesting deeper than its limit. The height
// of a node is the number of objects and arrays on its longest path down, itself included.
class GraphCheck {
 public:
  void check(const NrbfValue& root) {
    if (!asObject(root) && !asArray(root)) throw NrbfError("the root of a stream must be a record object or an array");
    // The depth test inside height misses paths through shared nodes, whose stored height is
    // returned without descending again. With a limit of 3, a root holding X (which holds Y) and
    // then Z (which holds X) never visits a node below depth 3, yet root, Z, X, Y makes a height
    // of 4, caught here.
    if (height(root, 1) > NrbfReader::Limits{}.maxDepth) throw NrbfError("the object graph is nested too deeply");
  }

 private:
  // Marks a node whose children are still being walked. A finished height is at least 1, so 0
  // cannot be mistaken for one.
  static constexpr std::size_t kOpen = 0;

  std::size_t height(const NrbfValue& value, std::size_t depth) {
    const NrbfObjectPtr object = asObject(value);
    const NrbfArrayPtr array = asArray(value);
    const void* node = object ? static_cast<const void*>(object.get()) : array.get();
    if (!node) return 0;
    // Tested before descending, so the recursion itself stays within the limit however long the
    // chain is.
    if (depth > NrbfReader::Limits{}.maxDepth) throw NrbfError("the object graph is nested too deeply");
    auto [entry, isNew] = heights_.try_emplace(node, kOpen);
    if (!isNew) {
      // Meeting a node that is still open means the path has come back to one of its own
      // ancestors; a finished node is merely shared.
      if (entry->second == kOpen) throw NrbfError("the object graph has a cycle");
      return entry->second;
    }
    std::size_t below = 0;
    if (object) {
      for (const auto& member : object->values()) below = std::max(below, height(member, depth + 1));
    } else {
      for (const auto& item : array->items()) below = std::max(below, height(item, depth + 1));
    }
    // Looked up afresh because the recursive calls may have grown the map, and a rehash
    // invalidates entry.
    heights_[node] = below + 1;
    return below + 1;
  }

  std::unordered_map<const void*, std::size_t> heights_;
};

class Bytes {
 public:
  void byte(std::uint8_t value) { out_.push_back(value); }
  void record(NrbfRecordType type) { byte(static_cast<std::uint8_t>(type)); }
  void int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Low byte first whatever the host's byte order: 258 becomes 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(bits >> shift));
  }
  // Writes the float's bit pattern, not a converted number: 1.0f is 0x3F800000 and goes out as 00
  // 00 80 3F.
  void single(float value) { int32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value))); }
  // LengthPrefixedString: the UTF-8 byte count in 7-bit groups, low group first.
  void string(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // The high bit says another group follows. A length of 300 gives 44 with the bit set, then 2,
    // so AC 02. The loop runs at least once, so an empty string still writes its single 0 byte.
    do {
      auto group = static_cast<std::uint8_t>(length & 0x7Fu);
      length >>= 7;
      byte(length ? static_cast<std::uint8_t>(group | 0x80u) : group);
    } while (length);
    out_.insert(out_.end(), text.begin(), text.end());
  }
  std::vector<std::uint8_t> take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

class StreamWriter {
 public:
  std::vector<std::uint8_t> write(const NrbfValue& root) {
    GraphCheck{}.check(root);
    bytes_.record(NrbfRecordType::SerializedStreamHeader);
    bytes_.int32(kRootId);
    bytes_.int32(kHeaderId);
    bytes_.int32(kMajorVersion);
    bytes_.int32(kMinorVersion);
    // nextId_ starts at kRootId, so the root must be the first thing to take an id; it then
    // matches the one announced in the header.
    referenceTo(root);
    while (!pending_.empty()) {
      // Copied out before the pop, which destroys the queued entry; writePending may also append
      // more entries to the queue.
      Pending next = pending_.front();
      pending_.pop_front();
      writePending(next);
    }
    bytes_.record(NrbfRecordType::MessageEnd);
    return bytes_.take();
  }

 private:
  // Exactly one of the three pointers is set, and it selects the record that writePending emits.
  struct Pending {
    std::int32_t id;
    const NrbfObject* object = nullptr;
    const NrbfArray* array = nullptr;
    const std::vector<std::int32_t>* numbers = nullptr;
  };

  void writePending(const Pending& next) {
    if (next.object) writeObject(next.id, *next.object);
    if (next.array) writeArray(next.id, *next.array);
    if (next.numbers) writeNumbers(next.id, *next.numbers);
  }

  // The id of an object, array or int array; queued for writing when first met.
  std::int32_t referenceTo(const NrbfValue& value) {
    // Int arrays are plain values without identity, so each occurrence gets its own id and its own
    // record, even when the contents are equal.
    if (const auto* numbers = std::get_if<std::vector<std::int32_t>>(&value)) {
      pending_.push_back({nextId_, nullptr, nullptr, numbers});
      return nextId_++;
    }
    const NrbfObjectPtr object = asObject(value);
    const NrbfArrayPtr array = asArray(value);
    const void* node = object ? static_cast<const void*>(object.get()) : array.get();
    // Keyed by address, which is how a shared object keeps one id. Callers must filter out nulls
    // first, or all nulls would share one entry.
    auto [entry, isNew] = ids_.try_emplace(node, nextId_);
    if (isNew) {
      pending_.push_back({nextId_, object.get(), array.get(), nullptr});
      ++nextId_;
    }
    return entry->second;
  }

  std::int32_t libraryId(const std::string& library) {
    // A library seen for the first time has its record written at once, so this must never be
    // called halfway through another record.
    auto [entry, isNew] = libraryIds_.try_emplace(library, 0);
    if (isNew) {
      entry->second = nextId_++;
      bytes_.record(NrbfRecordType::BinaryLibrary);
      bytes_.int32(entry->second);
      bytes_.string(library);
    }
    return entry->second;
  }

  void writeObject(std::int32_t id, const NrbfObject& object) {
    const NrbfClass& recordClass = object.recordClass();
    // The first object of a class carries the full description, and later ones name that object's
    // id instead. If objects 1 and 5 have the same class, 5 is written as ClassWithId with 5 and
    // then 1.
    auto [metadata, isNew] = classIds_.try_emplace({recordClass.name, recordClass.library}, id);
    if (isNew) {
      writeClassWithMembersAndTypes(id, recordClass);
    } else {
      bytes_.record(NrbfRecordType::ClassWithId);
      bytes_.int32(id);
      bytes_.int32(metadata->second);
    }
    for (std::size_t i = 0; i < recordClass.members.size(); ++i) {
      // Values carry no names, so they must stand in the same order as the class's members.
      writeMemberValue(recordClass.members[i].type, object.values()[i]);
    }
  }

  void writeClassWithMembersAndTypes(std::int32_t id, const NrbfClass& recordClass) {
    // All library ids are fetched before the class record begins, because libraryId may write
    // records of its own.
    const std::int32_t library = libraryId(recordClass.library);
    std::vector<std::int32_t> memberLibraries;
    for (const auto& member : recordClass.members) {
      const bool named = member.type == NrbfType::Object || member.type == NrbfType::ObjectGrid;
      // The 0 for other member types is only a filler that keeps the indexes aligned;
      // writeAdditionalInfo does not write it.
      memberLibraries.push_back(named ? libraryId(member.library) : 0);
    }
    bytes_.record(NrbfRecordType::ClassWithMembersAndTypes);
    bytes_.int32(id);
    bytes_.string(recordClass.name);
    bytes_.int32(static_cast<std::int32_t>(recordClass.members.size()));
    for (const auto& member : recordClass.members) bytes_.string(member.name);
    // The layout is by column: all names, then all type tags, then all additional information,
    // matched up by position.
    for (const auto& member : recordClass.members) bytes_.byte(static_cast<std::uint8_t>(binaryTypeOf(member.type)));
    for (std::size_t i = 0; i < recordClass.members.size(); ++i) {
      writeAdditionalInfo(recordClass.members[i], memberLibraries[i]);
    }
    bytes_.int32(library);
  }

  void writeAdditionalInfo(const NrbfMember& member, std::int32_t library) {
    switch (member.type) {
      case NrbfType::Bool: bytes_.byte(static_cast<std::uint8_t>(NrbfPrimitiveType::Boolean)); break;
      case NrbfType::Int32:
      case NrbfType::Int32Array: bytes_.byte(static_cast<std::uint8_t>(NrbfPrimitiveType::Int32)); break;
      case NrbfType::Float: bytes_.byte(static_cast<std::uint8_t>(NrbfPrimitiveType::Single)); break;
      case NrbfType::Object:
        bytes_.string(member.className);
        bytes_.int32(library);
        break;
      case NrbfType::ObjectGrid:
        bytes_.string(gridTypeName(member.className));
        bytes_.int32(library);
        break;
      case NrbfType::String:
      // The type tag alone describes these two, so they add no bytes.
      case NrbfType::ObjectArray: break;
    }
  }

  void writeMemberValue(NrbfType type, const NrbfValue& value) {
    switch (type) {
      // Primitives go out bare, without a record tag, since the class record already gives their
      // type. std::get throws if the value held is of another type.
      case NrbfType::Bool: bytes_.byte(std::get<bool>(value) ? 1 : 0); return;
      case NrbfType::Int32: bytes_.int32(std::get<std::int32_t>(value)); return;
      case NrbfType::Float: bytes_.single(std::get<float>(value)); return;
      default: break;
    }
    if (isNull(value)) {
      bytes_.record(NrbfRecordType::ObjectNull);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      bytes_.record(NrbfRecordType::BinaryObjectString);
      // A string is written in place and never referred to again, but it still uses up an id.
      // Equal strings are written out each time.
      bytes_.int32(nextId_++);
      bytes_.string(*text);
    } else {
      writeReference(referenceTo(value));
    }
  }

  void writeReference(std::int32_t id) {
    bytes_.record(NrbfRecordType::MemberReference);
    bytes_.int32(id);
  }

  void writeArray(std::int32_t id, const NrbfArray& array) {
    for (const auto& item : array.items()) {
      // Null entries pass; an object must satisfy is() for the element class the array declares.
      if (item && !item->is(array.elementClass())) {
        throw NrbfError("an array of " + array.elementClass() + " holds a " + item->className());
      }
    }
    if (array.rank() == 1) {
      bytes_.record(NrbfRecordType::ArraySingleObject);
      bytes_.int32(id);
      bytes_.int32(array.length(0));
    } else {
      writeGridHeader(id, array);
    }
    writeElements(array.items());
  }

  void writeGridHeader(std::int32_t id, const NrbfArray& array) {
    // Widened before multiplying, so lengths such as 65536 by 65536 do not overflow 32 bits.
    const auto cells = static_cast<std::size_t>(array.length(0)) * static_cast<std::size_t>(array.length(1));
    if (array.items().size() != cells) throw NrbfError("a grid's cell count does not match its lengths");
    // Must precede the BinaryArray tag, since a new library writes its own record here.
    const std::int32_t library = libraryId(array.elementLibrary());
    bytes_.record(NrbfRecordType::BinaryArray);
    bytes_.int32(id);
    bytes_.byte(static_cast<std::uint8_t>(NrbfArrayShape::Rectangular));
    // The rank, followed by one length for each dimension.
    bytes_.int32(2);
    bytes_.int32(array.length(0));
    bytes_.int32(array.length(1));
    bytes_.byte(static_cast<std::uint8_t>(NrbfBinaryType::Class));
    bytes_.string(array.elementClass());
    bytes_.int32(library);
  }

  // Entries in order; a run of nulls becomes one null record.
  void writeElements(const std::vector<NrbfObjectPtr>& items) {
    std::size_t i = 0;
    while (i < items.size()) {
      if (items[i]) {
        writeReference(referenceTo(items[i]));
        ++i;
        continue;
      }
      // Counts the nulls from i onwards: for A, null, null, null, B the run is 3, and writing
      // resumes at B.
      std::size_t run = 0;
      while (i + run < items.size() && !items[i + run]) ++run;
      writeNullRun(run);
      i += run;
    }
  }

  void writeNullRun(std::size_t run) {
    // Picks the shortest form: 1 byte for a single null, 2 bytes for runs of 2 to 255, 5 bytes
    // from 256 on. The run is at least 1, as the caller has just seen a null.
    if (run == 1) {
      bytes_.record(NrbfRecordType::ObjectNull);
    } else if (run < 256) {
      bytes_.record(NrbfRecordType::ObjectNullMultiple256);
      bytes_.byte(static_cast<std::uint8_t>(run));
    } else {
      bytes_.record(NrbfRecordType::ObjectNullMultiple);
      bytes_.int32(static_cast<std::int32_t>(run));
    }
  }

  void writeNumbers(std::int32_t id, const std::vector<std::int32_t>& numbers) {
    bytes_.record(NrbfRecordType::ArraySinglePrimitive);
    bytes_.int32(id);
    bytes_.int32(static_cast<std::int32_t>(numbers.size()));
    bytes_.byte(static_cast<std::uint8_t>(NrbfPrimitiveType::Int32));
    for (std::int32_t number : numbers) bytes_.int32(number);
  }

  Bytes bytes_;
  std::int32_t nextId_ = kRootId;
  std::deque<Pending> pending_;
  std::unordered_map<const void*, std::int32_t> ids_;
  // Maps class name and library to the id of the first object written with that class.
  std::map<std::pair<std::string, std::string>, std::int32_t> classIds_;
  std::map<std::string, std::int32_t> libraryIds_;
};

}  // namespace

// A fresh StreamWriter for each call, because ids, tables and buffer belong to a single stream.
std::vector<std::uint8_t> NrbfWriter::write(const NrbfValue& root) { return StreamWriter{}.write(root); }

}  // namespace Quillmoor::Ripened
