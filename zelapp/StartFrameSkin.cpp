/*
 * Reads the skin archive and composes the start skin on a worker, with m_lock and m_changed
 * ordering the steps: archive read, then Qt ready, then composing.
 */
#include "zelapp/StartFrameSkin.h"

namespace zel {

CStartFrameSkin::CStartFrameSkin(std::string programFolder, int width)
    : m_width(width), m_archive(std::move(programFolder)), m_result(m_skin.get_future()) {
    // Started last, once every member the worker uses is made.
    m_worker = std::thread([this] { Compose(); });
}

CStartFrameSkin::~CStartFrameSkin() {
    {
        std::lock_guard lock(m_lock);
        // Lets a worker still in WaitForQt give up, so join returns.
        m_ending = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

void CStartFrameSkin::QtReady() {
    {
        std::lock_guard lock(m_lock);
        m_qtReady = true;
    }
    m_changed.notify_all();
}

bool CStartFrameSkin::WaitForQt() {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_qtReady || m_ending; });
    return m_qtReady;
}

void CStartFrameSkin::Compose() {
    PackedDib body, header;
    if (m_archive.OpenSkinArchive()) {
        m_archive.ReadSkinDib(kFrameBodyEntry, body);
        m_archive.ReadSkinDib(kFrameHeaderEntry, header);
    }
    {
        std::lock_guard lock(m_lock);
        // Set even when the archive did not open, so HandOverArchive never waits forever.
        m_archiveRead = true;
    }
    m_changed.notify_all();
    // Painting before Qt's application object is made would race with its set-up.
    if (!WaitForQt()) {
        // Every path fulfils the promise, so a future taken earlier never waits without end.
        m_skin.set_value({});
        return;
    }
    m_skin.set_value(ComposeFrameSkin(m_width, body, header));
}

bool CStartFrameSkin::HandOverArchive(CSkinArchive& into) {
    {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this] { return m_archiveRead; });
    }
    return into.TakeOpenArchive(m_archive);
}

std::future<FrameSkin> CStartFrameSkin::Take(int width) {
    std::lock_guard lock(m_lock);
    if (width != m_width)
        return {};
    return std::move(m_result);
}

}  // namespace zel
