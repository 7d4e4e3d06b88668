#pragma once
// A read-only text showing one field of the current record (the supplier's code).
#include "platform/widgets/data_link.h"

#include <QLabel>

namespace quivanel::widgets {

class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);

    void bind(ds::DataSource* source, std::string fieldName);
    ds::DataSource* dataSource() const { return link_.dataSource(); }
    const std::string& fieldName() const { return link_.fieldName(); }

private:
    FieldLink link_;
};

}  // namespace quivanel::widgets
