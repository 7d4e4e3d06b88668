#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, a system shutdown, Ctrl+C, a closed terminal) as a Qt
// signal on the thread that made this object, so that the program ends the way "&Sair" does
// instead of dying or, once the database client has put its own handlers in place, carrying on
// with its attachments shut down. The handler only writes a byte into a pipe; the event loop
// reads it. One object at a time; nothing on Windows, where these signals do not end a program
// with a window.
#include <QObject>

class QSocketNotifier;

namespace quivanel::app {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers. Before the database client is loaded, so that the client, which
    // installs its own at the first attachment, passes the signals on to these.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;  // the previous handlers again

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quivanel::app
