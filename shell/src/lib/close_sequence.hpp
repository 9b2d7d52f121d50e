// Closing the window: the page writes what it still holds before the window goes. The web view
// runs no exit handler of the page when it is destroyed, so the close waits for the page's answer,
// but never longer than `page_save_limit`, so a crashed or stuck page cannot hold the window open.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

namespace veyra::shell {

inline constexpr std::chrono::milliseconds page_save_limit{2000};

// The body of the async function the shell runs in the page when its window is asked to close:
// it settles once the page's close step has finished its writes. A page without one has nothing to
// wait for.
inline constexpr std::string_view page_save_call =
    "const host = window.__VEYRA_HOST__;\n"
    "return host && typeof host.runCloseStep === 'function' ? await host.runCloseStep() : null;";

// What closing needs from the window; the platform layer gives the toolkit's timer and view.
class CloseSteps {
  public:
    virtual ~CloseSteps() = default;
    // Asks the page to save; `answered` runs at most once, when the page has settled its step.
    // False when there is no page of the app's own to ask.
    virtual bool ask_page_to_save(std::function<void()> answered) = 0;
    virtual void start_timer(std::chrono::milliseconds delay, std::function<void()> fired) = 0;
    virtual void cancel_timer() = 0;
    virtual void close_window() = 0;
};

enum class CloseDecision { close_now, wait };

// One window's close: the first request asks the page and starts the limit; the window closes on
// whichever comes first. Answers and timers that come late are ignored, also after the sequence
// itself is gone.
class CloseSequence {
  public:
    explicit CloseSequence(CloseSteps& steps);
    CloseSequence(const CloseSequence&) = delete;
    CloseSequence& operator=(const CloseSequence&) = delete;

    // The window's close request (the close box, or a driver's close). `wait` keeps the window
    // open until the page answered or the limit passed.
    CloseDecision request_close();

  private:
    enum class Phase { open, waiting, closed };
    struct State {
        CloseSteps& steps;
        Phase phase = Phase::open;
    };
    static void finish(const std::weak_ptr<State>& weak);
    std::shared_ptr<State> state_;
};

}  // namespace veyra::shell
