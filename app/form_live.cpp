#include "app/form_live.h"

#include "app/form_formulas.h"
#include "data/udm.h"
#include "platform/firebird/call_gate.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/trace_categories.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

namespace quivanel::app {
namespace {
// How often the window looks whether a delivery or a re-read that had to wait can be taken now;
// an idle window does nothing else.
constexpr int kTickMilliseconds = 150;
}  // namespace

LiveView::LiveView(TFormFormulas& form, data::TDM& dm)
    : QObject(&form),
      dm_(dm),
      notice_(new QLabel(form.PainelDeFormulas)),
      link_([this](ds::DataEvent event, const std::string&) {
          if (event == ds::DataEvent::StateChanged || event == ds::DataEvent::ActiveChanged) stateChanged();
      }),
      wait_(dm.SQLConnection1, data::kSupplierChangedEvent, [this] {
          // On the client's thread: only hand over. The window thread takes it at once when the
          // connection is free, else at a later tick.
          QMetaObject::invokeMethod(
              this,
              [this] {
                  delivered_ = true;
                  tick();
              },
              Qt::QueuedConnection);
      }) {
    notice_->setObjectName("AvisoEdicao");
    notice_->setGeometry(408, 135, 360, 96);  // right of the trade name and address, clear of the edits
    notice_->setWordWrap(true);
    notice_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette p = notice_->palette();
    p.setColor(QPalette::WindowText, QColor(192, 0, 0));
    notice_->setPalette(p);
    notice_->hide();
    link_.bind(&dm.DS_Forneced);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_.start(kTickMilliseconds);
    tick();
}

LiveView::~LiveView() = default;

bool LiveView::connectionFree() const {
    const fb::CallGate* gate = dm_.SQLConnection1.gate();
    return !(gate && gate->waiting()) && !fb::CallGate::inside();
}

// A re-read ends nothing and moves nothing the user is at: only while browsing, with no store,
// batch, box or dialog under way.
bool LiveView::mayReread() const {
    const ds::ClientDataSet& suppliers = dm_.Fornecedor;
    return suppliers.active() && suppliers.state() == ds::DataSetState::Browse && !suppliers.hasPendingChanges() &&
           !dm_.rereadDeferred() && !QApplication::activeModalWidget() && connectionFree();
}

void LiveView::tick() {
    if (!connectionFree()) return;
    fb::Connection& connection = dm_.SQLConnection1;
    // A new attachment (the first, or one made after a loss) needs the wait queued on it; what
    // changed while there was none is read once.
    if (connection.connected() && !wait_.armed() && armedOn_ != connection.generation()) {
        armedOn_ = connection.generation();
        if (wait_.arm()) rereadOwed_ = true;
    }
    if (std::exchange(delivered_, false) && wait_.takeDelivery()) {
        rereadOwed_ = true;
        checkEdited_ = true;
    }
    if (checkEdited_) checkEdited();
    if (rereadOwed_ && mayReread()) {
        rereadOwed_ = false;
        try {
            dm_.Fornecedor.refreshFollowingRecord();
        } catch (const std::exception& error) {
            // As without the live view: the user's next store or re-read tells what is wrong.
            qCDebug(lcWindow) << "live view: the suppliers could not be read again:" << error.what();
        }
    }
}

void LiveView::stateChanged() {
    const ds::ClientDataSet& suppliers = dm_.Fornecedor;
    if (suppliers.active() && suppliers.state() == ds::DataSetState::Edit && !suppliers.isEmpty()) {
        editedAsRead_ = suppliers.currentRow();
    } else {
        editedAsRead_.reset();
        checkEdited_ = false;
        notice_->hide();
    }
}

void LiveView::checkEdited() {
    if (!editedAsRead_ || !connectionFree()) return;
    checkEdited_ = false;
    try {
        const std::string text = data::editedSupplierNotice(data::editedSupplierNow(dm_.SQLConnection1, *editedAsRead_));
        if (text.empty()) return;
        notice_->setText(text::fromCp1252(text));
        notice_->show();
        notice_->raise();
    } catch (const std::exception& error) {
        qCDebug(lcWindow) << "live view: the supplier being edited could not be read:" << error.what();
    }
}

}  // namespace quivanel::app
