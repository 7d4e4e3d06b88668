/*
 * Holds the result of one query in memory as rows with a current position, and lets the caller
 * move over, edit, insert and delete them there before the database is written. A store or a
 * deletion changes the cache and puts a change in a queue; the applyUpdates calls send the queue
 * through the provider, normally from the afterPost or afterDelete handler. When the database
 * refuses, the changes come back into the cache, a stored record returning to the editing state it
 * was stored from. Cursor moves and re-reads end an open edit first, and a re-read demands an
 * empty queue.
 */
#include "platform/dataset/client_data_set.h"

#include "platform/dataset/errors.h"
#include "platform/dataset/row_order.h"
#include "platform/firebird/transaction.h"
#include "platform/os/wipe.h"
#include "platform/text/integer_text.h"

#include <algorithm>

namespace quivanel::ds {

// ---- FieldRef -------------------------------------------------------------------------------

const FieldDef& FieldRef::def() const { return dataSet_->fields().at(index_); }
// The reference keeps a column, not a row: once the cursor moves, the same FieldRef reads the new
// current row. It throws when the set is closed or has no rows.
const Value& FieldRef::value() const { return dataSet_->currentRow().at(index_); }
bool FieldRef::isNull() const { return fb::isNull(value()); }
std::string FieldRef::asString() const { return displayText(value()); }

// A floating value loses its fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. Text and null
// are converted from their display text.
std::int64_t FieldRef::asInteger() const {
    const Value& v = value();
    if (auto i = std::get_if<std::int64_t>(&v)) return *i;
    if (auto d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    return text::toInteger(asString());
}

void FieldRef::setValue(Value v) { dataSet_->writeField(index_, std::move(v)); }

// Empty text means null for a number, but stays an empty string in a text column.
void FieldRef::setAsString(std::string_view s) {
    switch (def().type) {
        case FieldType::Text: setValue(std::string(s)); break;
        case FieldType::Integer:
            if (s.empty()) setValue(fb::Null{});
            else setValue(static_cast<std::int64_t>(text::toInteger(s)));
            break;
        case FieldType::Float:
            if (s.empty()) setValue(fb::Null{});
            else {
                try {
                    setValue(std::stod(std::string(s)));
                } catch (const std::exception&) {
                    throw DataSetError("'" + std::string(s) + "' n\xE3o \xE9 um n\xFAmero v\xE1lido.");
                }
            }
            break;
    }
}

// ---- ClientDataSet --------------------------------------------------------------------------

ClientDataSet::ClientDataSet(Provider provider, std::string selectSql)
    : provider_(std::move(provider)), selectSql_(std::move(selectSql)) {}

ClientDataSet::~ClientDataSet() = default;

// Refused while open, because the cached fields and rows belong to the old command; the new one
// takes effect at the next open().
void ClientDataSet::setCommandText(std::string sql, fb::Params params) {
    if (active()) throw DataSetError("N\xE3o \xE9 poss\xEDvel trocar o comando de um conjunto de registros aberto.");
    selectSql_ = std::move(sql);
    selectParams_ = std::move(params);
}

void ClientDataSet::notify(DataEvent event, const std::string& field) {
    if (source_) source_->notify(event, field);
}

// Listeners hear only real changes of state. open() and close() set the state directly, since they
// announce ActiveChanged instead.
void ClientDataSet::setState(DataSetState s) {
    if (state_ == s) return;
    state_ = s;
    notify(DataEvent::StateChanged);
}

void ClientDataSet::checkActive() const {
    if (!active()) throw DataSetError("O conjunto de registros n\xE3o est\xE1 aberto.");
}

void ClientDataSet::requireCurrent() const {
    checkActive();
    if (rows_.empty()) throw DataSetError("N\xE3o h\xE1 registro atual.");
}

// Bound controls are told before the handler runs. The handler is skipped on an empty set, where
// reading a field would throw.
void ClientDataSet::scrolled() {
    notify(DataEvent::Scrolled);
    if (events.afterScroll && !rows_.empty()) events.afterScroll(*this);
}

void ClientDataSet::load(std::size_t keepRow) {
    ReadResult result = provider_.read(selectSql_, selectParams_);
    fields_ = std::move(result.fields);
    rows_ = std::move(result.rows);
    readMark_ = result.mark;
    keepRowNumber(keepRow);
}

// Clamps the position and works out both end flags again. With 3 rows, a request for 5 gives index
// 2; with no rows the index is 0 and both flags are true.
void ClientDataSet::keepRowNumber(std::size_t keepRow) {
    current_ = rows_.empty() ? 0 : std::min(keepRow, rows_.size() - 1);
    bof_ = current_ == 0;
    eof_ = rows_.empty();
}

void ClientDataSet::open() {
    if (active()) return;
    load(0);
    modified_ = false;
    pending_.clear();
    state_ = DataSetState::Browse;
    notify(DataEvent::ActiveChanged);
    if (!rows_.empty()) scrolled();
}

// Unsent changes and an open edit are dropped here without being stored and without afterCancel
// running.
void ClientDataSet::close() {
    if (!active()) return;
    rows_.clear();
    readMark_ = {};
    pending_.clear();
    appliedWithin_.clear();
    backup_.clear();
    modified_ = false;
    current_ = 0;
    bof_ = eof_ = true;
    state_ = DataSetState::Inactive;
    notify(DataEvent::ActiveChanged);
}

void ClientDataSet::closeWiped() {
    // The texts have to be wiped while rows_ still owns them, because close() releases them.
    for (Row& row : rows_)
        for (Value& value : row)
            if (auto* text = std::get_if<std::string>(&value)) os::wipe(*text);
    close();
}

// UpdateData comes first because text still held in a control reaches the row through it and may
// set modified_, which decides between storing and cancelling. When the store is refused, the
// exception also stops the caller's move.
void ClientDataSet::checkBrowseMode() {
    checkActive();
    if (!editing()) return;
    notify(DataEvent::UpdateData);
    if (modified_) post();
    else cancel();
}

std::optional<std::size_t> ClientDataSet::recNo() const {
    if (!active() || rows_.empty()) return std::nullopt;
    return current_;
}

void ClientDataSet::first() {
    checkBrowseMode();
    current_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
    scrolled();
}

void ClientDataSet::last() {
    checkBrowseMode();
    current_ = rows_.empty() ? 0 : rows_.size() - 1;
    eof_ = true;
    bof_ = rows_.empty();
    scrolled();
}

// eof_ turns true only on a step past the last row: with 3 rows, next() at index 2 stays at 2 and
// sets it. A loop that tests eof before each step therefore still visits the last row.
void ClientDataSet::next() {
    checkBrowseMode();
    if (eof_) return;
    bof_ = false;
    if (current_ + 1 < rows_.size()) ++current_;
    else eof_ = true;
    scrolled();
}

void ClientDataSet::prior() {
    checkBrowseMode();
    if (bof_) return;
    eof_ = false;
    if (current_ > 0) --current_;
    else bof_ = true;
    scrolled();
}

// The flags report an attempt to go beyond an end, not arrival at it. With 10 rows and index 8, a
// distance of 5 aims at 13, stops at 9 and sets eof_; a distance of 1 also ends at 9 but leaves
// eof_ false.
void ClientDataSet::moveBy(long distance) {
    checkBrowseMode();
    if (rows_.empty() || distance == 0) return;
    const long target = static_cast<long>(current_) + distance;
    const long last = static_cast<long>(rows_.size()) - 1;
    current_ = static_cast<std::size_t>(std::clamp(target, 0L, last));
    bof_ = target < 0;
    eof_ = target > last;
    scrolled();
}

void ClientDataSet::findNearest(std::string_view key) {
    checkBrowseMode();
    if (rows_.empty()) return;
    current_ = nearestRow(key);
    bof_ = eof_ = false;
    scrolled();
}

// A binary search, so the rows must be in ascending order of the ordering field as
// compareAsDatabase sees it, with nulls first. Among Alfa, Beta and Delta, the key "C" finds
// Delta, and "Z" falls back to the last row.
std::size_t ClientDataSet::nearestRow(std::string_view key) const {
    const auto index = fieldIndex(orderingField_);
    if (!index) throw DataSetError("Campo de ordena\xE7\xE3o desconhecido: " + orderingField_);
    auto before = [&](const Row& row) {
        const Value& v = row[*index];
        return fb::isNull(v) || compareAsDatabase(displayText(v), key) < 0;
    };
    auto it = std::partition_point(rows_.begin(), rows_.end(), before);
    return it == rows_.end() ? rows_.size() - 1 : static_cast<std::size_t>(it - rows_.begin());
}

// Scans from the start, since the rows are ordered by another field than the key. Comparing
// display texts lets the key's type differ from the column's. When nothing matches the cursor
// stays, though an open edit has already been ended.
bool ClientDataSet::locateKey(const Value& key) {
    checkBrowseMode();
    const auto index = fieldIndex(provider_.keyField());
    if (!index) return false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (displayText(rows_[i][*index]) == displayText(key)) {
            current_ = i;
            bof_ = eof_ = false;
            scrolled();
            return true;
        }
    }
    return false;
}

// The blank row goes in before the current one: at index 2 the new row becomes 2 and the old one
// moves to 3.
void ClientDataSet::insert() {
    checkBrowseMode();
    Row empty(fields_.size(), fb::Null{});
    const std::size_t at = rows_.empty() ? 0 : current_;
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), std::move(empty));
    current_ = at;
    bof_ = eof_ = false;
    backup_.clear();
    modified_ = false;
    setState(DataSetState::Insert);
    notify(DataEvent::DataSetChanged);
    // A value written by this handler sets modified_, so leaving the new record afterwards stores
    // it instead of cancelling it. The handler may also cancel the insert and throw, in which case
    // scrolled() is not reached.
    if (events.afterInsert) events.afterInsert(*this);
    scrolled();
}

