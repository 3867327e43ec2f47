#!/usr/bin/env python3
"""Reads an [MS-NRBF] binary stream by the published record layout and prints its records as
JSON. Written apart from the game's own reader so that a test can confirm the game's streams are
genuine. Exits with status 1 and a message on stderr for a malformed stream.

Output: {"rootId": n, "records": {"<id>": record}, "libraries": {"<id>": name}, "order": [kinds]}
  class record:  {"kind": "class", "record": "ClassWithMembersAndTypes" | "ClassWithId",
                  "name", "library", "members": [[name, binaryType, additionalInfo, value]]}
  string:        {"kind": "string", "value"}
  arrays:        {"kind": "ArraySingleObject" | "ArraySinglePrimitive" | "BinaryArray", ...,
                  "items": [value]}
  values:        primitives as JSON values, {"ref": id}, or null
"""
import json
import struct
import sys

RECORD_NAMES = {
    0: "SerializedStreamHeader", 1: "ClassWithId", 2: "SystemClassWithMembers", 3: "ClassWithMembers",
    4: "SystemClassWithMembersAndTypes", 5: "ClassWithMembersAndTypes", 6: "BinaryObjectString",
    7: "BinaryArray", 8: "MemberPrimitiveTyped", 9: "MemberReference", 10: "ObjectNull", 11: "MessageEnd",
    12: "BinaryLibrary", 13: "ObjectNullMultiple256", 14: "ObjectNullMultiple", 15: "ArraySinglePrimitive",
    16: "ArraySingleObject", 17: "ArraySingleString",
}
BINARY_TYPES = ["Primitive", "String", "Object", "SystemClass", "Class", "ObjectArray", "StringArray",
                "PrimitiveArray"]
PRIMITIVES = {1: ("Boolean", "<?"), 2: ("Byte", "<B"), 6: ("Double", "<d"), 7: ("Int16", "<h"),
              8: ("Int32", "<i"), 9: ("Int64", "<q"), 10: ("SByte", "<b"), 11: ("Single", "<f"),
              14: ("UInt16", "<H"), 15: ("UInt32", "<I"), 16: ("UInt64", "<Q")}


class Malformed(Exception):
    pass


