/*
 * Tests the user-message bridge. CRecorder answers each user message on its own thread.
 * SendUserMessage delivers at once on that thread and blocks a worker thread until the receiver's
 * thread has handled the message. PostUserMessage only queues, and a null receiver gives 0 or
 * false.
 */
#include "platform/Messages.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records each message with the thread it arrived on and answers wParam + 1.
class CRecorder : public QObject {
public:
    struct Seen {
        unsigned message;
        std::string text;
        bool onOwnThread;
    };
    std::vector<Seen> seen;

protected:
    // Other events pass to QObject::event. A user message is recorded with its LParam read as
    // text, null giving "", and answered with wParam + 1.
    bool event(QEvent* e) override {
        if (e->type() != platform::CUserMessageEvent::EventType())
            return QObject::event(e);
        auto* msg = static_cast<platform::CUserMessageEvent*>(e);
        const auto* text = reinterpret_cast<const char*>(msg->LParam());
        seen.push_back({msg->Message(), text ? text : "", QThread::currentThread() == thread()});
        msg->SetResult(LRESULT(msg->WParam() + 1));
        return true;
    }
};

}  // namespace

TEST(MessagesTest, SendIsDirectOnTheOwnThreadAndBlockingFromAWorker) {
    CRecorder receiver;
    // On the receiver's own thread the call handles the message at once, with no event loop: 4 + 1
    // gives 5, and one message is already seen.
    EXPECT_EQ(platform::SendUserMessage(&receiver, UM_PROGRESS_STEP, 4), 5);
    ASSERT_EQ(receiver.seen.size(), 1u);

    std::atomic<LRESULT> answer{0};
    std::thread worker([&] {
        // The text lives on the worker's stack: it must still be valid when it is read.
        const std::string text = "photo.jpg";
        answer = platform::SendUserMessage(&receiver, UM_PROGRESS_STEP, 9, LPARAM(text.c_str()));
    });
    while (answer == 0) QCoreApplication::processEvents();
    worker.join();
    EXPECT_EQ(answer, 10);
    ASSERT_EQ(receiver.seen.size(), 2u);
    EXPECT_EQ(receiver.seen[1].text, "photo.jpg");
    // The message sent from the worker was handled on the receiver's thread, not the worker's.
    EXPECT_TRUE(receiver.seen[1].onOwnThread);
    EXPECT_EQ(platform::SendUserMessage(nullptr, UM_PROGRESS_STEP), 0);
}

TEST(MessagesTest, PostIsQueued) {
    CRecorder receiver;
    EXPECT_TRUE(platform::PostUserMessage(&receiver, WM_COMMAND, IDCANCEL));
    // Nothing is delivered before the event loop runs.
    EXPECT_TRUE(receiver.seen.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(receiver.seen.size(), 1u);
    EXPECT_EQ(receiver.seen[0].message, WM_COMMAND);
    EXPECT_FALSE(platform::PostUserMessage(nullptr, WM_COMMAND));
}
