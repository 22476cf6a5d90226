#!/usr/bin/env python3
"""Writes the launcher's demo data files into a folder.

The suite's other programs keep these files; here they are written from the
readable tables below, in the same record layouts: trans (100-byte
transactions), dbcr (22-byte debit/credit lines), INVENT (41-byte item
lines), accounts (40 bytes) and arap (253 bytes). Numbers are in the
Microsoft Binary Format (MBF). CONTRACT is made by demo/make-contract.

Usage: make_files.py FOLDER
"""

import math
import os
import struct
import sys

# Chart of accounts: record n is account n (name: 12 characters).
ACCOUNTS = [
    "Cash", "Receivables", "Payables", "Sales", "Purchases", "Inventory",
    "Labor", "Rent", "Utilities", "Sales Tax",
]

# AR/AP accounts: (kind, name); kind 1 receivable, 2 payable.
ARAP = [
    (1, "Springfield Hardware"),
    (2, "Capitol Paint Supply"),
    (1, "Lincoln Home Builders"),
    (2, "Prairie Lumber Co"),
    (1, "Oak Street Cafe"),
]

# Payment status: 0 not paid, 1 paid full, 2 write off, 3 dispute, 4 partial.
# Item quantities: negative going out (sold), positive coming in (bought);
# a line is complete when filled equals quantity. None = a record not in use.
TRANSACTIONS = [
    dict(date=(1, 4), text_1="Invoice 1001 store front", text_2="Paint and brushes", contractor=3,
         arap=1, amount=1850.00, paid=1850.00, status=1, shipped="01-06-87",
         lines=[(2, 1850.00), (4, -1850.00)],
         items=[(101, "Exterior paint", 24.50, -70, -70), (102, "Brushes", 6.25, -22, -22)]),
    dict(date=(1, 9), text_1="PO 2001 paint stock", text_2="Half delivered", arap=2,
         amount=980.00, paid=0, status=0,
         lines=[(5, 980.00), (3, -980.00)],
         items=[(101, "Exterior paint", 19.60, 50, 30)]),
    dict(date=(1, 15), text_1="Invoice 1002 oak floor", text_2="Flooring on backorder", contractor=4,
         arap=3, amount=2100.00, paid=1000.00, status=4, shipped="01-19-87",
         lines=[(2, 2100.00), (4, -2100.00)],
         items=[(201, "Oak flooring", 8.00, -250, -150), (202, "Floor nails", 0.05, -2000, -2000)]),
    dict(date=(1, 20), text_1="Check 3001 January rent", text_2="Shop on 5th Street",
         amount=650.00, paid=650.00, status=1,
         lines=[(8, 650.00), (1, -650.00)]),
    dict(date=(1, 22), text_1="Check 3002 plumbing labor", text_2="Washroom refit", contractor=1,
         amount=400.00, paid=400.00, status=1,
         lines=[(7, 400.00), (1, -400.00)]),
    dict(date=(2, 2), text_1="Invoice 1003 cafe shelving", text_2="Tax figured short", arap=5,
         amount=315.75, paid=0, status=3, shipped="02-03-87",
         lines=[(2, 315.75), (4, -300.00), (10, -15.70)],
         items=[(301, "Shelving kit", 60.00, -5, -5)]),
    dict(date=(2, 10), text_1="PO 2002 framing lumber", text_2="Damaged load", arap=4,
         amount=1200.00, paid=200.00, status=2,
         lines=[(5, 1200.00), (3, -1200.00)],
         items=[(401, "2x4 studs", 3.00, 400, 400)]),
    None,
    dict(date=(2, 18), text_1="Invoice 1004 touch-up", text_2="Call before delivery", arap=1,
         amount=96.40, paid=0, status=0,
         lines=[(2, 96.40), (4, -96.40)],
         items=[(101, "Exterior paint", 24.50, -3, 0), (0, "Deliver Monday", 0, 0, 0),
                (102, "Brushes", 6.25, -4, 0)]),
    dict(date=(3, 1), text_1="Check 3003 utilities", text_2="February",
         amount=212.33, paid=212.33, status=1,
         lines=[(9, 212.33), (1, -212.33)]),
    dict(date=(3, 3), text_1="Return to Capitol Paint", text_2="Wrong colour", arap=2,
         amount=-137.20, paid=-50.00, status=4,
         lines=[(3, 137.20), (5, -137.20)],
         items=[(101, "Exterior paint", 19.60, -7, 0)]),
    dict(date=(3, 5), text_1="Roof over the loading dock", text_2="Due in 30 days", contractor=4,
         arap=4, amount=2750.00, paid=0, status=0,
         lines=[(7, 2750.00), (3, -2750.00)]),
]


