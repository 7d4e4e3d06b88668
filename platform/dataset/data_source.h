#pragma once
// Links a record set to the controls bound to it: tells them what changed, and asks them for the
// texts they hold before a record is stored.
#include <functional>
#include <string>
#include <vector>

namespace quivanel::ds {

class ClientDataSet;

enum class DataEvent {
    ActiveChanged,   // opened or closed
    DataSetChanged,  // rows read again, a row inserted or removed: show everything anew
    Scrolled,        // another record became current
    RecordChanged,   // a field of the current record was written (field name given)
    StateChanged,    // browse, edit or insert began
    UpdateData,      // a store is coming: bound controls hand their texts to their fields now
};

class DataSource {
public:
    using Listener = std::function<void(DataEvent, const std::string& field)>;

    explicit DataSource(ClientDataSet& dataSet);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    ClientDataSet& dataSet() const { return dataSet_; }

    // Returns a ticket for unsubscribe().
    int subscribe(Listener listener);
    void unsubscribe(int ticket);

    void notify(DataEvent event, const std::string& field = {});

private:
    ClientDataSet& dataSet_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextTicket_ = 1;
};

}  // namespace quivanel::ds