void ClientDataSet::edit() {
    checkActive();
    if (editing()) return;
    if (rows_.empty()) {
        insert();
        return;
    }
    // This copy is what cancel() restores, and it becomes the original side of the queued update.
    backup_ = rows_[current_];
    modified_ = false;
    setState(DataSetState::Edit);
    if (events.afterEdit) events.afterEdit(*this);
}

void ClientDataSet::post() {
    checkActive();
    if (!editing()) throw DataSetError("O registro n\xE3o est\xE1 em edi\xE7\xE3o nem em inclus\xE3o.");
    // Outside the try on purpose of order: beforePost has not run yet, so a failure here must not
    // reach postError, which undoes what beforePost began.
    notify(DataEvent::UpdateData);
    try {
        store();
    } catch (...) {
        // Also runs when afterPost throws, by which time the record may be back in browse state or
        // returned to editing by a refusal.
        if (events.postError) events.postError(*this);
        throw;
    }
}

void ClientDataSet::store() {
    if (events.beforePost) events.beforePost(*this);
    // Checked only after beforePost, so that handler can still fill in a required field.
    const Row& row = rows_[current_];
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].required && fb::isNull(row[i]))
            throw DataSetError("O campo " + fields_[i].name + " precisa ter um valor.");

    const DataSetState from = state_;
    // An edit that ends with the same values queues nothing, yet afterPost still runs. The state
    // is kept with the change so that a refusal can restore it.
    if (from == DataSetState::Insert) pending_.push_back({{ChangeKind::Insert, {}, row}, std::nullopt, from});
    else if (row != backup_) pending_.push_back({{ChangeKind::Update, backup_, row}, std::nullopt, from});
    backup_.clear();
    modified_ = false;
    // Browse state must be set before afterPost: a handler that re-reads passes through
    // checkBrowseMode, which would otherwise try to end the same edit again.
    setState(DataSetState::Browse);
    if (events.afterPost) events.afterPost(*this);
}

