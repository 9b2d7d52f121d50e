#include "close_sequence.hpp"

namespace veyra::shell {

CloseSequence::CloseSequence(CloseSteps& steps) : state_(std::make_shared<State>(State{steps})) {}

CloseDecision CloseSequence::request_close() {
    switch (state_->phase) {
        case Phase::waiting:
            // A second press of the close box waits for the same answer and the same limit.
            return CloseDecision::wait;
        case Phase::closed:
            return CloseDecision::close_now;
        case Phase::open:
            break;
    }
    std::weak_ptr<State> weak = state_;
    state_->phase = Phase::waiting;
    if (!state_->steps.ask_page_to_save([weak] { finish(weak); })) {
        state_->phase = Phase::closed;
        return CloseDecision::close_now;
    }
    // The page may have answered at once.
    if (state_->phase == Phase::closed) return CloseDecision::wait;
    state_->steps.start_timer(page_save_limit, [weak] { finish(weak); });
    return CloseDecision::wait;
}

void CloseSequence::finish(const std::weak_ptr<State>& weak) {
    auto state = weak.lock();
    if (!state || state->phase != Phase::waiting) return;
    state->phase = Phase::closed;
    state->steps.cancel_timer();
    state->steps.close_window();
}

}  // namespace veyra::shell
