#pragma once
// A handler for the events of one type that reach an object, without subclassing it: the form's
// OnKeyPress, OnExit and the like for controls made by hand.
#include <QEvent>
#include <QObject>

#include <utility>

namespace quivanel::app {

// Runs `handler(event)` for the events of `type` that reach `watched`; true swallows them.
template <typename F>
void onEvent(QObject* watched, QEvent::Type type, F handler) {
    struct Filter : QObject {
        Filter(QObject* parent, QEvent::Type t, F f) : QObject(parent), type(t), handler(std::move(f)) {}
        bool eventFilter(QObject*, QEvent* e) override { return e->type() == type && handler(e); }
        QEvent::Type type;
        F handler;
    };
    watched->installEventFilter(new Filter(watched, type, std::move(handler)));
}

}  // namespace quivanel::app
