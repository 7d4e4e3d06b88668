/*
 * Wraps event delivery so that an escaping exception becomes an error report, and routes messages
 * to the running application's service, or to one shared set of boxes when there is no such
 * application.
 */
#include "platform/widgets/reporting_application.h"

#include <stdexcept>

namespace quivanel::widgets {

ReportingApplication::ReportingApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void ReportingApplication::setMessageService(MessageService* service) { service_ = service; }

bool ReportingApplication::notify(QObject* receiver, QEvent* event) {
    // Declared outside the try, so this event still counts while its error report is up: events
    // handled inside that box see a depth of at least 2.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(++d) {}
        ~Depth() { --depth; }
    } delivering(depth_);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        messageService().errorReport(error);
    } catch (...) {
        messageService().errorReport(std::runtime_error("Erro desconhecido."));
    }
    return false;
}

MessageService& messages() {
    if (auto* app = qobject_cast<ReportingApplication*>(QCoreApplication::instance())) return app->messageService();
    static QtMessageService boxes;
    return boxes;
}

void reportError(const std::exception& error) { messages().errorReport(error); }

}  // namespace quivanel::widgets
