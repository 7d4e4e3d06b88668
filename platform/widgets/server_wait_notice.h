#pragma once
// The notice shown while the program waits on a database server that has not answered for a
// while: "Aguardando resposta do servidor…" with "Cancelar". It stays up until the wait ends;
// cancelling (the button, Esc or the close box) only asks for the end.
#include <QDialog>

class QLabel;
class QPushButton;

namespace quivanel::widgets {

class ServerWaitNotice : public QDialog {
    Q_OBJECT
public:
    explicit ServerWaitNotice(QWidget* parent = nullptr);

    QString text() const;
    QPushButton* cancelButton() const { return cancel_; }
    void reject() override;  // asks for the cancel once; the notice stays until the wait ends

signals:
    void cancelRequested();

private:
    QLabel* text_;
    QPushButton* cancel_;
};

}  // namespace quivanel::widgets
