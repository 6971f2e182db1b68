// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewers/core/xlsx_library.h"

#include <dlfcn.h>

namespace viewer {
namespace {

// The soname the headers were built against.
constexpr char kLibrary[] = "libxlsxwriter.so." LXW_SOVERSION;

// The result of the one loading attempt; library may be partly filled when error is set, so error
// has to be looked at first.
struct Loaded {
    XlsxLibrary library;
    QString error;  // empty when every function was found
};

// F is deduced from the field, so each pointer gets the type that the library's header declares
// for that function.
template <class F>
bool take(void* handle, F& f, const char* name, QString& error) {
    f = reinterpret_cast<F>(dlsym(handle, name));
    if (!f) error = QStringLiteral("%1 has no %2").arg(QLatin1String(kLibrary), QLatin1String(name));
    return f != nullptr;
}

Loaded load() {
    Loaded l;
    // Kept for the rest of the process: a workbook's functions may be called again.
    void* handle = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        // dlerror may return null, hence the text of our own.
        const char* why = dlerror();
        l.error = why ? QString::fromLocal8Bit(why) : QStringLiteral("%1 could not be loaded").arg(QLatin1String(kLibrary));
        return l;
    }
    XlsxLibrary& x = l.library;
    // The chain stops at the first function not found, so error names that one and the later
    // fields stay null.
    const bool ok = take(handle, x.newWorkbook, "workbook_new_opt", l.error) &&
                    take(handle, x.addFormat, "workbook_add_format", l.error) &&
                    take(handle, x.addWorksheet, "workbook_add_worksheet", l.error) &&
                    take(handle, x.close, "workbook_close", l.error) &&
                    take(handle, x.setBold, "format_set_bold", l.error) &&
                    take(handle, x.setNumFormat, "format_set_num_format", l.error) &&
                    take(handle, x.freezePanes, "worksheet_freeze_panes", l.error) &&
                    take(handle, x.setColumn, "worksheet_set_column", l.error) &&
                    take(handle, x.writeString, "worksheet_write_string", l.error) &&
                    take(handle, x.writeNumber, "worksheet_write_number", l.error) &&
                    take(handle, x.writeDatetime, "worksheet_write_datetime", l.error) &&
                    take(handle, x.strerror, "lxw_strerror", l.error);
    // Pointers already taken are invalid after this; the error set by take keeps xlsxLibrary from
    // handing them out.
    if (!ok) dlclose(handle);
    return l;
}

}  // namespace

const XlsxLibrary* xlsxLibrary(QString* why) {
    // Loading runs on the first call, and C++ makes other threads wait for it. A failure is kept
    // too: a library installed later is found only by a new process.
    static const Loaded loaded = load();
    if (!loaded.error.isEmpty()) {
        if (why) *why = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace viewer
