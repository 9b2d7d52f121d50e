#include "close_sequence.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace veyra::shell {
namespace {

// A window whose page and timer the test drives by hand.
class FakeWindow : public CloseSteps {
  public:
    bool ask_page_to_save(std::function<void()> answered) override {
        ++asks;
        if (!page_is_own) return false;
        answers.push_back(std::move(answered));
        return true;
    }
    void start_timer(std::chrono::milliseconds delay, std::function<void()> fired) override {
        timer_delays.push_back(delay);
        timer = std::move(fired);
    }
    void cancel_timer() override { timer.reset(); }
    void close_window() override { ++closes; }

    void answer(std::size_t which = 0) { answers.at(which)(); }
    void fire_timer() {
        if (timer) (*timer)();
    }

    bool page_is_own = true;
    int asks = 0;
    int closes = 0;
    std::vector<std::function<void()>> answers;
    std::vector<std::chrono::milliseconds> timer_delays;
    std::optional<std::function<void()>> timer;
};

TEST(CloseSequence, WaitsForThePageAndClosesWhenItAnswers) {
    FakeWindow window;
    CloseSequence sequence(window);
    EXPECT_EQ(sequence.request_close(), CloseDecision::wait);
    EXPECT_EQ(window.asks, 1);
    EXPECT_EQ(window.timer_delays, std::vector{page_save_limit});
    EXPECT_EQ(window.closes, 0);

    window.answer();
    EXPECT_EQ(window.closes, 1);
    EXPECT_FALSE(window.timer) << "the limit is cancelled once the page has answered";
}

TEST(CloseSequence, ClosesAtTheLimitWhenThePageNeverAnswers) {
    FakeWindow window;
    CloseSequence sequence(window);
    ASSERT_EQ(sequence.request_close(), CloseDecision::wait);
    EXPECT_EQ(page_save_limit, std::chrono::seconds(2));
    window.fire_timer();
    EXPECT_EQ(window.closes, 1);

    // The page answering after all changes nothing.
    window.answer();
    EXPECT_EQ(window.closes, 1);
}

TEST(CloseSequence, SecondCloseWaitsForTheSameAnswerAndLimit) {
    FakeWindow window;
    CloseSequence sequence(window);
    ASSERT_EQ(sequence.request_close(), CloseDecision::wait);
    EXPECT_EQ(sequence.request_close(), CloseDecision::wait);
    EXPECT_EQ(window.asks, 1);
    EXPECT_EQ(window.timer_delays.size(), 1u) << "a second press must not move the limit on";

    window.fire_timer();
    EXPECT_EQ(window.closes, 1);
    // A close request once the window is going lets it go.
    EXPECT_EQ(sequence.request_close(), CloseDecision::close_now);
    EXPECT_EQ(window.asks, 1);
}

TEST(CloseSequence, ClosesAtOnceWhenThereIsNoOwnPageToAsk) {
    FakeWindow window;
    window.page_is_own = false;
    CloseSequence sequence(window);
    EXPECT_EQ(sequence.request_close(), CloseDecision::close_now);
    EXPECT_TRUE(window.timer_delays.empty());
    EXPECT_EQ(window.closes, 0) << "the toolkit closes the window itself on close_now";
}

TEST(CloseSequence, AnswerOrTimerAfterTheWindowIsGoneIsIgnored) {
    FakeWindow window;
    std::function<void()> late_timer;
    {
        CloseSequence sequence(window);
        ASSERT_EQ(sequence.request_close(), CloseDecision::wait);
        late_timer = *window.timer;
    }
    window.answer();
    late_timer();
    EXPECT_EQ(window.closes, 0);
}

}  // namespace
}  // namespace veyra::shell
