/*
 * Refreshes a label from its linked field on data events, skipping UpdateData and record changes
 * that do not concern that field; bind only points the link at a source and field.
 */
#include "platform/widgets/db_text.h"

#include "platform/text/cp1252.h"

namespace quivanel::widgets {

DBText::DBText(QWidget* parent)
    : QLabel(parent), link_([this](ds::DataEvent event, const std::string& field) {
          if (event == ds::DataEvent::UpdateData) return;
          if (event == ds::DataEvent::RecordChanged && !link_.concerns(field)) return;
          setText(text::fromCp1252(link_.fieldText()));
      }) {
    setTextFormat(Qt::PlainText);
}

void DBText::bind(ds::DataSource* source, std::string fieldName) { link_.bind(source, std::move(fieldName)); }

}  // namespace quivanel::widgets
