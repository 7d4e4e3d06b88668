/*
 * Puts each kind of program message behind one overridable interface, where confirm and question
 * hand back a bool and the rest return nothing.
 */
#pragma once
// The message forms as real modal boxes.
#include "platform/widgets/message_service.h"

namespace quivanel::widgets {

class QtMessageService : public MessageService {
public:
    void plain(const std::string& text) override;
    void warning(const std::string& title, const std::string& text) override;
    bool confirm(const std::string& text) override;
    bool question(const std::string& text) override;
    void errorReport(const std::exception& error) override;
};

}  // namespace quivanel::widgets
