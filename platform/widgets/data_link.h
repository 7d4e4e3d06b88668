#pragma once
// A control's tie to a data source: while bound, the control hears every event of the data
// source (a field changed, the record moved, the state changed), and through it finds the record
// set it shows. The data source must outlive the binding (unbind or destroy the control first).
// FieldLink adds one field, found by name whenever asked, since fields exist only while the
// record set is open.
#include "platform/dataset/client_data_set.h"
#include "platform/dataset/data_source.h"

#include <functional>
#include <optional>
#include <string>

namespace quivanel::widgets {

class DataLink {
public:
    using Handler = std::function<void(ds::DataEvent event, const std::string& field)>;

    explicit DataLink(Handler handler) : handler_(std::move(handler)) {}
    ~DataLink() { unsubscribe(); }
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    // Binds to another data source (nullptr: none) and tells the handler, as if it had opened.
    void bind(ds::DataSource* source);
    ds::DataSource* dataSource() const { return source_; }
    ds::ClientDataSet* dataSet() const { return source_ ? &source_->dataSet() : nullptr; }
    bool active() const { return source_ && source_->dataSet().active(); }

private:
    void unsubscribe();

    Handler handler_;
    ds::DataSource* source_ = nullptr;
    int ticket_ = 0;
};

class FieldLink : public DataLink {
public:
    using DataLink::DataLink;

    void bind(ds::DataSource* source, std::string fieldName);
    const std::string& fieldName() const { return fieldName_; }

    // Nothing when unbound, closed or when the record set has no such field.
    std::optional<ds::FieldRef> field() const;
    // The text of the field in the current record; empty without one.
    std::string fieldText() const;
    // Whether a RecordChanged event for `field` is about this link's field.
    bool concerns(const std::string& field) const;

private:
    std::string fieldName_;
};

}  // namespace quivanel::widgets
