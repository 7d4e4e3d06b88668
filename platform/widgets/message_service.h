#pragma once
// The three message forms of the program, behind one interface so that tests read the messages
// instead of waiting on modal boxes. All texts are Windows-1252.
#include <exception>
#include <string>

namespace quivanel::widgets {

class MessageService {
public:
    virtual ~MessageService() = default;

    // The plain message: the application's title as caption, one OK button, no icon.
    virtual void plain(const std::string& text) = 0;
    // The warning box: owned by no window, warning icon, one OK button, the title upper-cased.
    virtual void warning(const std::string& title, const std::string& text) = 0;
    // A question answered with OK (true) or Cancel (false).
    virtual bool confirm(const std::string& text) = 0;
    // A question answered with Yes (true) or No (false); No is the default and answers Esc.
    virtual bool question(const std::string& text) = 0;
    // The general error report for an error no handler caught; shows nothing for a silent refusal.
    virtual void errorReport(const std::exception& error) = 0;
};

// The application's title, the caption of every box but the warning box. Not Qt's display name,
// which the window system would add to every window's caption.
std::string applicationTitle();
// The warning box's caption: the title with a-z upper-cased, accented letters as they are.
std::string warningCaption(const std::string& title);

}  // namespace quivanel::widgets
