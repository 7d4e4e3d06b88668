#pragma once
// A message service for tests: records every message instead of showing it, and answers the
// questions with a value the test sets.
#include "platform/widgets/message_service.h"

#include <functional>
#include <vector>

namespace quivanel::widgets {

enum class MessageKind { Plain, Warning, Confirm, Question, ErrorReport };

struct RecordedMessage {
    MessageKind kind;
    std::string caption;
    std::string text;     // for an error report, its sentence
    std::string details;  // error reports only
};

class RecordingMessageService : public MessageService {
public:
    void plain(const std::string& text) override;
    void warning(const std::string& title, const std::string& text) override;
    bool confirm(const std::string& text) override;
    bool question(const std::string& text) override;
    void errorReport(const std::exception& error) override;  // records only what would be shown

    std::vector<RecordedMessage> recorded;
    // Called with each message as it would appear, while its box would be open.
    std::function<void(const RecordedMessage&)> whenShown;
    bool confirmAnswer = true;
    bool questionAnswer = false;  // the default button, No

private:
    void record(RecordedMessage message);
};

}  // namespace quivanel::widgets
