/*
 * Gives other code access to the form's edits, remembered supplier, validation feedback and
 * waiting notice without touching its widgets directly. Each method works on form_, and the
 * references handed out are to the form's own objects, so they must not outlive it.
 */
#include "app/form_window_link.h"

#include "app/form_formulas.h"
#include "platform/widgets/db_edit.h"
#include "window/marked_edit.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace quivanel::app {

void FormWindowLink::focusEditFormula() { form_.EditFormula->setFocus(Qt::OtherFocusReason); }

bool FormWindowLink::searchButtonEnabled() const { return form_.BotPesquisa->isEnabled(); }

// The vector only borrows the edits; marks_ goes on owning them.
void FormWindowLink::VoltarCorDBEdit() {
    std::vector<window::MarkableEdit*> edits;
    for (auto& mark : form_.marks_) edits.push_back(mark.get());
    form_.Feedback.VoltarCorDBEdit(edits);
}

data::RememberedSupplier& FormWindowLink::remembered() { return form_.Remembered; }

window::ValidationFeedback& FormWindowLink::feedback() { return form_.Feedback; }

window::MarkableEdit& FormWindowLink::markable(Edit edit) {
    const widgets::DBEdit* marked = edit == Edit::EditFormula ? form_.EditFormula
                                    : edit == Edit::DBEdit1   ? form_.DBEdit1
                                    : edit == Edit::DBEdit12  ? form_.DBEdit12
                                                              : form_.DBEdit13;
    // The marks follow the edits' tab order.
    const std::vector<widgets::DBEdit*> edits = form_.dataAwareEdits();
    // The position in one list indexes the other: an edit found third gives 2, hence marks_[2].
    // Each edit named above must therefore be in dataAwareEdits(), since one not found would give
    // an index past its end.
    return *form_.marks_[static_cast<std::size_t>(std::find(edits.begin(), edits.end(), marked) - edits.begin())];
}

std::string FormWindowLink::cnpjEditText() { return form_.DBEdit12->enteredText(); }

void FormWindowLink::showNotice() {
    const int width = 385, height = 65;
    QLabel* notice = form_.PainelAguarde;
    // Centred anew at each showing from the panel's current size: a panel 785 wide puts the left
    // edge at 200.
    notice->setGeometry((form_.PainelDeFormulas->width() - width) / 2, (form_.PainelDeFormulas->height() - height) / 2,
                        width, height);
    notice->show();
    notice->raise();
    // Paint the notice now; the user's input waits until the names are carried over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FormWindowLink::hideNotice() { form_.PainelAguarde->hide(); }

}  // namespace quivanel::app
