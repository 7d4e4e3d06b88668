/*
 * Connects the trace layers to Qt's logging: a sink picks the category for a layer, tells whether
 * its debug output is on, and writes each line there converted from Windows-1252.
 */
#include "platform/widgets/trace_categories.h"

#include "platform/text/cp1252.h"
#include "platform/trace/trace.h"

Q_LOGGING_CATEGORY(lcClient, "quivanel.client", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRecordSet, "quivanel.recordset", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDataModule, "quivanel.data", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWindow, "quivanel.window", QtWarningMsg)

namespace quivanel::widgets {
namespace {

const QLoggingCategory& categoryOf(trace::Layer layer) {
    switch (layer) {
        case trace::Layer::Client: return lcClient();
        case trace::Layer::RecordSet: return lcRecordSet();
        case trace::Layer::DataModule: break;
    }
    // DataModule leaves the switch and ends here, as would a value outside the enum, so a category
    // is always returned.
    return lcDataModule();
}

class CategorySink final : public trace::Sink {
public:
    bool enabled(trace::Layer layer) const noexcept override { return categoryOf(layer).isDebugEnabled(); }
    void write(trace::Layer layer, std::string_view line) noexcept override {
        // An exception leaving a noexcept function would terminate the program, so a line that
        // fails to convert or write is dropped.
        try {
            qCDebug(categoryOf(layer)).noquote() << text::fromCp1252(line);
        } catch (...) {
        }
    }
};

}  // namespace

void installTrace() {
    // Never destroyed: a connection released during the program's end may still write.
    static CategorySink* const sink = new CategorySink;
    trace::install(sink);
}

}  // namespace quivanel::widgets
