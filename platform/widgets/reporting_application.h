#pragma once
// The application object of the program. Every exception that leaves an event handler ends in
// its general error report, and the program goes on with the next event, as the VCL's
// Application.HandleException did.
#include "platform/widgets/message_service.h"
#include "platform/widgets/qt_message_service.h"

#include <QApplication>

namespace quivanel::widgets {

class ReportingApplication : public QApplication {
    Q_OBJECT
public:
    ReportingApplication(int& argc, char** argv);

    // The service the report and the program's messages go through: real message boxes unless
    // replaced (tests record them). The replacement must outlive its use; nullptr restores the boxes.
    void setMessageService(MessageService* service);
    MessageService& messageService() { return service_ ? *service_ : boxes_; }

    bool notify(QObject* receiver, QEvent* event) override;
    // How many events are being delivered at this moment, one inside the handling of another: 1 in
    // a handler the event loop called, more inside a modal box or a wait of a handler.
    int deliveryDepth() const { return depth_; }

private:
    QtMessageService boxes_;
    MessageService* service_ = nullptr;
    int depth_ = 0;
};

// The message service of the running ReportingApplication (real boxes when the application is
// another one).
MessageService& messages();

// For handlers that Qt calls where an exception must not pass (slots, model writes): report the
// error as an uncaught one would be.
void reportError(const std::exception& error);

}  // namespace quivanel::widgets
