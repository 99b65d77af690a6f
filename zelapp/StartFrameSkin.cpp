#include "zelapp/StartFrameSkin.h"

#include "core/formats/SkinArchive.h"

namespace zel {

CStartFrameSkin::CStartFrameSkin(std::string programFolder, int width)
    : m_width(width), m_result(m_skin.get_future()) {
    m_worker = std::thread([this, folder = std::move(programFolder)] { Compose(folder); });
}

CStartFrameSkin::~CStartFrameSkin() {
    {
        std::lock_guard lock(m_lock);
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

void CStartFrameSkin::Compose(const std::string& programFolder) {
    // An archive of its own: the program's is opened later, by the program's own set-up.
    CSkinArchive archive(programFolder);
    PackedDib body, header;
    if (archive.OpenSkinArchive()) {
        archive.ReadSkinDib(kFrameBodyEntry, body);
        archive.ReadSkinDib(kFrameHeaderEntry, header);
    }
    // Painting before Qt's application object is made would race with its set-up.
    if (!WaitForQt()) {
        m_skin.set_value({});
        return;
    }
    m_skin.set_value(ComposeFrameSkin(m_width, body, header));
}

std::future<FrameSkin> CStartFrameSkin::Take(int width) {
    std::lock_guard lock(m_lock);
    if (width != m_width || m_taken)
        return {};
    m_taken = true;
    return std::move(m_result);
}

}  // namespace zel
