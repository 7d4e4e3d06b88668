/*
 * Keeps listeners in subscription order and passes them each event; the record set must outlive
 * this object, whose destructor calls back into it.
 */
#include "platform/dataset/data_source.h"

#include "platform/dataset/client_data_set.h"

#include <algorithm>

namespace quivanel::ds {

DataSource::DataSource(ClientDataSet& dataSet) : dataSet_(dataSet) { dataSet_.attach(this); }

DataSource::~DataSource() { dataSet_.attach(nullptr); }

int DataSource::subscribe(Listener listener) {
    listeners_.emplace_back(nextTicket_, std::move(listener));
    return nextTicket_++;
}

void DataSource::unsubscribe(int ticket) {
    std::erase_if(listeners_, [ticket](const auto& entry) { return entry.first == ticket; });
}

void DataSource::notify(DataEvent event, const std::string& field) {
    // A listener may subscribe or unsubscribe while being told: walk a copy.
    const auto listeners = listeners_;
    // A listener removed during this walk is still called once more; one added waits for the next
    // event.
    for (const auto& [ticket, listener] : listeners) listener(event, field);
}

}  // namespace quivanel::ds
