/*
 * Runs SQL on one SQLite gallery database at a time and compacts gallery files. A query passes
 * through prepare(), which binds its values; runQuery() then takes the first step and stores the
 * statement under a number that the row-walking methods look up. Result codes on this path end as
 * a GalleryFailure in lastFailure_. A process-wide list of held files links the connections to
 * compactGalleryFile(), which refuses a file one of them holds. Closing or replacing a database
 * goes through dropDatabase(), which finalises the statements first.
 */
#include "gallery/gallery_connection.h"

#include <cstring>
#include <mutex>
#include <utility>

#include <QFileInfo>
#include <QHash>

#include <sodium.h>
#include <sqlite3.h>

#include "gallery/picture_thumbnails.h"

namespace {

// Every file some GalleryConnection of this program holds, with the number of holders, so that
// compaction can refuse while one does. Process-wide by nature; guarded for any thread.
class HolderList {
public:
    void add(const QString& key) {
        std::lock_guard lock(mutex_);
        ++holders_[key];
    }
    void remove(const QString& key) {
        std::lock_guard lock(mutex_);
        // A key stays listed while its count is above 0: with two holders, one remove leaves 1 and
        // the file is still held. At 0 it is erased, because isHeld() looks only for presence.
        if (auto it = holders_.find(key); it != holders_.end() && --it.value() <= 0)
            holders_.erase(it);
    }
    bool isHeld(const QString& key) const {
        std::lock_guard lock(mutex_);
        return holders_.contains(key);
    }

private:
    mutable std::mutex mutex_;
    QHash<QString, int> holders_;
};

HolderList& holderList() {
    static HolderList list;
    return list;
}

// Resolves links and relative parts, so that two spellings of one path give one key. A file that
// does not exist gives an empty key.
QString holderKey(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

// Binds by the type inside the variant; index counts from 1. SQLITE_TRANSIENT makes SQLite take
// its own copy, needed because the local byte arrays are gone on return.
bool bindValue(sqlite3_stmt* statement, int index, const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (bytes.isEmpty())
            return sqlite3_bind_zeroblob(statement, index, 0) == SQLITE_OK;
        return sqlite3_bind_blob64(statement, index, bytes.constData(),
                                   static_cast<sqlite3_uint64>(bytes.size()),
                                   SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::UnknownType:
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    // Other types go in as their string form; a bool, for one, becomes the text "true" or "false".
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, index, text.constData(),
                                   static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8) == SQLITE_OK;
    }
    }
}

GalleryFailure failureOf(int code) {
    // Extended result codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff gives 5, SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return GalleryFailure::None;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return GalleryFailure::ReadOnly;
    case SQLITE_FULL:
        return GalleryFailure::Full;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return GalleryFailure::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return GalleryFailure::Damaged;
    case SQLITE_CANTOPEN:
        return GalleryFailure::Missing;
    default:
        return GalleryFailure::Other;
    }
}

// picture_digest(value): a BLAKE2b digest of a blob's bytes (NULL for NULL), binding a stored
// thumbnail to the exact picture value it was made from.
void pictureDigest(sqlite3_context* context, int, sqlite3_value** arguments) {
    // A NULL digest equals nothing in SQL, so a statement comparing it with a stored digest takes
    // its no-match branch.
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const void* bytes = sqlite3_value_blob(arguments[0]);
    const int size = sqlite3_value_bytes(arguments[0]);
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, static_cast<const unsigned char*>(bytes),
                       static_cast<unsigned long long>(size), nullptr, 0);
    sqlite3_result_blob(context, digest, sizeof digest, SQLITE_TRANSIENT);
}

// SQLite functions belong to one handle, so each newly opened gallery needs this call.
// SQLITE_DIRECTONLY keeps the function out of triggers and views.
void addFunctions(sqlite3* database) {
    static const bool sodiumReady = sodium_init() >= 0;
    if (!sodiumReady)
        return; // the page statements that need the digest fail and pages read pictures whole
    sqlite3_create_function_v2(database, kPictureDigestFunction, 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                               pictureDigest, nullptr, nullptr, nullptr);
}

// Owns a handle while opening may still fail. SQLite can hand out a handle even when the open
// fails, and the destructor closes it on each early return; a null handle is a no-op.
struct RawDatabase {
    sqlite3* handle = nullptr;
    ~RawDatabase() { sqlite3_close_v2(handle); }
};

