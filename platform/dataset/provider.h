#pragma once
// Reads a whole table through its reading statement (or only what was written since the last
// read), and writes a record set's pending changes back in one transaction, each row located by
// its key and by the values read of the columns it changes (an update) or of all its columns (a
// delete).
#include "platform/dataset/change_log.h"
#include "platform/dataset/field.h"
#include "platform/dataset/incremental_read.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quivanel::fb {
class Connection;
class Transaction;
}  // namespace quivanel::fb

namespace quivanel::ds {

enum class ChangeKind { Insert, Update, Delete };

struct Change {
    ChangeKind kind;
    Row original;  // the row as read (Update, Delete)
    Row current;   // the row as stored (Insert, Update)
};

// Where a read left off: the oldest transaction still active when it began. Every row written
// since by a transaction that read could not see carries a record version at or above it.
struct ReadMark {
    std::int64_t oldestActive = -1;  // none: the next read reads everything
    std::uint64_t generation = 0;    // of the attachment it was read on
    std::size_t rowsFetched = 0;     // every row, or only those written since the previous read
    std::optional<std::int64_t> logSeal;  // the change log's seal when the read began; none: no log
    bool valid() const { return oldestActive >= 0; }
};

struct ReadResult {
    std::vector<FieldDef> fields;
    std::vector<Row> rows;
    ReadMark mark;
};

class Provider {
public:
    Provider(fb::Connection& connection, std::string table, std::string keyField);

    const std::string& table() const { return table_; }
    const std::string& keyField() const { return keyField_; }

    // The table's change log, through which a re-read takes only the rows it lists (nullptr:
    // none, the re-read finds them by their record versions).
    void useChangeLog(std::shared_ptr<const ChangeLog> log) { log_ = std::move(log); }

    // All rows, in one read-only snapshot.
    ReadResult read(const std::string& selectSql, const fb::Params& params = {}) const;

    // Brings `fields` and `rows`, read by the same statement at `since` and changed since then only
    // by changes applied through this provider, to exactly what a full read gives now, in the
    // statement's order (rows of equal ordering value in any order). For a plain statement over
    // this provider's table it reads only the rows written since: those the change log lists,
    // when its seal proves it whole; otherwise those whose record version is recent, and a count
    // that proves no row was deleted. Whenever it cannot prove the result it reads everything. Returns the new mark;
    // on an error `fields` and `rows` are left as they were. The reading may run on the gate's
    // worker, which only reads `fields` and `rows`: they change on the calling thread, after it.
    ReadMark reread(const std::string& selectSql, const fb::Params& params, std::vector<FieldDef>& fields,
                    std::vector<Row>& rows, const ReadMark& since) const;

    // Sends the changes in order in one transaction; at the first refused statement it rolls back
    // and rethrows that statement's error (a tolerance of no errors). An update finds its row by
    // the key and by the columns it changes, each holding the value read or already the value
    // written: one that finds no row is refused as a change made meanwhile by another user
    // (fb::Error, UpdateConflict), or with RowDeletedError when the row is gone. A delete finds its
    // row by the key and every column as read; one that finds no row is refused as changed.
    void apply(const std::vector<FieldDef>& fields, const std::vector<Change>& changes) const;
    // The same inside a transaction of the caller's, which commits or rolls it back.
    void apply(const std::vector<FieldDef>& fields, const std::vector<Change>& changes,
               fb::Transaction& transaction) const;

private:
    bool rowExists(fb::Transaction& transaction, const std::string& keyColumn, const Value& key) const;
    void applyChanges(const std::vector<FieldDef>& fields, const std::vector<Change>& changes,
                      fb::Transaction& transaction) const;

    ReadResult readInline(const std::string& selectSql, const fb::Params& params) const;
    struct Reread;
    Reread rereadInline(const std::string& selectSql, const fb::Params& params, const std::vector<FieldDef>& fields,
                        const std::vector<Row>& rows, const ReadMark& since) const;
    std::optional<std::int64_t> sealOf(fb::Transaction& transaction) const;
    std::optional<PlainSelect> plainOverTable(const std::string& selectSql) const;
    std::optional<ChangeLog::Listing> listingOf(fb::Transaction& transaction, const PlainSelect& plain,
                                                std::int64_t oldestActive) const;
    std::optional<RowMerge> readChanges(fb::Transaction& transaction, const PlainSelect& plain,
                                        const std::vector<FieldDef>& fields, const std::vector<Row>& rows,
                                        const ReadMark& since, const std::optional<ChangeLog::Listing>& listing) const;
    std::optional<RowMerge> readLoggedChanges(fb::Transaction& transaction, const PlainSelect& plain,
                                              const std::vector<FieldDef>& fields, const std::vector<Row>& rows,
                                              std::size_t key, std::size_t order,
                                              const std::vector<ChangeLog::Written>& written) const;

    fb::Connection& connection_;
    std::string table_;
    std::string keyField_;
    std::shared_ptr<const ChangeLog> log_;
};

}  // namespace quivanel::ds
