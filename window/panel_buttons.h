#pragma once
// The buttons of the panels that open over the editing panel in the table panel's place (the
// duplicates and history panels): bold captions in the window's font, and the red "Voltar" that
// closes the panel, always at the panel's top right.
#include <QPushButton>
#include <QRect>

namespace quivanel::window {

// `caption` in Windows-1252.
QPushButton* panelButton(QWidget* parent, const char* name, const char* caption, QRect geometry, int height = 11);

// "Voltar", hiding `panel` when pressed.
QPushButton* backButton(QWidget* panel);

}  // namespace quivanel::window