// None when the open database holds table tpsj; else why not: Busy while another program holds
// a lock that keeps the schema from being read, Damaged for no database, Missing for no table.
GalleryFailure checkGalleryTable(sqlite3* database) {
    sqlite3_stmt* check = nullptr;
    // Preparing alone makes SQLite read the schema and resolve the table and its four columns; the
    // statement is never stepped, so no row is read.
    const int rc = sqlite3_prepare_v2(
        database, "select ID,mingcheng,tupian,tupian2 from tpsj limit 0", -1, &check, nullptr);
    sqlite3_finalize(check);
    const GalleryFailure failure = failureOf(rc);
    // An absent table or column comes back as plain SQLITE_ERROR, which failureOf() turns into
    // Other; here that means the file is not a gallery.
    return failure == GalleryFailure::Other ? GalleryFailure::Missing : failure;
}

bool hasGalleryTable(sqlite3* database) {
    return checkGalleryTable(database) == GalleryFailure::None;
}

// Opens an existing file (never creates one) and checks that it holds table tpsj, waiting up to
// `busyTimeoutMs` for another program's lock.
GalleryFailure openExisting(const QString& path, RawDatabase& database,
                            int busyTimeoutMs = GalleryConnection::kDefaultBusyTimeoutMs) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return GalleryFailure::Missing;
    // SQLite may not look at the content yet, so a file that is no database can pass here and is
    // caught by the table check below.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &database.handle,
                                   SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const GalleryFailure failure = failureOf(rc);
        return failure == GalleryFailure::Other ? GalleryFailure::Missing : failure;
    }
    // Set before the table check, because reading the schema is the first step that can meet
    // another program's lock.
    sqlite3_busy_timeout(database.handle, busyTimeoutMs);
    addFunctions(database.handle);
    return checkGalleryTable(database.handle);
}

