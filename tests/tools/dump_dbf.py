"""Dumps dBase III tables as text, through Debian's dbfread, for comparison
with the sources they were built from.

usage: dump_dbf.py TABLE.dbf...
"""
import os
import sys

from dbfread import DBF


def text(value, field):
    if value is None:
        return ""
    if field.type == "N":
        return f"{value:.{field.decimal_count}f}"
    if field.type == "L":
        return "T" if value else "F"
    if field.type == "D":
        return value.isoformat()
    return value


def dump(path):
    table = DBF(path, load=True, char_decode_errors="strict")
    header = table.header
    name = os.path.splitext(os.path.basename(path))[0]
    print(f"TABLE {name}")
    print(f"VERSION {header.dbversion} DATE {table.date.isoformat()} ENCODING {table.encoding}")
    for field in table.fields:
        print(f"FIELD {field.name} {field.type} {field.length} {field.decimal_count}")
    print(f"RECORDS {len(table.records)} DELETED {len(table.deleted)}")
    for record in table.records:
        print("R " + "|".join(text(record[f.name], f) for f in table.fields))
    with open(path, "rb") as f:
        data = f.read()
    expected = header.headerlen + header.numrecords * header.recordlen + 1
    ends = len(data) == expected and data[-1] == 0x1A
    print(f"END {'0x1A' if ends else 'MISPLACED'}")


for path in sys.argv[1:]:
    dump(path)