def mbf(value, mantissa_bytes):
    """The MBF bytes of value: mantissa low byte first, sign in the top bit
    of the last mantissa byte, then the exponent byte."""
    if value == 0:
        return bytes(mantissa_bytes + 1)
    bits = mantissa_bytes * 8
    fraction, exponent = math.frexp(abs(value))  # abs(value) = fraction * 2**exponent
    mantissa = round(fraction * (1 << bits))
    if mantissa == 1 << bits:
        mantissa >>= 1
        exponent += 1
    if not 1 <= exponent + 128 <= 255:
        raise ValueError("no MBF form for %r" % value)
    mantissa &= ~(1 << (bits - 1))  # the leading one is implied
    if value < 0:
        mantissa |= 1 << (bits - 1)
    return mantissa.to_bytes(mantissa_bytes, "little") + bytes([exponent + 128])


def single(value):
    return mbf(struct.unpack("<f", struct.pack("<f", value))[0], 3)


def double(value):
    return mbf(float(value), 7)


def byte(value):
    return bytes([value])


def int16(value):
    return struct.pack("<h", value)


def text(value, width):
    return value.encode("cp437")[:width].ljust(width, b" ")


def record(length, *fields):
    data = b"".join(fields)
    assert len(data) == length, (len(data), length)
    return data


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_files.py FOLDER")
    folder = sys.argv[1]

    accounts = b"".join(record(40, text(name, 12), double(0), double(0), double(0), single(0))
                        for name in ACCOUNTS)
    arap = b"".join(record(253, byte(kind), text(name, 25), double(0), text("", 25), text("", 25),
                           text("", 25), text("", 25), text("", 25), text("", 14), double(0), double(0),
                           double(0), text("", 15), double(0), double(0), double(0), double(0), single(0),
                           byte(0), single(0))
                    for kind, name in ARAP)

    trans, dbcr, invent = [], [], []
    for number, t in enumerate(TRANSACTIONS, start=1):
        if t is None:
            trans.append(bytes(100))
            continue
        first_line = len(dbcr) + 1 if t.get("lines") else 0
        for account, amount in t.get("lines", []):
            dbcr.append(record(22, byte(account), double(amount), single(number), single(0), byte(0), single(0)))
        first_item = len(invent) + 1 if t.get("items") else 0
        for item_number, description, price, quantity, filled in t.get("items", []):
            invent.append(record(41, int16(item_number), text(description, 15), double(price), single(quantity),
                                 single(filled), single(0), single(number)))
        month, day = t["date"]
        trans.append(record(100, byte(month), byte(day), single(first_line), text(t["text_1"], 30),
                            text(t["text_2"], 25), byte(t.get("contractor", 0)), single(first_item),
                            single(t.get("arap", 0)), double(t["amount"]), double(t["paid"]), byte(t["status"]),
                            single(0), text(t.get("shipped", ""), 9)))

    files = {"accounts": accounts, "arap": arap, "trans": b"".join(trans), "dbcr": b"".join(dbcr),
             "INVENT": b"".join(invent)}
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
