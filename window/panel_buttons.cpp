/*
 * Makes push buttons at fixed places inside a parent widget, which owns them, and connects the red
 * one so that a click hides the panel it sits in.
 */
#include "window/panel_buttons.h"

#include "platform/text/cp1252.h"
#include "platform/widgets/fonts.h"

#include <QColor>
#include <QPalette>

namespace quivanel::window {

QPushButton* panelButton(QWidget* parent, const char* name, const char* caption, QRect geometry, int height) {
    auto* b = new QPushButton(text::fromCp1252(caption), parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setFont(widgets::vclFont("MS Sans Serif", height, true));
    return b;
}

QPushButton* backButton(QWidget* panel) {
    QPushButton* back = panelButton(panel, "BotVoltar", "Voltar", {664, 8, 90, 26}, 13);
    // Starts from the button's own palette, so that only the colour of the caption changes.
    QPalette red = back->palette();
    red.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    back->setPalette(red);
    QObject::connect(back, &QPushButton::clicked, panel, &QWidget::hide);
    return back;
}

}  // namespace quivanel::window