void ClientDataSet::updateRecord() {
    if (editing()) notify(DataEvent::UpdateData);
}

// Cancelling an insert removes its row and makes a neighbour current, hence the scroll at the end;
// cancelling an edit leaves the same record current.
void ClientDataSet::cancel() {
    checkActive();
    if (!editing()) return;
    const bool wasInserting = state_ == DataSetState::Insert;
    if (wasInserting) {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(current_));
        if (current_ >= rows_.size() && !rows_.empty()) current_ = rows_.size() - 1;
        if (rows_.empty()) current_ = 0;
        bof_ = current_ == 0;
        eof_ = rows_.empty();
    } else {
        rows_[current_] = backup_;
    }
    backup_.clear();
    modified_ = false;
    setState(DataSetState::Browse);
    notify(DataEvent::DataSetChanged);
    if (events.afterCancel) events.afterCancel(*this);
    if (wasInserting) scrolled();
}

// A record still being inserted is unknown to the database, so removing it is a plain cancel and
// queues no deletion.
void ClientDataSet::remove() {
    checkActive();
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (rows_.empty()) throw DataSetError("N\xE3o h\xE1 registro para excluir.");
    if (state_ == DataSetState::Edit) {  // deleting drops the unstored edit
        rows_[current_] = backup_;
        backup_.clear();
        modified_ = false;
        setState(DataSetState::Browse);
    }
    // The index is stored with the deletion so that a refused or rolled-back one can return to its
    // place.
    pending_.push_back({{ChangeKind::Delete, rows_[current_], {}}, current_, DataSetState::Browse});
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(current_));
    if (current_ >= rows_.size()) current_ = rows_.empty() ? 0 : rows_.size() - 1;
    bof_ = current_ == 0;
    eof_ = rows_.empty();
    notify(DataEvent::DataSetChanged);
    if (events.afterDelete) events.afterDelete(*this);
    scrolled();
}

