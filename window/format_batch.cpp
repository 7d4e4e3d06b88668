#include "window/format_batch.h"

#include "platform/text/cp1252.h"

#include <QApplication>
#include <QLabel>

#include <chrono>
#include <string>

namespace quivanel::window {
namespace {

// Painting the progress costs a pass of the event loop: a few times a second is enough to watch.
constexpr std::chrono::milliseconds kProgressPaintInterval(100);

void show(QLabel& notice, std::size_t done, std::size_t total) {
    notice.setText(text::fromCp1252("Formatando nomes: " + std::to_string(done) + " de " + std::to_string(total)));
    if (notice.isVisible()) return;
    // Beside the trade name, over the empty right of the editing panel: the buttons, the
    // edits and the navigator stay in sight.
    notice.setGeometry(404, 155, 350, 32);
    notice.show();
    notice.raise();
}

}  // namespace

data::BatchProgress progressShownOn(QLabel& notice) {
    return [&notice, lastPaint = std::chrono::steady_clock::time_point{}](std::size_t done, std::size_t total) mutable {
        show(notice, done, total);
        const auto now = std::chrono::steady_clock::now();
        if (done != 0 && now - lastPaint < kProgressPaintInterval) return;
        lastPaint = now;
        // The edits following the current record are painted too; the user's input waits.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

}  // namespace quivanel::window
