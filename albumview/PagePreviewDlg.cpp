#include "albumview/PagePreviewDlg.h"

#include "albumview/CoverTitle.h"
#include "albumview/PageGeometry.h"
#include "albumview/PageTurnRenderer.h"
#include "core/files/MessageSink.h"
#include "platform/CaseFold.h"
#include "platform/Messages.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <sys/stat.h>
#include <chrono>
#include <filesystem>
#include <future>
#include <utility>

namespace {

constexpr QRgb kFrameGrey = qRgb(102, 102, 102);
constexpr const char* kUserEditedCover = "User Edited Cover";

bool IsFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The user's cover file as a source: its path, size and change time; "" when it is no file.
std::string CoverFileSource(const std::string& path) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return "file:" + path + "|" + std::to_string(info.st_size) + "|" +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

// Runs `call` on the panel's thread later; dropped when the panel is gone by then.
template <typename Call>
void Queue(CPagePreviewDlg* panel, Call call) {
    QMetaObject::invokeMethod(panel, std::move(call), Qt::QueuedConnection);
}

}  // namespace

CPagePreviewDlg::CPagePreviewDlg(QWidget& ownerView, IPagePreviewHost& host)
    : QWidget(&ownerView), m_owner(ownerView), m_host(host) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

CPagePreviewDlg::~CPagePreviewDlg() {
    m_stopRequested.store(true);
    if (m_worker.joinable())
        m_worker.join();
}

void CPagePreviewDlg::StartLoadingCover() {
    // Every relayout asks again; a cover already decoded from the same source is kept, so a
    // start decodes it once instead of once per frame change.
    FinishCoverDecode();
    const std::string userFile = m_host.UserCoverPageFile();
    const std::string userSource = CoverFileSource(userFile);
    if (!userSource.empty() && userSource == m_coverSource)
        return;
    if (!userSource.empty()) {
        DecodeCoverLater(userSource, true, {},
                         [userFile](CJpegPixelBlock& cover, QSize box, IMessageSink& sink,
                                    const FoundTeller& found) {
                             // The file is there; if it is no picture, the theme takes its place.
                             found(true);
                             return cover.LoadForBox(userFile, static_cast<UINT>(box.width()),
                                                     static_cast<UINT>(box.height()), sink);
                         });
        return;
    }
    StartLoadingThemeCover();
}

void CPagePreviewDlg::StartLoadingThemeCover() {
    // A user-edited cover whose file is gone falls back to the default album cover.
    if (platform::EqualsNoCase(m_host.OrganizerCoverTheme(), kUserEditedCover))
        m_host.SetOrganizerCoverTheme(m_host.DefaultCoverTheme());
    const std::string theme = m_host.OrganizerCoverTheme();
    const std::string entry = "coverpg\\" + (theme.empty() ? "Snowy Day" : theme) + ".jpg";
    const std::string source = "skin:" + entry;
    if (source == m_coverSource)
        return;
    // Read and decoded on the worker, from the archive in memory: a start writes no copy of it
    // to disk. The words go on the picture as the panel draws it, at the screen's scale: written
    // on the stored page, they cost the window a decode and an encode more before its first
    // paint, and on the decoded page they are enlarged with it on a high-density screen.
    DecodeCoverLater(source, false, entry,
                     [&host = m_host, entry](CJpegPixelBlock& cover, QSize box, IMessageSink& sink,
                                             const FoundTeller& found) {
                         std::string bytes;
                         const bool read = host.ReadSkinEntry(entry, bytes);
                         found(read);
                         return read && cover.LoadBytesForBox(bytes, static_cast<UINT>(box.width()),
                                                              static_cast<UINT>(box.height()), sink);
                     });
}

