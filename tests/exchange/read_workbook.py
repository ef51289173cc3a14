#!/usr/bin/env python3
"""Prints a workbook as openpyxl reads it, as JSON: for every sheet its frozen
cell, its filter range, its column widths and every cell with its type, number
format and boldness. Dates come as yyyy-mm-dd."""
import datetime
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter

book = openpyxl.load_workbook(sys.argv[1])
sheets = []
for sheet in book.worksheets:
    rows = []
    for row in sheet.iter_rows():
        cells = []
        for cell in row:
            value = cell.value
            if isinstance(value, datetime.datetime):
                value = value.date().isoformat()
            cells.append({"value": value, "type": cell.data_type,
                          "format": cell.number_format, "bold": bool(cell.font.b)})
        rows.append(cells)
    widths = [sheet.column_dimensions[get_column_letter(c)].width for c in range(1, sheet.max_column + 1)]
    sheets.append({"name": sheet.title, "freeze": sheet.freeze_panes, "filter": sheet.auto_filter.ref,
                   "widths": widths, "rows": rows})
json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)
