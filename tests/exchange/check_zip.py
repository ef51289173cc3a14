#!/usr/bin/env python3
"""Prints a ZIP file's part names and the first part whose data does not
match its CRC (null when all do), as JSON."""
import json
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as z:
    json.dump({"parts": z.namelist(), "bad": z.testzip()}, sys.stdout)