void CPagePreviewDlg::DecodeCoverLater(const std::string& source, bool userFile, const std::string& wordsEntry,
                                       CoverDecoder decode) {
    const QSize box = CJpegPixelBlock::ScreenBox();
    m_coverDecode.source = source;
    m_coverDecode.userFile = userFile;
    m_coverDecode.wordsEntry = wordsEntry;
    std::promise<bool> found;
    m_coverDecode.found = found.get_future().share();
    m_coverDecode.result = std::async(
        std::launch::async, [decode = std::move(decode), box, found = std::move(found)]() mutable {
            bool told = false;
            const FoundTeller tell = [&](bool picture) {
                if (!std::exchange(told, true))
                    found.set_value(picture);
            };
            CSilentSink quiet;
            CJpegPixelBlock cover;
            decode(cover, box, quiet, tell);
            tell(!cover.IsNull());
            return cover;
        });
}

bool CPagePreviewDlg::HasCover() const {
    if (m_coverDecode.result.valid())
        return m_coverDecode.found.get();
    return !m_cover.IsNull();
}

void CPagePreviewDlg::FinishCoverDecode() {
    if (!m_coverDecode.result.valid())
        return;
    CJpegPixelBlock cover = m_coverDecode.result.get();
    if (cover.IsNull() && m_coverDecode.userFile) {
        // An unreadable user cover: the theme's cover in its place, decoded here and now.
        StartLoadingThemeCover();
        FinishCoverDecode();
        return;
    }
    m_coverSource = cover.IsNull() ? std::string() : m_coverDecode.source;
    m_coverWords = cover.IsNull() ? std::string() : m_coverDecode.wordsEntry;
    m_cover = std::move(cover);
}

void CPagePreviewDlg::LoadCover() {
    // A decode under way is taken by the first paint: the window is shown meanwhile.
    if (!m_coverDecode.result.valid())
        StartLoadingCover();
    // Over the owner's page area, a pixel wider at the left and taller at the top and bottom.
    const RECT page = ComputePageGeometry(m_owner.width(), m_owner.height()).page;
    setGeometry(QRect(page.left - 1, page.top - 1, page.Width() + 1, page.Height() + 2));
    show();
    raise();
}

QImage CPagePreviewDlg::RenderCover(QSize size, qreal scale) {
    FinishCoverDecode();
    QImage image(size * scale, QImage::Format_RGB32);
    image.fill(kFrameGrey);
    // The cover inside the one-pixel frame, in device pixels.
    const int frame = qRound(scale);
    const QSize inside = image.size() - 2 * QSize(frame, frame);
    if (!inside.isEmpty()) {
        QImage page(inside, QImage::Format_RGB32);
        QPainter onPage(&page);
        m_cover.Draw(onPage, RECT{0, 0, inside.width(), inside.height()}, true);
        onPage.end();
        if (!m_coverWords.empty())
            WriteCoverWords(m_coverWords, page);
        QPainter painter(&image);
        painter.drawImage(QPoint(frame, frame), page);
    }
    image.setDevicePixelRatio(scale);
    return image;
}

void CPagePreviewDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_bTurnStarted) {
        if (!m_frame.isNull())
            painter.drawImage(QPoint(0, 0), m_frame);
        return;
    }
    // The first paint waits for a cover still being decoded: the panel is never seen without it.
    FinishCoverDecode();
    if (m_cover.IsNull()) {
        OpenWithoutTurn();
        return;
    }
    painter.drawImage(QPoint(0, 0), RenderCover(size(), devicePixelRatioF()));
}

void CPagePreviewDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        StartTurn();
    QWidget::mouseReleaseEvent(event);
}

bool CPagePreviewDlg::event(QEvent* event) {
    if (event->type() == platform::CUserMessageEvent::EventType()) {
        auto* message = static_cast<platform::CUserMessageEvent*>(event);
        // Once opened the panel stays hidden: a later size change does not bring it back.
        if (message->Message() == UM_RELAYOUT && !m_bTurnStarted) {
            LoadCover();
            update();
        }
        message->SetResult(0);
        return true;
    }
    return QWidget::event(event);
}

