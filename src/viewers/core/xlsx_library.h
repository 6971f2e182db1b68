// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook library, loaded when the first workbook is written rather than linked:
// it brings a compression and a cryptography library with it, and every program's
// start would pay for loading them.
#pragma once

#include <QString>

#include <xlsxwriter.h>

namespace viewer {

struct XlsxLibrary {
    decltype(&workbook_new_opt) newWorkbook = nullptr;
    decltype(&workbook_add_format) addFormat = nullptr;
    decltype(&workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&workbook_close) close = nullptr;
    decltype(&format_set_bold) setBold = nullptr;
    decltype(&format_set_num_format) setNumFormat = nullptr;
    decltype(&worksheet_freeze_panes) freezePanes = nullptr;
    decltype(&worksheet_set_column) setColumn = nullptr;
    decltype(&worksheet_write_string) writeString = nullptr;
    decltype(&worksheet_write_number) writeNumber = nullptr;
    decltype(&worksheet_write_datetime) writeDatetime = nullptr;
    decltype(&lxw_strerror) strerror = nullptr;
};

// The library, loaded once for the process; nullptr and *why (the loader's reason) when
// it is missing or lacks a function.
const XlsxLibrary* xlsxLibrary(QString* why);

}  // namespace viewer