void ClientDataSet::applyUpdates() {
    checkActive();
    if (pending_.empty()) return;
    send([this](const std::vector<Change>& changes) { provider_.apply(fields_, changes); });
}

// Sends even an empty queue, because `complete` must run for a store that changed no value. It
// runs inside send(), so a database error or ApplyError it throws takes the changes back like a
// refused write.
void ClientDataSet::applyUpdates(fb::Transaction& transaction, const std::function<void()>& complete) {
    checkActive();
    send([&](const std::vector<Change>& changes) {
        provider_.apply(fields_, changes, transaction);
        complete();
    });
}

void ClientDataSet::applyUpdatesWithin(fb::Transaction& transaction) {
    checkActive();
    // Copied beforehand because send() empties the queue. The copy is recorded only after a
    // successful write, and waits there until the transaction's owner reports a commit or a
    // rollback.
    const std::vector<PendingChange> sent = pending_;
    send([&](const std::vector<Change>& changes) { provider_.apply(fields_, changes, transaction); });
    appliedWithin_.insert(appliedWithin_.end(), sent.begin(), sent.end());
}

void ClientDataSet::appliedWithinCommitted() { appliedWithin_.clear(); }

void ClientDataSet::appliedWithinRolledBack() {
    auto undone = std::move(appliedWithin_);
    appliedWithin_.clear();
    if (undone.empty() || !active()) return;
    const auto key = fieldIndex(provider_.keyField());
    const auto rowWithKey = [&](const Row& row) {
        return std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return key && r[*key] == row[*key]; });
    };
    // Newest first, so repeated changes to one row unwind step by step: after A to B and B to C,
    // the row goes back to B and then to A.
    for (auto it = undone.rbegin(); it != undone.rend(); ++it) {
        const Change& c = it->change;
        if (c.kind == ChangeKind::Delete) {
            const std::size_t at = std::min(it->position.value_or(0), rows_.size());
            // A row returning at or before the cursor pushes the current record down by one, so
            // the index follows it.
            if (at <= current_ && !rows_.empty()) ++current_;
            rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), c.original);
            continue;
        }
        const auto row = rowWithKey(c.current);
        if (row == rows_.end()) continue;
        const auto at = static_cast<std::size_t>(row - rows_.begin());
        // The text being typed is kept; only the copy behind it goes back, so that a cancel shows
        // the values from before the undone update.
        if (editing() && at == current_) {
            if (c.kind == ChangeKind::Update) backup_ = c.original;
            continue;
        }
        if (c.kind == ChangeKind::Update) {
            *row = c.original;
            continue;
        }
        rows_.erase(row);
        if (at < current_) --current_;
    }
    keepRowNumber(current_);
    notify(DataEvent::DataSetChanged);
}

void ClientDataSet::send(const std::function<void(const std::vector<Change>&)>& write) {
    std::vector<Change> changes;
    changes.reserve(pending_.size());
    for (const auto& p : pending_) changes.push_back(p.change);
    // Deletions must return in reverse order to land where they were. From A, B, C, D, deleting C
    // and then D records position 2 twice; D goes back first, then C at 2 pushes it to 3.
    const auto takeBackAll = [this] {
        auto refused = std::move(pending_);
        pending_.clear();
        for (auto it = refused.rbegin(); it != refused.rend(); ++it) takeBack(*it);
    };
    try {
        write(changes);
    } catch (const fb::Error& e) {
        takeBackAll();
        throw ApplyError("O banco de dados recusou a grava\xE7\xE3o do registro.", e);
    } catch (const RowDeletedError& e) {
        takeBackAll();
        throw ApplyError(e.what(), std::nullopt, true);
    } catch (const ApplyError&) {
        takeBackAll();
        // Rethrown as it is, so the derived type survives for handlers that test for it, such as
        // the one for a trade name already taken.
        throw;
    }
    pending_.clear();
}