// Opens an in-memory database holding a copy of `bytes` and checks it as a file is checked.
bool openImage(QByteArrayView bytes, RawDatabase& database) {
    if (bytes.isEmpty()) // an empty file has no table either
        return false;
    if (sqlite3_open_v2(":memory:", &database.handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    // The buffer must come from SQLite's allocator: the flags below let SQLite free it on close
    // and reallocate it when the database grows.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
    if (!copy)
        return false;
    memcpy(copy, bytes.data(), static_cast<size_t>(size));
    const unsigned flags = SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE;
    if (sqlite3_deserialize(database.handle, "main", copy, size, size, flags) != SQLITE_OK)
        return false; // SQLite has freed the copy
    addFunctions(database.handle);
    return hasGalleryTable(database.handle);
}

// Thumbnails whose row is gone (deleted by a program that knows nothing of them).
GalleryFailure dropStrayThumbnailRows(sqlite3* database) {
    // With no column named, this call only asks whether the table exists. A gallery without
    // thumbnails has nothing to drop and counts as success.
    if (sqlite3_table_column_metadata(database, "main", kThumbnailTable, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr) != SQLITE_OK)
        return GalleryFailure::None;
    return failureOf(sqlite3_exec(database,
                                  "delete from tpsj_slt where ID not in (select ID from tpsj)",
                                  nullptr, nullptr, nullptr));
}

} // namespace

void GalleryConnection::DatabaseCloser::operator()(sqlite3* database) const {
    sqlite3_close_v2(database);
}

void GalleryConnection::StatementFinaliser::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

GalleryConnection::GalleryConnection() = default;

// The members' own destructors would close the database but leave its key in the holder list,
// blocking compaction of that file for the rest of the run.
GalleryConnection::~GalleryConnection() {
    dropDatabase();
}

bool GalleryConnection::openGallery(const QString& path, const QString&, const QString&) {
    RawDatabase opened;
    // The new file is opened and checked in a local owner first, so a failure leaves the current
    // database, recordsets and path untouched.
    if (const GalleryFailure failure = openExisting(path, opened, busyTimeoutMs_);
        failure != GalleryFailure::None) {
        lastFailure_ = failure;
        return false;
    }
    lastFailure_ = GalleryFailure::None;
    dropDatabase();
    database_.reset(std::exchange(opened.handle, nullptr));
    path_ = path;
    // SQLite's own counters start afresh with a new handle; this one tells a reopened file from
    // its earlier opening in contentVersion().
    ++openings_;
    heldKey_ = holderKey(path);
    holderList().add(heldKey_);
    return true;
}

bool GalleryConnection::openGalleryBytes(QByteArrayView bytes) {
    RawDatabase opened;
    if (!openImage(bytes, opened))
        return false;
    dropDatabase();
    database_.reset(std::exchange(opened.handle, nullptr));
    ++openings_;
    return true;
}

void GalleryConnection::closeGallery() {
    dropDatabase();
}

void GalleryConnection::dropDatabase() {
    // Statements go first: sqlite3_close_v2() puts off the real close while any is still
    // unfinalised, and the file would stay open.
    recordsets_.clear();
    database_.reset();
    if (!heldKey_.isEmpty())
        holderList().remove(heldKey_);
    heldKey_.clear();
    path_.clear();
}

void GalleryConnection::noteResult(int code) {
    lastFailure_ = failureOf(code);
}

GalleryConnection::Statement GalleryConnection::prepare(const QString& text,
                                                        const QVariantList& params) {
    if (!database_) {
        lastFailure_ = GalleryFailure::NotOpen;
        return {};
    }
    sqlite3_stmt* raw = nullptr;
    const QByteArray utf8 = text.toUtf8();
    const int rc = sqlite3_prepare_v2(database_.get(), utf8.constData(),
                                      static_cast<int>(utf8.size()), &raw, nullptr);
    Statement statement(raw);
    // Blank text or a lone comment gives SQLITE_OK with no statement; it is reported as an error,
    // since there is nothing to step.
    if (rc != SQLITE_OK || !statement) {
        noteResult(rc == SQLITE_OK ? SQLITE_ERROR : rc);
        return {};
    }
    // Set ahead for the two returns below, a wrong number of parameters or a failed bind; replaced
    // by None once all are bound.
    lastFailure_ = GalleryFailure::Other;
    if (sqlite3_bind_parameter_count(raw) != params.size())
        return {};
    for (int i = 0; i < params.size(); ++i)
        if (!bindValue(raw, i + 1, params[i]))
            return {};
    lastFailure_ = GalleryFailure::None;
    return statement;
}

int GalleryConnection::runQuery(const QString& statement, const QVariantList& params) {
    Statement prepared = prepare(statement, params);
    if (!prepared)
        return 0;
    // A damaged table often shows only when the first row is read: that fails the query too.
    const int first = sqlite3_step(prepared.get());
    noteResult(first);
    if (first != SQLITE_ROW && first != SQLITE_DONE)
        return 0;
    // Numbers start at 1 and are not restarted when a file is replaced, so 0 can mean failure and
    // an old number does not reach a recordset of the new file.
    const int number = nextRecordset_++;
    Recordset& recordset = recordsets_[number];
    recordset.statement = std::move(prepared);
    recordset.atEnd = first != SQLITE_ROW;
    return number;
}

// An error ends the walk just as the last row does; only lastFailure_ tells the two apart, so read
// it before another query or step overwrites it.
void GalleryConnection::step(Recordset& recordset) {
    const int rc = sqlite3_step(recordset.statement.get());
    noteResult(rc);
    recordset.atEnd = rc != SQLITE_ROW;
}

void GalleryConnection::closeRecordset(int recordset) {
    recordsets_.erase(recordset);
}

void GalleryConnection::moveFirst(int number) {
    auto it = recordsets_.find(number);
    if (it == recordsets_.end())
        return;
    Recordset& recordset = it->second;
    // Still on the row loaded by runQuery(): a reset would only run the query again. An empty
    // result also stays in this state, as moveNext() does nothing at the end.
    if (recordset.onFirstRow)
        return;
    // A reset keeps the bound parameters but runs the query anew, so rows changed since may show.
    sqlite3_reset(recordset.statement.get());
    step(recordset);
    recordset.onFirstRow = true;
}

bool GalleryConnection::isAtEnd(int number) const {
    auto it = recordsets_.find(number);
    return it == recordsets_.end() || it->second.atEnd;
}

void GalleryConnection::moveNext(int number) {
    auto it = recordsets_.find(number);
    // Stepping a finished statement again would restart it from its first row, so the walk must
    // stop here.
    if (it == recordsets_.end() || it->second.atEnd)
        return;
    step(it->second);
    it->second.onFirstRow = false;
}

QVariant GalleryConnection::readColumn(int number, int position) const {
    auto it = recordsets_.find(number);
    if (it == recordsets_.end() || it->second.atEnd)
        return QString();
    sqlite3_stmt* statement = it->second.statement.get();
    const int index = position - 1;
    if (index < 0 || index >= sqlite3_column_count(statement))
        return QString();
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return static_cast<qint64>(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, index);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        return QString::fromUtf8(text, sqlite3_column_bytes(statement, index));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, index));
        const int size = sqlite3_column_bytes(statement, index);
        // An empty blob stays a byte array, so callers can tell it from NULL, which is read as a
        // string.
        return size > 0 ? QByteArray(data, size) : QByteArray("", 0);
    }
    default:
        return QString();
    }
}

