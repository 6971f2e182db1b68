/*
 * Lets a signal handler stop database work through fixed tables of atomic pointers. An
 * InterruptTarget puts its connection into a slot while it lives, and interruptArchiveWork walks
 * the slots and calls the library's interrupt function on what it finds. The function addresses
 * are looked up beforehand, on the constructor's side, because dlopen and dlsym do not belong in a
 * handler.
 */
#include "engine/archive/archive_interrupt.h"

#include <libpq-fe.h>

#include <dlfcn.h>

#include <atomic>

namespace archive {
namespace {

// Per library. The fixed size lets the handler walk the tables without a lock or an allocation.
constexpr int kSlots = 16;

// sqlite3* and PGcancel*, apart so that a slot's kind is never in doubt.
std::atomic<void*> g_sqlite[kSlots];
std::atomic<void*> g_postgres[kSlots];
// Stays set until clearArchiveInterrupt, so work between two statements can notice it too.
std::atomic<bool> g_interrupted{false};

// Both libraries are those the drivers' plugins loaded (see postgres_copy.cpp).
using SqliteInterrupt = void (*)(void*);
std::atomic<SqliteInterrupt> g_sqliteInterrupt{nullptr};
std::atomic<decltype(&PQcancel)> g_pqCancel{nullptr};

template <class F>
F symbol(const char* library, const char* name) {
    // RTLD_NOLOAD finds a library that is already in the process and never loads one; otherwise
    // the result is null.
    void* lib = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return nullptr;
    auto f = reinterpret_cast<F>(dlsym(lib, name));
    dlclose(lib);  // the plugin keeps it loaded
    return f;
}

}  // namespace

bool interruptArchiveWork() noexcept {
    // Set before any statement is stopped, so that code whose statement fails finds the flag
    // already up.
    g_interrupted.store(true);
    bool open = false;
    for (int i = 0; i < kSlots; ++i) {
        if (void* h = g_sqlite[i].load()) {
            open = true;
            if (const SqliteInterrupt f = g_sqliteInterrupt.load()) f(h);
        }
        if (void* h = g_postgres[i].load()) {
            open = true;
            if (const auto f = g_pqCancel.load()) {
                char why[256];
                f(static_cast<PGcancel*>(h), why, int(sizeof why));  // safe in a signal handler
            }
        }
    }
    return open;
}

bool archiveWorkInterrupted() noexcept { return g_interrupted.load(); }

void clearArchiveInterrupt() noexcept { g_interrupted.store(false); }

// The function address is stored before the slot is filled, so a handler that sees the handle can
// also call the function. If all slots are taken, slot_ stays -1 and the handler does not reach
// this connection.
InterruptTarget::InterruptTarget(Kind kind, void* handle) {
    if (!handle) return;
    void* target = handle;
    if (kind == Kind::SQLite) {
        if (!g_sqliteInterrupt.load())
            g_sqliteInterrupt.store(symbol<SqliteInterrupt>("libsqlite3.so.0", "sqlite3_interrupt"));
    } else {
        if (!g_pqCancel.load()) g_pqCancel.store(symbol<decltype(&PQcancel)>("libpq.so.5", "PQcancel"));
        const auto getCancel = symbol<decltype(&PQgetCancel)>("libpq.so.5", "PQgetCancel");
        // The cancel object is made now, in normal context; the slot holds it instead of the
        // PGconn.
        cancel_ = getCancel ? getCancel(static_cast<PGconn*>(handle)) : nullptr;
        target = cancel_;
        if (!target) return;
    }
    slots_ = kind == Kind::SQLite ? g_sqlite : g_postgres;
    for (int i = 0; i < kSlots; ++i) {
        void* expected = nullptr;
        if (slots_[i].compare_exchange_strong(expected, target)) {
            slot_ = i;
            return;
        }
    }
}

InterruptTarget::~InterruptTarget() {
    // The slot is emptied before the cancel object is freed, so a later interrupt does not find
    // it.
    if (slot_ >= 0) slots_[slot_].store(nullptr);
    if (cancel_)
        if (const auto freeCancel = symbol<decltype(&PQfreeCancel)>("libpq.so.5", "PQfreeCancel"))
            freeCancel(static_cast<PGcancel*>(cancel_));
}

}  // namespace archive