// Puts a refused change back where the user can see and correct it.
void ClientDataSet::takeBack(const PendingChange& refused) {
    const Change& c = refused.change;
    if (c.kind == ChangeKind::Delete) {
        const std::size_t at = std::min(refused.position.value_or(0), rows_.size());
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), c.original);
        current_ = at;
        bof_ = eof_ = false;
        notify(DataEvent::DataSetChanged);
        return;
    }
    // The row is found by its key because the cursor may have moved since the store.
    const auto key = fieldIndex(provider_.keyField());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (key && rows_[i][*key] == c.current[*key]) {
            current_ = i;
            break;
        }
    }
    bof_ = eof_ = false;
    backup_ = c.kind == ChangeKind::Update ? c.original : Row{};
    // Marks the record as unsaved, so leaving it tries the store again instead of silently
    // discarding what was typed.
    modified_ = true;
    setState(refused.storedFrom);
    notify(DataEvent::DataSetChanged);
}

// Keeps the row number, not the record: if the new reading changes the order, another record may
// become current, and afterRefresh lets handlers catch up with it.
void ClientDataSet::refresh() {
    reread();
    keepRowNumber(current_);
    notify(DataEvent::DataSetChanged);
    if (events.afterRefresh && !rows_.empty()) events.afterRefresh(*this);
}

// Follows the record by its key, and goes to the nearest place in the order when it is gone. Both
// texts are copied first because the re-read may replace the rows.
void ClientDataSet::refreshFollowingRecord() {
    checkActive();
    const auto key = fieldIndex(provider_.keyField());
    const auto order = fieldIndex(orderingField_);
    std::optional<std::string> keyText, orderText;
    if (!rows_.empty() && key) keyText = displayText(rows_[current_][*key]);
    if (!rows_.empty() && order) orderText = displayText(rows_[current_][*order]);
    reread();
    std::size_t row = current_;
    if (keyText) {
        auto same = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return displayText(r[*key]) == *keyText; });
        if (same != rows_.end()) row = static_cast<std::size_t>(same - rows_.begin());
        else if (orderText) row = nearestRow(*orderText);
    }
    keepRowNumber(row);
    notify(DataEvent::DataSetChanged);
    if (events.afterRefresh && !rows_.empty()) events.afterRefresh(*this);
}

void ClientDataSet::reread() {
    checkActive();
    if (!pending_.empty()) throw DataSetError("Must apply updates before refreshing data");
    // Ending the edit can queue a change after the check above, which is why the queue is looked
    // at a second time below.
    checkBrowseMode();
    // When every change of this record set is applied, the cache is the last read plus those
    // changes, and reading what was written since brings it up to date. A store that ending the
    // editing left pending is not in the database: the rows are read whole, as they stand there.
    if (!pending_.empty()) readMark_ = {};
    readMark_ = provider_.reread(selectSql_, selectParams_, fields_, rows_, readMark_);
}

std::optional<std::size_t> ClientDataSet::fieldIndex(std::string_view name) const {
    return indexOfField(fields_, name);
}

FieldRef ClientDataSet::fieldByName(std::string_view name) {
    if (auto i = fieldIndex(name)) return FieldRef(*this, *i);
    throw DataSetError("Campo n\xE3o encontrado: " + std::string(name));
}

const Row& ClientDataSet::currentRow() const {
    requireCurrent();
    return rows_[current_];
}

// Writing needs an open edit. modified_ is set even when the value is the same; store() later
// compares whole rows to see whether an update has anything to send.
void ClientDataSet::writeField(std::size_t index, Value value) {
    requireCurrent();
    if (!editing()) throw DataSetError("O registro n\xE3o est\xE1 em edi\xE7\xE3o nem em inclus\xE3o.");
    const FieldDef& def = fields_.at(index);
    // Text that is too long is cut without an error: 65 bytes in a column of capacity 60 keep the
    // first 60.
    if (auto s = std::get_if<std::string>(&value); s && def.type == FieldType::Text && s->size() > def.capacity)
        s->resize(def.capacity);
    rows_[current_][index] = std::move(value);
    modified_ = true;
    notify(DataEvent::RecordChanged, def.name);
}

}  // namespace quivanel::ds
