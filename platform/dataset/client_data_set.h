#pragma once
// A cached record set: all rows of the reading statement held in memory, browsed, edited,
// inserted and deleted there, with the changes kept pending until applied through the provider.
// The events run in the order the program relies on:
//  - open runs after-scroll once when there are rows; close runs nothing;
//  - every move first ends the editing or insertion of the current record (the bound controls'
//    texts are taken in, then store when a field was written, cancel otherwise), then runs
//    after-scroll;
//  - insert: after-insert, then after-scroll;
//  - store: the controls' texts, before-store (which may refuse), the required fields, the pending
//    change, after-store; no after-scroll;
//  - cancel: after-cancel, then after-scroll when an inserted record went away;
//  - delete: after-delete, then after-scroll;
//  - a store that fails once before-store has run (refused, a required field empty, a failed
//    after-store) runs post-error before its error goes on;
//  - re-read keeps the row number (or, following the record, its key) and runs no after-scroll,
//    then after-re-read when there are rows.
#include "platform/dataset/data_source.h"
#include "platform/dataset/field.h"
#include "platform/dataset/provider.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quivanel::ds {


enum class DataSetState { Inactive, Browse, Edit, Insert };

struct DataSetEvents {
    using Handler = std::function<void(ClientDataSet&)>;
    Handler afterInsert, afterEdit, beforePost, afterPost, afterCancel, afterDelete, afterScroll, postError,
        afterRefresh;
};

// A field of the current record, by position.
class FieldRef {
public:
    FieldRef(ClientDataSet& dataSet, std::size_t index) : dataSet_(&dataSet), index_(index) {}
    const FieldDef& def() const;
    const Value& value() const;
    bool isNull() const;
    std::string asString() const;  // empty for NULL
    std::int64_t asInteger() const;  // converts text the suite's way; throws on anything else
    void setValue(Value v);          // text keeps its first `capacity` characters
    void setAsString(std::string_view text);  // for an integer field: empty is NULL, else converted
    void clear() { setValue(fb::Null{}); }

private:
    ClientDataSet* dataSet_;
    std::size_t index_;
};

class ClientDataSet {
public:
    explicit ClientDataSet(Provider provider, std::string selectSql = {});
    ~ClientDataSet();
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    DataSetEvents events;

    // The reading statement; it may change only while closed.
    void setCommandText(std::string sql, fb::Params params = {});
    const std::string& commandText() const { return selectSql_; }
    // The column the rows are ordered by, for finding the nearest match.
    void setOrderingField(std::string name) { orderingField_ = std::move(name); }
    const std::string& orderingField() const { return orderingField_; }

    void attach(DataSource* source) { source_ = source; }
    // The table's change log, through which the re-reads take only the rows it lists (nullptr: none).
    void useChangeLog(std::shared_ptr<const ChangeLog> log) { provider_.useChangeLog(std::move(log)); }

