/*
 * Subscribes a handler to one data source at a time and resolves a field by name on each request,
 * keeping no field reference between calls.
 */
#include "platform/widgets/data_link.h"

#include "platform/dataset/field.h"

namespace quivanel::widgets {

void DataLink::unsubscribe() {
    if (source_) source_->unsubscribe(ticket_);
    source_ = nullptr;
}

void DataLink::bind(ds::DataSource* source) {
    // The old ticket has to be returned to the source that issued it, before source_ changes.
    unsubscribe();
    source_ = source;
    ticket_ = source_ ? source_->subscribe(handler_) : 0;
    if (handler_) handler_(ds::DataEvent::ActiveChanged, {});
}

void FieldLink::bind(ds::DataSource* source, std::string fieldName) {
    // Stored before the base bind, which calls the handler at once; a handler asking for the field
    // must find the new name.
    fieldName_ = std::move(fieldName);
    DataLink::bind(source);
}

std::optional<ds::FieldRef> FieldLink::field() const {
    if (!active()) return std::nullopt;
    auto* set = dataSet();
    const auto index = set->fieldIndex(fieldName_);
    if (!index) return std::nullopt;
    return ds::FieldRef(*set, *index);
}

std::string FieldLink::fieldText() const {
    const auto f = field();
    if (!f || dataSet()->isEmpty()) return {};
    return f->asString();
}

bool FieldLink::concerns(const std::string& field) const {
    return ds::sameColumnName(field, fieldName_);
}

}  // namespace quivanel::widgets