class Stream:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.records = {}
        self.libraries = {}
        self.classes = {}  # object id of a class record -> (name, library, member infos)
        self.order = []

    def take(self, n):
        if self.pos + n > len(self.data):
            raise Malformed("truncated at byte %d" % self.pos)
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u8(self):
        return self.take(1)[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def lps(self):
        length, shift = 0, 0
        for _ in range(5):
            b = self.u8()
            length |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                return self.take(length).decode("utf-8")
        raise Malformed("string length longer than five bytes")

    def primitive(self, code):
        if code not in PRIMITIVES:
            raise Malformed("unsupported primitive type %d" % code)
        name, fmt = PRIMITIVES[code]
        return struct.unpack(fmt, self.take(struct.calcsize(fmt)))[0]

    def add(self, object_id, record):
        if object_id in self.records:
            raise Malformed("object id %d used twice" % object_id)
        self.records[object_id] = record

    def library(self, library_id):
        if library_id not in self.libraries:
            raise Malformed("library %d is not declared before its use" % library_id)
        return self.libraries[library_id]

    def read(self):
        if self.u8() != 0:
            raise Malformed("no SerializedStreamHeader")
        root_id, header_id, major, minor = (self.i32() for _ in range(4))
        if (major, minor) != (1, 0):
            raise Malformed("version %d.%d" % (major, minor))
        while True:
            kind = self.u8()
            if kind == 11:
                break
            self.record(kind, top_level=True)
        if self.pos != len(self.data):
            raise Malformed("%d bytes after MessageEnd" % (len(self.data) - self.pos))
        for record in self.records.values():
            for ref in references(record):
                if ref not in self.records:
                    raise Malformed("reference to undefined object %d" % ref)
        if root_id not in self.records:
            raise Malformed("root %d is not defined" % root_id)
        return {"rootId": root_id, "headerId": header_id, "records": {str(k): v for k, v in self.records.items()},
                "libraries": {str(k): v for k, v in self.libraries.items()}, "order": self.order}

    # Reads one record; returns the value it stands for when it is a member value.
    def record(self, kind, top_level=False):
        name = RECORD_NAMES.get(kind)
        if name is None:
            raise Malformed("unknown record type %d at byte %d" % (kind, self.pos - 1))
        self.order.append(name)
        if kind == 12:
            library_id = self.i32()
            self.libraries[library_id] = self.lps()
            return "library"
        if kind == 10:
            return None
        if kind == 9:
            return {"ref": self.i32()}
        if kind == 8:
            return self.primitive(self.u8())
        if kind in (13, 14):
            if top_level:
                raise Malformed("null run outside an array")
            return {"nulls": self.u8() if kind == 13 else self.i32()}
        if kind == 6:
            object_id = self.i32()
            self.add(object_id, {"kind": "string", "value": self.lps()})
            return {"ref": object_id}
        if kind == 5:
            return self.class_with_members_and_types()
        if kind == 1:
            object_id, metadata_id = self.i32(), self.i32()
            if metadata_id not in self.classes:
                raise Malformed("ClassWithId refers to no earlier class record")
            class_name, library, infos = self.classes[metadata_id]
            return self.members(object_id, "ClassWithId", class_name, library, infos)
        if kind == 15:
            object_id, length, code = self.i32(), self.i32(), self.u8()
            items = [self.primitive(code) for _ in range(length)]
            self.add(object_id, {"kind": name, "primitive": PRIMITIVES[code][0], "items": items})
            return {"ref": object_id}
        if kind == 16:
            object_id, length = self.i32(), self.i32()
            self.add(object_id, {"kind": name, "length": length, "items": self.elements(length)})
            return {"ref": object_id}
        if kind == 7:
            return self.binary_array()
        raise Malformed("record %s not expected here" % name)

    def class_with_members_and_types(self):
        object_id = self.i32()
        class_name = self.lps()
        count = self.i32()
        names = [self.lps() for _ in range(count)]
        types = [self.u8() for _ in range(count)]
        infos = []
        for member_name, binary_type in zip(names, types):
            infos.append((member_name, BINARY_TYPES[binary_type], self.additional_info(binary_type)))
        library = self.library(self.i32())
        self.classes[object_id] = (class_name, library, infos)
        return self.members(object_id, "ClassWithMembersAndTypes", class_name, library, infos)

    def additional_info(self, binary_type):
        if binary_type in (0, 7):
            return PRIMITIVES[self.u8()][0]
        if binary_type == 3:
            return self.lps()
        if binary_type == 4:
            type_name = self.lps()
            return {"type": type_name, "library": self.library(self.i32())}
        return None

    def members(self, object_id, record_name, class_name, library, infos):
        values = []
        for member_name, binary_type, info in infos:
            if binary_type == "Primitive":
                code = next(k for k, v in PRIMITIVES.items() if v[0] == info)
                value = self.primitive(code)
            else:
                value = self.value()
            values.append([member_name, binary_type, info, value])
        self.add(object_id, {"kind": "class", "record": record_name, "name": class_name, "library": library,
                             "members": values})
        return {"ref": object_id}

    def value(self):
        while True:
            value = self.record(self.u8())
            if value != "library":
                return value

    def elements(self, length):
        items = []
        while len(items) < length:
            value = self.value()
            if isinstance(value, dict) and "nulls" in value:
                items.extend([None] * value["nulls"])
            else:
                items.append(value)
        if len(items) != length:
            raise Malformed("null run past the end of an array")
        return items

    def binary_array(self):
        object_id = self.i32()
        shape, rank = self.u8(), self.i32()
        lengths = [self.i32() for _ in range(rank)]
        if shape in (3, 4, 5):
            [self.i32() for _ in range(rank)]
        binary_type = self.u8()
        info = self.additional_info(binary_type)
        count = 1
        for length in lengths:
            count *= length
        self.add(object_id, {"kind": "BinaryArray", "shape": ["Single", "Jagged", "Rectangular"][shape],
                             "lengths": lengths, "elementType": BINARY_TYPES[binary_type], "elementInfo": info,
                             "items": self.elements(count)})
        return {"ref": object_id}


def references(record):
    values = [m[3] for m in record.get("members", [])] + (record.get("items") or [])
    return [v["ref"] for v in values if isinstance(v, dict) and "ref" in v]


def main():
    with open(sys.argv[1], "rb") as stream_file:
        data = stream_file.read()
    try:
        print(json.dumps(Stream(data).read(), indent=1))
    except (Malformed, UnicodeDecodeError, KeyError, IndexError, StopIteration) as error:
        print("malformed: %s" % error, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
