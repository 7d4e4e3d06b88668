#pragma once
// An edit of the editing panel as the validation feedback marks it: its name, its place in the
// tab order, and its background colour as a suite colour number.
#include "window/rules/validation_feedback.h"

#include <QLineEdit>
#include <QPointer>

namespace quivanel::window {

// The colour of an edit nobody has painted: the system's window colour.
inline constexpr std::int32_t kWindowColor = static_cast<std::int32_t>(0xFF000005);

class MarkedEdit : public MarkableEdit {
public:
    MarkedEdit(QLineEdit* edit, int tabOrder) : edit_(edit), tabOrder_(tabOrder) {}
    std::string name() const override;
    int tabOrder() const override { return tabOrder_; }
    std::int32_t color() const override;
    void setColor(std::int32_t color) override;
    void setFocus() override;

private:
    QPointer<QLineEdit> edit_;
    int tabOrder_;
};

// The suite colour an edit is painted in (kWindowColor until painted).
std::int32_t editColor(const QLineEdit* edit);
void paintEdit(QLineEdit* edit, std::int32_t color);

}  // namespace quivanel::window