QByteArrayView GalleryConnection::columnView(int number, int position) const {
    auto it = recordsets_.find(number);
    if (it == recordsets_.end() || it->second.atEnd)
        return {};
    sqlite3_stmt* statement = it->second.statement.get();
    const int index = position - 1;
    // The pager also asks for position 5 of a four-column page statement: index 4 is out of range,
    // and the view is empty.
    if (index < 0 || index >= sqlite3_column_count(statement))
        return {};
    const int type = sqlite3_column_type(statement, index);
    if (type != SQLITE_BLOB && type != SQLITE_TEXT)
        return {};
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, index));
    return {data, sqlite3_column_bytes(statement, index)};
}

bool GalleryConnection::runStatement(const QString& statement, const QVariantList& params) {
    Statement prepared = prepare(statement, params);
    if (!prepared)
        return false;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(prepared.get());
    noteResult(rc);
    return rc == SQLITE_DONE;
}

qint64 GalleryConnection::lastInsertId() const {
    return database_ ? sqlite3_last_insert_rowid(database_.get()) : 0;
}

void GalleryConnection::setBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
    if (database_)
        sqlite3_busy_timeout(database_.get(), milliseconds);
}

GalleryVersion GalleryConnection::contentVersion() {
    if (!database_)
        return {};
    const int recordset = runQuery(QStringLiteral("pragma data_version"));
    const qint64 shared = recordset ? columnInteger(readColumn(recordset, 1)) : -1;
    closeRecordset(recordset);
    return {openings_, shared, sqlite3_total_changes64(database_.get())};
}

bool GalleryConnection::compactGallery(const QString& path) {
    return compactGalleryFile(path) == GalleryFailure::None;
}

GalleryFailure GalleryConnection::compactGalleryFile(const QString& path) {
    const QString key = holderKey(path);
    if (key.isEmpty())
        return GalleryFailure::Missing;
    if (holderList().isHeld(key))
        return GalleryFailure::Held;
    RawDatabase database;
    if (const GalleryFailure failure = openExisting(path, database);
        failure != GalleryFailure::None)
        return failure;
    // Done before VACUUM, so that the pages these rows free are given back too.
    if (const GalleryFailure failure = dropStrayThumbnailRows(database.handle);
        failure != GalleryFailure::None)
        return failure;
    // VACUUM rebuilds the database through a temporary copy, so a short disk can show here as
    // Full, and a lock held by another program as Busy.
    return failureOf(sqlite3_exec(database.handle, "VACUUM", nullptr, nullptr, nullptr));
}

QString columnText(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QByteArray columnBytes(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return value.toString().toUtf8();
}

// Text that is no whole number falls back to a double with its fraction cut: "7.9" gives 7, an
// empty string 0.
qint64 columnInteger(const QVariant& value) {
    bool ok = false;
    const qint64 whole = value.toLongLong(&ok);
    if (ok)
        return whole;
    return static_cast<qint64>(value.toDouble());
}

bool createGalleryFile(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path))
        return false;
    RawDatabase database;
    if (sqlite3_open_v2(path.toUtf8().constData(), &database.handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    // The names must match those checkGalleryTable() asks for. AUTOINCREMENT keeps the ID of a
    // deleted row from being given out again.
    return sqlite3_exec(database.handle,
                        "create table tpsj(ID INTEGER PRIMARY KEY AUTOINCREMENT, mingcheng TEXT, "
                        "tupian BLOB, tupian2 BLOB)",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
}
