#pragma once

// One program connection to a gallery file (SQLite, table `tpsj`: ID INTEGER PRIMARY KEY
// AUTOINCREMENT, mingcheng TEXT, tupian BLOB, tupian2 BLOB).
//
//   openGallery(path, user, password) -> bool
//       Opens an existing file for reading and writing; never creates one. On success the file
//       held before is closed and replaced; on failure (missing file, not a gallery) the connection
//       keeps what it held, and lastFailure() says why: Missing (no such file, not a gallery),
//       Busy (another program's lock kept the file from being read within the busy timeout),
//       Damaged. User and password are accepted for the interface and ignored.
//   closeGallery()                  drops the file; later queries fail.
//   isOpen(), path()
//   runQuery(statement, params) -> recordset number (> 0), or 0 when no file is open or the
//       statement fails to prepare, bind or read its first row (a damaged table). Parameters bind
//       in order to the `?` marks: QString as text, QByteArray as a blob of its exact length,
//       integers as integers.
//   moveFirst(rs), isAtEnd(rs), moveNext(rs)
//       walk the rows; isAtEnd is true once past the last row (at once for no rows) and for an
//       unknown recordset. A step error also ends the walk.
//   readColumn(rs, position) -> the typed value of the current row's column (1-based):
//       qint64 for integers, double for reals, QString for text, QByteArray for blobs; an empty
//       QString for NULL and for any failed read.
//   closeRecordset(rs)              finishes the statement; unknown numbers are ignored.
//   runStatement(statement, params) -> bool: runs a statement to its end.
//   compactGallery(path) -> bool (static)
//       VACUUM of the file in place; false when the file is missing, is not a gallery, or any
//       GalleryConnection of this program has it open.
//   compactGalleryFile(path) -> GalleryFailure (static): the same, saying why it failed. Safe to
//       run on another thread than the connections' (it opens its own).
//   lastFailure()                   why the last runQuery, runStatement or step of a recordset
//       failed (None after one that worked).
//   lastInsertId()                  the ID of the row this connection inserted last.
//   setBusyTimeout(ms)              how long a statement, and a later openGallery, waits for
//       another program's lock (3 seconds unless set; 0: fails at once with Busy).
//   contentVersion()                a value that differs from any earlier one whenever the rows
//       may have changed since: another file opened, a change by this connection, a commit by
//       any other connection or program.
//
// Helpers: columnText, columnBytes, columnInteger turn a readColumn value into the form a caller
// wants (a NULL or failed read gives "", empty bytes, 0).
//
// Also here, for the programs that build gallery files (the generator, tests, benchmarks; the
// booth itself never creates one): createGalleryFile(path) makes a new file with an empty `tpsj`.
//
// Rows come back in ascending ID order: every page statement the program sends says `order by ID`.
// Not thread-safe: a connection belongs to the thread of its window.

#include <memory>
#include <unordered_map>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// Why a gallery operation failed, in terms the operator can act on.
enum class GalleryFailure {
    None,
    NotOpen,  // no file is open on the connection
    Missing,  // the file is not there or is not a gallery
    Held,     // another connection of this program has the file open
    ReadOnly, // the file or its folder cannot be written
    Full,     // the disk (or the file's size limit) is full
    Busy,     // another program holds a lock on the file
    Damaged,  // the file is not a sound database
    Other,
};

// What contentVersion() returns: equal values mean the same rows.
struct GalleryVersion {
    qint64 opening = -1; // which openGallery of this connection
    qint64 shared = -1;  // SQLite's data version: commits by other connections
    qint64 own = -1;     // changes made through this connection
    bool operator==(const GalleryVersion&) const = default;
};

class GalleryConnection {
public:
    GalleryConnection();
    ~GalleryConnection();
    GalleryConnection(const GalleryConnection&) = delete;
    GalleryConnection& operator=(const GalleryConnection&) = delete;

    bool openGallery(const QString& path, const QString& user = {}, const QString& password = {});
    // Opens the bytes of a gallery file held in memory, checked as openGallery checks a file;
    // path() stays empty and changes stay in memory.
    bool openGalleryBytes(QByteArrayView bytes);
    void closeGallery();
    bool isOpen() const { return database_ != nullptr; }
    // The file held now (as given to openGallery), or empty.
    const QString& path() const { return path_; }

    int runQuery(const QString& statement, const QVariantList& params = {});
    void closeRecordset(int recordset);
    void moveFirst(int recordset);
    bool isAtEnd(int recordset) const;
    void moveNext(int recordset);
    QVariant readColumn(int recordset, int position) const;
    // The bytes of a blob or text column of the current row, without a copy; valid until the
    // recordset moves or closes. Empty for other values and failed reads.
    QByteArrayView columnView(int recordset, int position) const;

    bool runStatement(const QString& statement, const QVariantList& params = {});

    static bool compactGallery(const QString& path);
    static GalleryFailure compactGalleryFile(const QString& path);

    GalleryFailure lastFailure() const { return lastFailure_; }
    qint64 lastInsertId() const;
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return busyTimeoutMs_; }
    static constexpr int kDefaultBusyTimeoutMs = 3000;
    GalleryVersion contentVersion();

private:
    struct DatabaseCloser {
        void operator()(sqlite3* database) const;
    };
    struct StatementFinaliser {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinaliser>;
    struct Recordset {
        Statement statement;
        bool atEnd = true;
        bool onFirstRow = true; // no moveNext since the query ran
    };

    Statement prepare(const QString& statement, const QVariantList& params);
    void noteResult(int code);
    void step(Recordset& recordset);
    void dropDatabase();

    // Recordsets go before the database they belong to.
    Database database_;
    QString path_;
    QString heldKey_; // the file as the program-wide holder list knows it
    std::unordered_map<int, Recordset> recordsets_;
    int nextRecordset_ = 1;
    qint64 openings_ = 0;
    int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
    GalleryFailure lastFailure_ = GalleryFailure::None;
};

QString columnText(const QVariant& value);
QByteArray columnBytes(const QVariant& value);
qint64 columnInteger(const QVariant& value);

// A new gallery file with an empty table `tpsj`; false (nothing written) when the path already
// exists or cannot be created.
bool createGalleryFile(const QString& path);

// Sets a connection's busy timeout for a scope and puts back the one it had at the scope's end.
class ScopedBusyTimeout {
public:
    ScopedBusyTimeout(GalleryConnection& connection, int milliseconds)
        : connection_(connection), before_(connection.busyTimeout()) {
        connection_.setBusyTimeout(milliseconds);
    }
    ~ScopedBusyTimeout() { connection_.setBusyTimeout(before_); }
    ScopedBusyTimeout(const ScopedBusyTimeout&) = delete;
    ScopedBusyTimeout& operator=(const ScopedBusyTimeout&) = delete;

private:
    GalleryConnection& connection_;
    int before_;
};