void CPagePreviewDlg::StartTurn() {
    if (m_bTurnStarted)
        return;
    // A click may come before the first paint took the cover.
    FinishCoverDecode();
    if (m_cover.IsNull()) {
        OpenWithoutTurn();
        return;
    }
    m_bTurnStarted = true;
    const PageTurnFiles files = m_host.OrganizerTurnFiles();

    TurnJob job;
    job.sound = files.sound;
    job.page = RenderCover(size());
    // The panel's own area, grown by the swing above and below: what the turn draws over.
    job.params = ReadFlipParameters(files.flipIni, width(), kDefaultFrames);
    job.params.light = 0;        // the cover turns without a light band
    job.params.shadowWidth = 0;  // and without a shadow beside its edge
    const QRect panel = geometry();
    job.areas.animated = RECT{panel.left(), panel.top(), panel.left() + panel.width(),
                              panel.top() + panel.height()};
    job.areas.captured = RECT{job.areas.animated.left, job.areas.animated.top - job.params.swing,
                              job.areas.animated.right,
                              job.areas.animated.bottom + job.params.swing};
    // What lies under the cover: the owner as it draws itself, without the panel.
    hide();
    job.background = m_owner.grab().toImage().convertToFormat(QImage::Format_RGB32);
    show();

    m_turnRunning.store(true);
    m_worker = std::thread([this, job = std::move(job)]() mutable { RunTurn(std::move(job)); });
}

void CPagePreviewDlg::RunTurn(TurnJob job) {
    // A turn that cannot be drawn (no room, no memory for its frames) still opens the cover: the
    // organizer starts as after the last frame, else the user is left before a cover that
    // no longer answers a click.
    const auto endUndrawn = [this] { Queue(this, [this] { EndTurn(!m_stopRequested.load()); }); };
    if (job.page.isNull()) {
        endUndrawn();
        return;
    }
    CPageTurnRenderer renderer;
    const FlipParameters& p = job.params;
    const RECT& area = job.areas.captured;
    if (!renderer.Begin(job.background, area, &job.page, p.swing)) {
        endUndrawn();
        return;
    }
    renderer.shadow = p.shadow;
    renderer.shadowWidth = 0;
    renderer.shadowPower = p.shadowPower;
    const bool soundExists = IsFile(job.sound);

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < p.total; ++i) {
        if (m_stopRequested.load()) {
            renderer.FreeBuffers();
            Queue(this, [this] { EndTurn(false); });
            return;
        }
        if (SoundStartsBefore(i, p, soundExists))
            Queue(this, [this, sound = job.sound] { m_sound.Play(sound); });
        const int fold = p.folds[static_cast<size_t>(i)];
        if (const QImage* frame = renderer.DrawFrame(TurningPageRect(job.areas.animated, fold))) {
            // The panel narrows with the turning cover and uncovers the owner on its right.
            const QRect where(area.left, area.top, job.areas.animated.right - fold - area.left,
                              area.Height());
            Queue(this, [this, image = frame->copy(), where] { ShowFrame(image, where); });
        }
        const int wait = FrameWait(clock.nsecsElapsed(), p.sleep);
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        clock.restart();
    }
    renderer.FreeBuffers();
    Queue(this, [this] { EndTurn(true); });
}

void CPagePreviewDlg::ShowFrame(const QImage& frame, const QRect& where) {
    m_frame = frame;
    ++m_framesShown;
    setGeometry(where);
    update();
}

void CPagePreviewDlg::EndTurn(bool finished) {
    const QRect former = geometry();
    setGeometry(0, 0, 0, 0);
    m_owner.update(former);
    m_frame = QImage();
    if (finished)
        platform::SendUserMessage(&m_owner, UM_ORG_STARTUP);
    m_turnRunning.store(false);
    OnCancel();
}

void CPagePreviewDlg::OpenWithoutTurn() {
    m_bTurnStarted = true;
    // Queued: it may be found while the panel paints.
    Queue(this, [this] { EndTurn(true); });
}

void CPagePreviewDlg::OnCancel() {
    hide();
    // A decode still under way is dropped with the cover (its worker is waited for).
    m_coverDecode = CoverDecode();
    m_cover = CJpegPixelBlock();
    m_coverSource.clear();
    m_coverWords.clear();
}
