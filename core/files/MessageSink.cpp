/*
 * Collects reported texts under a lock, or hands each one to the log.
 */
#include "core/files/MessageSink.h"

#include "core/files/LogFile.h"

void CCollectingSink::Report(const std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_messages.push_back(text);
}

std::vector<std::string> CCollectingSink::Messages() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_messages;
}

void CLogSink::Report(const std::string& text) {
    // Passed through "%s", so a '%' in the reported text is never read as a format.
    AppendLogLine("%s", text.c_str());
}
