/*
 * Keeps the messages in recorded in the order of the calls and answers confirm() and question()
 * from the two preset fields, so code that talks to the user runs through without a dialog.
 */
#include "tests/support/recording_message_service.h"

#include "platform/widgets/error_description.h"

namespace quivanel::widgets {

void RecordingMessageService::record(RecordedMessage message) {
    recorded.push_back(std::move(message));
    // Runs after the append, so the callback already finds the message in recorded. Its argument
    // refers into the vector and must not be kept past the next message.
    if (whenShown) whenShown(recorded.back());
}

void RecordingMessageService::plain(const std::string& text) { record({MessageKind::Plain, applicationTitle(), text, {}}); }

void RecordingMessageService::warning(const std::string& title, const std::string& text) {
    record({MessageKind::Warning, warningCaption(title), text, {}});
}

bool RecordingMessageService::confirm(const std::string& text) {
    record({MessageKind::Confirm, applicationTitle(), text, {}});
    return confirmAnswer;
}

bool RecordingMessageService::question(const std::string& text) {
    recorded.push_back({MessageKind::Question, applicationTitle(), text, {}});
    return questionAnswer;
}

void RecordingMessageService::errorReport(const std::exception& error) {
    // An error that describeError() gives no description for leaves no entry.
    if (auto description = describeError(error))
        record({MessageKind::ErrorReport, applicationTitle(), description->sentence, description->details});
}

}  // namespace quivanel::widgets
