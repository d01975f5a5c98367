#pragma once
// A SQLite file layer over the platform's own that plays the faults of a hostile device, so
// tests need neither root nor a mount: a database file the process may not write, a directory
// in which no file may be created, a disk with room for only so much write-ahead log.
//
//   FaultVfs::install();
//   FaultVfs::faults() = {.readOnlyDatabase = true};
//   store.open(path, FaultVfs::kName);

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

class FaultVfs {
 public:
  static constexpr const char* kName = "tw-fault";

  struct Faults {
    bool readOnlyDatabase = false;  // the main file opens read-only, as a 0444 file does
    bool noNewFiles = false;        // nothing may be created or deleted beside it
    int64_t walCapacity = -1;       // bytes of log the disk has room for; -1 unlimited
    int walFullErrors = 0;          // writes the log refused (counted, not set)
  };

  static Faults& faults() {
    static Faults f;
    return f;
  }

  // While it lives, the faults apply to every connection, not only those that name the layer.
  struct AsDefault {
    AsDefault() {
      install();
      sqlite3_vfs_register(sqlite3_vfs_find(kName), 1);
    }
    ~AsDefault() { sqlite3_vfs_register(sqlite3_vfs_find("unix"), 1); }
  };

  static void install() {
    static bool done = [] {
      sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
      static sqlite3_vfs vfs = *real;
      vfs.zName = kName;
      vfs.pAppData = real;
      vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
      vfs.xOpen = &open;
      vfs.xDelete = &remove;
      return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    (void)done;
  }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool isWal;
    char shmPath[512];
  };

  static sqlite3_vfs* real(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static bool exists(sqlite3_vfs* platform, const char* name) {
    int out = 0;
    return name && platform->xAccess(platform, name, SQLITE_ACCESS_EXISTS, &out) == SQLITE_OK && out;
  }

  static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = reinterpret_cast<File*>(file);
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->isWal = (flags & SQLITE_OPEN_WAL) != 0;
    f->shmPath[0] = 0;
    if (name && (flags & SQLITE_OPEN_MAIN_DB)) std::snprintf(f->shmPath, sizeof f->shmPath, "%s-shm", name);
    const Faults& faults = FaultVfs::faults();
    if (faults.noNewFiles && (flags & SQLITE_OPEN_CREATE) && !exists(real(vfs), name)) return SQLITE_CANTOPEN;
    if (faults.readOnlyDatabase && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = real(vfs)->xOpen(real(vfs), name, f->real, flags, outFlags);
    if (rc == SQLITE_OK && f->real->pMethods) f->base.pMethods = &methods();
    return rc;
  }

  static int remove(sqlite3_vfs* vfs, const char* name, int syncDir) {
    if (faults().noNewFiles) return SQLITE_IOERR_DELETE;
    return real(vfs)->xDelete(real(vfs), name, syncDir);
  }

  static const sqlite3_io_methods& methods() {
    static const sqlite3_io_methods m = {
        3,
        [](sqlite3_file* f) {
          sqlite3_file* r = real(f);
          const int rc = r->pMethods->xClose(r);
          f->pMethods = nullptr;
          return rc;
        },
        [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), p, n, at); },
        [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
          Faults& faults = FaultVfs::faults();
          if (reinterpret_cast<File*>(f)->isWal && faults.walCapacity >= 0 && at + n > faults.walCapacity) {
            ++faults.walFullErrors;
            return SQLITE_FULL;
          }
          return real(f)->pMethods->xWrite(real(f), p, n, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
        [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
        [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
        [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
          // The index beside the database is made by the file layer itself, not through open.
          const File* file = reinterpret_cast<File*>(f);
          if (FaultVfs::faults().noNewFiles && file->shmPath[0] && !exists(sqlite3_vfs_find("unix"), file->shmPath))
            return SQLITE_CANTOPEN;
          return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); },
        [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); },
        [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return real(f)->pMethods->xFetch(real(f), at, n, out); },
        [](sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); },
    };
    return m;
  }
};
