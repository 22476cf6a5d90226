#!/usr/bin/env python3
"""The ledger's record files for the terminal tests: shown one record a line,
so that a test compares them with the text it expects, and written as
fixtures.

  records.py show KIND FILE          one line per record, fields by name
  records.py payck FILE M/D/AMOUNT/CHECK...
                                     a Payck file; the bytes the ledger does
                                     not read hold values of their own
  records.py transact FILE COUNT     COUNT bank 1 records for long scans
  records.py length-ok KIND FILE     exit 0 when FILE holds whole records

KIND is transact, contract, carlog or payck. Texts are shown without their
padding blanks, amounts with two decimals, mileages as stored (single
precision) with up to seven digits.
"""

import math
import os
import struct
import sys

# (name, offset, width, encoding) per file, as the ledger lays them out.
LAYOUTS = {
    "transact": (80, [
        ("month", 0, 1, "byte"), ("day", 1, 1, "byte"),
        ("description", 2, 25, "text"), ("payee", 27, 23, "text"),
        ("amount", 50, 8, "double"), ("class", 58, 1, "byte"),
        ("contractor", 59, 1, "byte"), ("check", 60, 2, "int16"),
        ("cleared", 62, 1, "text"), ("bank", 63, 1, "byte"),
        ("bank1", 64, 8, "double"), ("bank2", 72, 8, "double"),
    ]),
    "contract": (118, [
        ("name", 0, 30, "text"), ("street", 30, 30, "text"),
        ("city", 60, 30, "text"), ("id", 90, 20, "text"),
        ("total_paid", 110, 8, "double"),
    ]),
    "carlog": (64, [("trip", 0, 60, "text"), ("mileage", 60, 4, "single")]),
    "payck": (90, [
        ("month", 0, 1, "byte"), ("day", 1, 1, "byte"),
        ("amount", 56, 8, "double"), ("check", 88, 2, "int16"),
    ]),
}


def mbf_decode(data):
    """The value of MBF bytes: mantissa low byte first, sign in the top bit
    of the last mantissa byte, exponent (bias 128) last; exponent 0 is 0."""
    exponent = data[-1]
    if exponent == 0:
        return 0.0
    mantissa_bytes = len(data) - 1
    bits = mantissa_bytes * 8
    mantissa = int.from_bytes(data[:-1], "little")
    negative = mantissa >> (bits - 1) & 1
    mantissa |= 1 << (bits - 1)
    value = math.ldexp(mantissa, exponent - 128 - bits)
    return -value if negative else value


def mbf_encode(value, mantissa_bytes):
    if value == 0:
        return bytes(mantissa_bytes + 1)
    bits = mantissa_bytes * 8
    fraction, exponent = math.frexp(abs(value))
    mantissa = round(fraction * (1 << bits))
    if mantissa == 1 << bits:
        mantissa >>= 1
        exponent += 1
    mantissa &= ~(1 << (bits - 1))
    if value < 0:
        mantissa |= 1 << (bits - 1)
    return mantissa.to_bytes(mantissa_bytes, "little") + bytes([exponent + 128])


def field_text(data, encoding):
    if encoding == "byte":
        return str(data[0])
    if encoding == "int16":
        return str(struct.unpack("<h", data)[0])
    if encoding == "text":
        text = data.decode("cp437")
        if text.rstrip(" ") != text.rstrip(" \0"):
            return text.replace("\0", "\\0")
        return text.rstrip(" ")
    if encoding == "double":
        return "%.2f" % mbf_decode(data)
    if encoding == "single":
        return "%.7g" % mbf_decode(data)
    raise ValueError(encoding)


def show(kind, path):
    length, fields = LAYOUTS[kind]
    with open(path, "rb") as f:
        data = f.read()
    for n in range(len(data) // length):
        record = data[n * length:(n + 1) * length]
        parts = [str(n + 1)]
        for name, offset, width, encoding in fields:
            parts.append("%s=%s" % (name, field_text(record[offset:offset + width], encoding)))
        print("|".join(parts))


def write_payck(path, checks):
    out = bytearray()
    for n, check_text in enumerate(checks, start=1):
        month, day, amount, check = check_text.split("/")
        record = bytearray((n * 37 + i * 11 + 1) % 256 for i in range(90))
        record[0] = int(month)
        record[1] = int(day)
        record[56:64] = mbf_encode(float(amount), 7)
        record[88:90] = struct.pack("<h", int(check))
        out += record
    with open(path, "wb") as f:
        f.write(out)


def write_transact(path, count):
    """COUNT deposits of 1.00 to bank 1 on 1-1, with the running balance."""
    with open(path, "wb") as f:
        for n in range(1, count + 1):
            record = bytes([1, 1]) + ("Deposit %d" % n).ljust(25).encode() + b"Depositor".ljust(23)
            record += mbf_encode(1.0, 7) + bytes([1, 0]) + struct.pack("<h", 0) + b"N" + bytes([1])
            record += mbf_encode(float(n), 7) + mbf_encode(0.0, 7)
            f.write(record)


def main(args):
    if len(args) >= 3 and args[0] == "show":
        show(args[1], args[2])
    elif len(args) >= 2 and args[0] == "payck":
        write_payck(args[1], args[2:])
    elif len(args) == 3 and args[0] == "transact":
        write_transact(args[1], int(args[2]))
    elif len(args) == 3 and args[0] == "length-ok":
        return 0 if os.path.getsize(args[2]) % LAYOUTS[args[1]][0] == 0 else 1
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
