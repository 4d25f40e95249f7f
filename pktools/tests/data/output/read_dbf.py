"""An independent reader of dBase II and dBase III tables, written from the published
layouts. Prints the header facts and then one line per record: the deletion flag and the
fields' raw bytes in hex, separated by '|'. Fails loudly on anything inconsistent."""
import os
import struct
import sys


def fail(message):
    print("BAD: " + message)
    sys.exit(1)


def read_fields(data, start, size, stop, layout):
    fields = []
    at = start
    while at < stop and data[at] != 0x0D:
        raw = data[at:at + size]
        name = raw[:11].split(b"\0", 1)[0].decode("latin-1")
        fields.append((name, chr(raw[11]), raw[layout[0]], raw[layout[1]]))
        at += size
    if at >= len(data) or data[at] != 0x0D:
        fail("no 0x0D behind the field descriptors")
    return fields, at


def main(path):
    data = open(path, "rb").read()
    version = data[0]
    if version == 2:
        count, = struct.unpack_from("<H", data, 1)
        day, month, year = data[3], data[4], data[5]
        record_length, = struct.unpack_from("<H", data, 6)
        fields, _ = read_fields(data, 8, 16, 8 + 32 * 16, (12, 15))
        header_size = 521
    elif version == 3:
        year, month, day = data[1], data[2], data[3]
        count, header_size, record_length = struct.unpack_from("<IHH", data, 4)
        fields, end = read_fields(data, 32, 32, header_size, (16, 17))
        if end + 1 != header_size:
            fail("header size %d, descriptors end at %d" % (header_size, end + 1))
    else:
        fail("version byte %d" % version)
    if not (1 <= month <= 12 and 1 <= day <= 31):
        fail("date %d-%d" % (month, day))
    if 1 + sum(f[2] for f in fields) != record_length:
        fail("record length %d does not match the fields" % record_length)
    if os.path.getsize(path) != header_size + count * record_length:
        fail("file size %d, expected %d" % (os.path.getsize(path), header_size + count * record_length))
    print("version=%d records=%d header=%d reclen=%d year=%d" % (version, count, header_size, record_length, 1900 + year))
    for name, kind, length, decimals in fields:
        print("field %s %s %d %d" % (name, kind, length, decimals))
    for i in range(count):
        record = data[header_size + i * record_length:header_size + (i + 1) * record_length]
        values, at = [], 1
        for _, _, length, _ in fields:
            values.append(record[at:at + length].hex())
            at += length
        print(chr(record[0]) + "|" + "|".join(values))


main(sys.argv[1])
