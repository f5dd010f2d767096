// View animations and layer transitions, timed by the foundation clock of
// the main run loop. A test that installs a VirtualClock steps them with
// RunLoop::main().runFor(t), or ends them all with Animator::shared().finishAll().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "foundation/run_loop.h"
#include "ui/types.h"

namespace ui {

class View;

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// Eased progress for linear progress t in [0, 1].
double applyCurve(AnimationCurve curve, double t);

struct AnimationOptions {
    double duration = 0.2;
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    // Start from what is on screen (always true here: a new animation of a
    // property replaces the running one from its current value).
    bool beginFromCurrentState = true;
};

enum class TransitionType { Fade, MoveIn, Push, Reveal, FlipFromLeft };
// The side the new content comes from (move-in, push) or the old leaves
// towards the opposite of (reveal).
enum class TransitionSubtype { None, FromRight, FromLeft, FromTop, FromBottom };

struct Transition {
    TransitionType type = TransitionType::Fade;
    TransitionSubtype subtype = TransitionSubtype::None;
    double duration = 0.3;
    AnimationCurve curve = AnimationCurve::Linear;
    std::function<void()> didStart;
    // finished is false when the transition was replaced or removed.
    std::function<void(bool finished)> didStop;
};

enum class AnimatedProperty { Center, BoundsOrigin, BoundsSize, Alpha, Transform, BackgroundColor };
using AnimatedValue = std::variant<Point, Size, double, AffineTransform, Color>;

// The engine behind View::animate and View::addTransition. One per program,
// driven by a repeating timer on RunLoop::main() while anything runs.
class Animator {
public:
    static Animator& shared();

    // Number of property animations and transitions running.
    size_t activeCount() const;
    bool isAnimating() const { return activeCount() > 0; }
    // Moves everything to its end now and runs the completions (finished = true).
    void finishAll();
    // Drops everything without calling anyone (a test or host shutting down).
    void cancelAll();
    // Applies the animations for the current clock time (the timer does this
    // at every frame; a host may call it right before drawing).
    void tick();
    // A custom animation: `step` gets eased progress 0..1 on every frame
    // (controls use it for knobs and thumbs). `completion` gets finished.
    void addCustom(View* view, double duration, AnimationCurve curve, std::function<void(double)> step,
                   std::function<void(bool finished)> completion = {});

    // ---- used by View ----
    struct Block;
    bool inBlock() const;
    void beginBlock(const AnimationOptions& options);
    Block* currentBlock();
    void commitBlock();
    bool animationsEnabled() const { return enabled_; }
    void setAnimationsEnabled(bool on) { enabled_ = on; }
    // Records an animation of a view property inside the current block.
    void addPropertyAnimation(View* view, AnimatedProperty property, const AnimatedValue& from,
                              const AnimatedValue& to);
    // Stops the animations of `view` (completions run with finished = false).
    void removeAnimations(View* view);
    // Stops the animation of one property (a value set without animation wins).
    void cancelProperty(View* view, AnimatedProperty property);
    void addTransition(View* view, const Transition& transition, const std::string& key);
    void removeTransition(View* view, const std::string& key, bool finished);

    Animator();
    ~Animator();

private:
    struct Group;
    struct PropertyAnimation;
    struct CustomAnimation;
    struct TransitionEntry;

    double now() const;
    void ensureTimer();
    void stopTimerIfIdle();
    void finishGroup(const std::shared_ptr<Group>& group);
    void releaseGroup(const std::shared_ptr<Group>& group, bool finished);

    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<PropertyAnimation> properties_;
    std::vector<CustomAnimation> customs_;
    std::vector<TransitionEntry> transitions_;
    foundation::TimerId timer_ = 0;
    bool enabled_ = true;
    bool ticking_ = false;
};

}  // namespace ui
