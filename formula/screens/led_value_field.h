// A parameter row's compact editor as the evaluation sees it: the text to
// calculate with, and the result written back with the caret at its start.
#pragma once

#include <memory>

#include "keyboard/editor/my_led_view_lite.h"
#include "library/formula_calculation.h"

class LedValueField : public FormulaValueField {
public:
    explicit LedValueField(MyLedViewLite& editor) : editor_(editor) {}

    std::string parsedText() const override;
    void clear() override { editor_.Clear(); }
    void showResult(const std::string& text) override;
    void setSelected(bool selected) override { editor_.setSelectedState(selected); }
    bool isSelected() const override { return editor_.getSelectedState(); }
    void setTouchesEnabled(bool enabled) override { editor_.setUserInteractionEnabled(enabled); }
    bool showsWhole() override;

private:
    MyLedViewLite& editor_;
};