    // Lifecycle.
    void open();
    void close();
    // close, the texts of the rows it held overwritten first: for a record set of secrets (the
    // users' encoded passwords), whose freed rows must not keep them.
    void closeWiped();
    bool active() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return state_; }
    bool editing() const { return state_ == DataSetState::Edit || state_ == DataSetState::Insert; }
    bool modified() const { return modified_; }

    // Navigation.
    void first();
    void prior();
    void next();
    void last();
    // Moves `distance` records on (back when negative) in one move, as a grid does when a row is
    // chosen; stops at the first or last record.
    void moveBy(long distance);
    // Makes current the first record whose ordering field is equal to or after `key`, in the
    // database's order (Windows-1252 bytes, shorter texts padded with blanks, NULL first); the
    // last record when none is.
    void findNearest(std::string_view key);
    // Makes current the record whose key field equals `key`; false (and nothing moved) when none.
    bool locateKey(const Value& key);
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    std::size_t recordCount() const { return rows_.size(); }
    bool isEmpty() const { return rows_.empty(); }
    std::optional<std::size_t> recNo() const;  // 0-based; nullopt when empty

    // Editing.
    void insert();
    void edit();
    void post();
    void cancel();
    // Takes the texts of the data-aware controls into the record being edited, without storing it.
    void updateRecord();
    void remove();  // delete

    // Changes.
    bool hasPendingChanges() const { return !pending_.empty(); }
    // Applies the pending changes in a short transaction of its own, begun and committed here; on
    // refusal it is rolled back, the changes are taken back into the cache (an inserted or edited
    // record editable again with everything typed, a deleted one back in place) and ApplyError is
    // thrown. Refused changes never stay pending.
    void applyUpdates();
    // The same inside `transaction`, which belongs to the caller and may already hold statements
    // that stand or fall with the changes. Once the changes are written `complete` runs: the
    // caller's last check and its commit. When the write or `complete` throws, the changes are
    // taken back as above (an ApplyError goes on as it is, a database error as the apply's own);
    // the caller rolls its transaction back. The record set itself never commits nor rolls back.
    void applyUpdates(fb::Transaction& transaction, const std::function<void()>& complete);
    // The same inside `transaction`, left open for the caller to commit with later work: a refused
    // change is taken back as above, with the engine having undone its statement alone; the
    // caller undoes the rest of its own work. The cache holds the changes as stored from here on,
    // until the caller tells how that transaction ended: committed, they are the database's;
    // rolled back, every row they wrote is put back as it was read (the record being edited keeps
    // what was typed, and a cancel gives it back as read), so that the cache never shows as
    // stored what the database does not hold.
    void applyUpdatesWithin(fb::Transaction& transaction);
    void appliedWithinCommitted();
    void appliedWithinRolledBack();
    void refresh();  // re-read; refused while changes are pending
    // The same, keeping the current record's key current rather than its row number (the nearest
    // by the ordering field when that key has gone), as for changes another user made.
    void refreshFollowingRecord();
    const ReadMark& lastRead() const { return readMark_; }

    // Fields of the current record.
    const std::vector<FieldDef>& fields() const { return fields_; }
    std::optional<std::size_t> fieldIndex(std::string_view name) const;
    FieldRef fieldByName(std::string_view name);
    const Row& currentRow() const;
    // The current record as it was when its editing began (or when a refused store gave it
    // back): empty while inserting or browsing.
    const Row& recordBeforeEditing() const { return backup_; }
    const std::vector<Row>& rows() const { return rows_; }

    // For FieldRef.
    void writeField(std::size_t index, Value value);

private:
    struct PendingChange {
        Change change;
        std::optional<std::size_t> position;  // where a deleted row stood
        DataSetState storedFrom;               // Insert or Edit, for putting a refused store back
    };

    void checkActive() const;
    void checkBrowseMode();
    void requireCurrent() const;
    void setState(DataSetState s);
    void scrolled();
    void notify(DataEvent event, const std::string& field = {});
    void load(std::size_t keepRow);
    void keepRowNumber(std::size_t keepRow);
    void reread();
    std::size_t nearestRow(std::string_view key) const;
    void store();
    void send(const std::function<void(const std::vector<Change>&)>& write);
    void takeBack(const PendingChange& refused);

    Provider provider_;
    std::string selectSql_;
    fb::Params selectParams_;
    std::string orderingField_;
    DataSource* source_ = nullptr;

    std::vector<FieldDef> fields_;
    std::vector<Row> rows_;
    ReadMark readMark_;
    std::size_t current_ = 0;
    bool bof_ = true, eof_ = true;
    DataSetState state_ = DataSetState::Inactive;
    bool modified_ = false;
    Row backup_;  // the current record before editing began
    std::vector<PendingChange> pending_;
    std::vector<PendingChange> appliedWithin_;  // applied in a transaction the caller has not ended
};

}  // namespace quivanel::ds
