// Waiting for a posted event on an embedded database: the answer to a new wait, an event another
// attachment commits, one it rolls back, and a wait made again on a new attachment.
#include "platform/firebird/connection.h"
#include "platform/firebird/events.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace quivanel::fb {
namespace {

constexpr const char* kPost = "execute block as begin post_event 'QUIVANEL_TESTE'; end";

struct EventsTest : ::testing::Test {
    fixtures::TestDatabase db;
    Connection listening{db.embeddedSettings()};
    Connection posting{db.embeddedSettings()};
    std::atomic<int> deliveries{0};
    EventWait wait{listening, "QUIVANEL_TESTE", [this] { ++deliveries; }};

    // Whether the deliveries reach `count` within a few seconds.
    bool delivered(int count) {
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5); deliveries < count;) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

TEST_F(EventsTest, ACommittedPostIsDeliveredAndARolledBackOneIsNot) {
    EXPECT_FALSE(wait.arm());  // not attached
    listening.open();
    ASSERT_TRUE(wait.arm());
    ASSERT_TRUE(delivered(1));
    EXPECT_FALSE(wait.takeDelivery());  // the answer to the new wait: no event yet

    posting.executeDirect(kPost);
    ASSERT_TRUE(delivered(2));
    EXPECT_TRUE(wait.takeDelivery());

    {
        Transaction undone = posting.startTransaction();
        Statement(undone, kPost).execute();
        undone.rollback();
    }
    posting.executeDirect("select 1 from rdb$database");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(deliveries, 2);

    // Posted twice in one transaction: one delivery that says so.
    posting.executeDirect("execute block as begin post_event 'QUIVANEL_TESTE'; post_event 'QUIVANEL_TESTE'; end");
    ASSERT_TRUE(delivered(3));
    EXPECT_TRUE(wait.takeDelivery());
}

TEST_F(EventsTest, ANewAttachmentNeedsTheWaitAgain) {
    listening.open();
    ASSERT_TRUE(wait.arm());
    ASSERT_TRUE(delivered(1));
    wait.takeDelivery();
    listening.close();
    EXPECT_FALSE(wait.armed());
    listening.open();
    EXPECT_FALSE(wait.armed());
    ASSERT_TRUE(wait.arm());
    ASSERT_TRUE(delivered(2));
    EXPECT_FALSE(wait.takeDelivery());
    posting.executeDirect(kPost);
    ASSERT_TRUE(delivered(3));
    EXPECT_TRUE(wait.takeDelivery());
}

}  // namespace
}  // namespace quivanel::fb
