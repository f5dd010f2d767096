// Recognises a quick sideways swipe across a table row, which offers that
// row's Delete button.
#pragma once

#include "ui/gesture_recognizer.h"

namespace ui {

class TableView;

class SwipeToDeleteRecognizer : public GestureRecognizer {
public:
    explicit SwipeToDeleteRecognizer(TableView& table) : table_(table) {}

protected:
    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void touchesCancelled(const TouchList& touches, const Event& event) override;

private:
    TableView* table() const;
    TableView& table_;
    Point start_;  // window points
};

}  // namespace ui
