#pragma once
// An edit as the validation feedback sees it, without widgets: it keeps its colour and writes its
// tab order into `focusLog` when it is given the focus.
#include "window/rules/validation_feedback.h"

#include <string>

namespace quivanel::fixtures {

struct RecordingEdit : window::MarkableEdit {
    RecordingEdit(std::string name, int tabOrder, std::int32_t color, int* focusLog)
        : name_(std::move(name)), tabOrder_(tabOrder), color_(color), focusLog_(focusLog) {}
    std::string name() const override { return name_; }
    int tabOrder() const override { return tabOrder_; }
    std::int32_t color() const override { return color_; }
    void setColor(std::int32_t color) override { color_ = color; }
    void setFocus() override { *focusLog_ = tabOrder_; }

    std::string name_;
    int tabOrder_;
    std::int32_t color_;
    int* focusLog_;
};

}  // namespace quivanel::fixtures
