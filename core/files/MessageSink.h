#pragma once
// Where routines that may run on a worker thread report a failure meant for the user. The
// routine never shows anything itself: the GUI's sink marshals the text to the UI thread,
// tests collect it.

#include <mutex>
#include <string>
#include <vector>

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    // Called from any thread.
    virtual void Report(const std::string& text) = 0;
};

// Keeps every reported text; safe to share between threads.
class CCollectingSink : public IMessageSink {
public:
    void Report(const std::string& text) override;
    std::vector<std::string> Messages() const;

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_messages;
};

// Drops every text: for callers that only want the return code.
class CSilentSink : public IMessageSink {
public:
    void Report(const std::string&) override {}
};

// Writes every text to the program's log: for work on many files (thumbnails) where one damaged
// file must not bring up a message each time it is looked at.
class CLogSink : public IMessageSink {
public:
    void Report(const std::string& text) override;
};
