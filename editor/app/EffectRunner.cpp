#include "editor/app/EffectRunner.h"

#include <QEventLoop>
#include <algorithm>
#include <cmath>

#include "editor/app/DisplayCopy.h"
#include "editor/ops/EffectRandom.h"
#include "editor/ops/PixelLoops.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/image/Raster.h"
#include "editor/ops/Resample.h"
#include "editor/document/UndoSteps.h"

namespace {

QRectF RectOf(const RECT& r) {
    return QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

uint64_t SelectedPixelCount(const CRaster& layer) {
    uint64_t count = 0;
    for (const PixelSpan& span : SelectedSpans(layer)) count += uint64_t(span.right - span.left);
    return count;
}

// Pixels of a region: those of a floating selection lifted with it as its outline.
uint64_t RegionArea(const QRegion& region) {
    uint64_t count = 0;
    for (const QRect& r : region) count += uint64_t(r.width()) * uint64_t(r.height());
    return count;
}

constexpr RGBQUAD kLiftedPlace{BYTE(qBlue(kLiftedPlaceRgb)), BYTE(qGreen(kLiftedPlaceRgb)),
                               BYTE(qRed(kLiftedPlaceRgb)), 0};

// The result in screen pixels; with `shapeOnly` everything outside its own outline (the part a
// rotation uncovers) is see-through.
QImage PreviewPixels(const CRaster& result, bool shapeOnly) {
    QImage pixels = ScreenPixels(result);
    if (!shapeOnly || pixels.isNull())
        return pixels;
    const QRegion* outline = result.Selection() ? result.Selection() : result.Shape();
    if (!outline)
        return pixels;
    QImage cut(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    cut.fill(Qt::transparent);
    for (const PixelSpan& span : RegionSpans(outline, result.Width(), result.Height())) {
        const QRgb* from = reinterpret_cast<const QRgb*>(pixels.constScanLine(span.y));
        QRgb* to = reinterpret_cast<QRgb*>(cut.scanLine(span.y));
        std::copy(from + span.left, from + span.right, to + span.left);
    }
    return cut;
}

// Where rotating a placed photo leaves it: around the centre the Rotate command recorded, at
// the scale it recorded, over the bounding box of the photo's new outline.
void PlaceAroundRecordedCentre(CQivImagerDoc& doc, CRaster& photo) {
    const QRegion* shape = photo.Shape();
    if (!shape)
        return;
    const QRect box = shape->boundingRect();
    const int32_t halfW = int32_t(float(box.width()) * doc.m_rotateScaleX * 0.5f);
    const int32_t halfH = int32_t(float(box.height()) * doc.m_rotateScaleY * 0.5f);
    photo.SetPlacement(RECT{doc.m_rotateCentreX - halfW, doc.m_rotateCentreY - halfH,
                            doc.m_rotateCentreX + halfW, doc.m_rotateCentreY + halfH});
}

}  // namespace

CEffectRunner::CEffectRunner(CQivImagerDoc& doc, ShowPreview show, LayersChanged layersChanged)
    : m_doc(doc), m_show(std::move(show)), m_layersChanged(std::move(layersChanged)) {
    m_worker = std::thread([this] { WorkerLoop(); });
}

CEffectRunner::~CEffectRunner() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
        m_job.reset();
        if (m_running)
            m_running->SetCancel(true);
    }
    m_wake.notify_all();
    m_worker.join();
    // Screen copies finished after their message could still be delivered.
    CopiesReady();
    if (m_show)
        m_show(nullptr);
}

double CEffectRunner::PreviewScale(double width, double height) const {
    const double pixels = std::max(1.0, width * height);
    return std::min({1.0, double(m_doc.ZoomFactor), std::sqrt(double(kPreviewPixels) / pixels)});
}

bool CEffectRunner::ResolveTarget() {
    if (m_target || m_liftPending)
        return true;
    if (m_liftFailed)
        return false;
    const CRaster* picture = m_doc.m_workingImage.get();
    if (!m_doc.m_floating && picture && !picture->IsEmpty() && picture->Selection() &&
        !picture->Selection()->isEmpty()) {
        // The worker lifts the selection on copies with the first step; the document takes
        // them when that step comes back. Copying a photo-sized picture twice would stall the
        // window for a good part of a second.
        const QRect box = picture->Selection()->boundingRect();
        m_liftPending = true;
        m_kind = UNDO_FLOATING;
        m_scale = PreviewScale(box.width(), box.height());
        m_selectedPixels = RegionArea(*picture->Selection());
        return true;
    }
    int kind = 0;
    m_target = m_doc.TargetLayer(&kind);
    if (!m_target || m_target->IsEmpty()) {
        m_target = nullptr;
        return false;
    }
    m_kind = kind;
    if (kind == UNDO_FLOATING && m_doc.m_workingImage->Selection()) {
        const QRect box = m_doc.m_workingImage->Selection()->boundingRect();
        m_doc.SelectionRect = RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    }
    m_scale = PreviewScale(m_target->Width(), m_target->Height());
    m_selectedPixels = SelectedPixelCount(*m_target);
    return true;
}

void CEffectRunner::Preview(EffectOperation operation, EffectPlace place, int randomDraws) {
    if (!operation || !ResolveTarget())
        return;
    // Each step of a step-by-step run over the whole layer would have drawn its values from
    // where the step before it stopped.
    m_drawsBefore += m_lastDraws;
    m_lastDraws = m_selectedPixels * uint64_t(std::max(randomDraws, 0));
    m_operation = std::move(operation);
    m_place = place;
    Job job;
    job.step = ++m_step;
    job.operation = m_operation;
    job.shapeOnly = place != EffectPlace::kSame;
    job.layer = m_target;
    job.picture = m_doc.m_workingImage.get();
    job.scale = m_scale;
    job.zoom = m_doc.ZoomFactor;
    Submit(std::move(job));
}

void CEffectRunner::Revert() {
    m_operation = nullptr;
    m_shownPixels = QImage();
    ++m_step;  // a step still running is no longer wanted
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_job)
            --m_pendingSteps;
        m_job.reset();
        if (m_running)
            m_running->SetCancel(true);
    }
    if (m_show)
        m_show(nullptr);
}

void CEffectRunner::Submit(Job job) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_job)
            --m_pendingSteps;  // replaced before the worker took it
        m_job = std::make_unique<Job>(std::move(job));
        if (m_running)
            m_running->SetCancel(true);
        ++m_pendingSteps;
    }
    m_wake.notify_one();
}

// The lifted selection the job works on, lifted now when it is the first to need it. Only
// the worker's copies change; the document's picture is only read, and the GUI thread
// changes the document only when no step is being computed.
const CRaster* CEffectRunner::LiftedLayer(const Job& job, bool& madeNow) {
    madeNow = false;
    if (m_lift)
        return m_liftedFloating;
    if (!job.picture)
        return nullptr;
    m_lift = std::make_shared<Lift>();
    auto floating = std::make_unique<CRaster>();
    floating->CopySelectionFrom(*job.picture);
    auto picture = std::make_unique<CRaster>(*job.picture, true, true);
    picture->FillSelection(kLiftedPlace);
    if (floating->IsEmpty() || picture->IsEmpty())
        return nullptr;  // no memory: the step fails and nothing is lifted
    m_liftedFloating = floating.get();
    m_liftedPicture = picture.get();
    m_lift->floating = std::move(floating);
    m_lift->picture = std::move(picture);
    madeNow = true;
    return m_liftedFloating;
}

// The layer (or, with `selected`, the selected part of the picture) at the preview's size.
// Averaging whole cells reads each pixel once: for a photo that is a few hundredths of a
// second where a smooth filter took a tenth or more, and the screen sees no difference.
std::unique_ptr<CRaster> CEffectRunner::PreviewSource(const Job& job, const CRaster& layer,
                                                      bool selected) {
    const QRect box =
        selected ? layer.Selection()->boundingRect() : QRect(0, 0, layer.Width(), layer.Height());
    auto source = std::make_unique<CRaster>();
    if (job.scale < 1.0) {
        const int32_t w = std::max(1, int32_t(std::lround(box.width() * job.scale)));
        const int32_t h = std::max(1, int32_t(std::lround(box.height() * job.scale)));
        if (ReduceInto(layer, box, w, h, *source)) {
            if (selected)
                source->DeleteShape();  // a lifted selection has only its own outline
            return source;
        }
        if (selected)
            return nullptr;
        ResampleInto(layer, w, h, *source, ResampleFilter::kSmooth);
    } else {
        if (selected)
            return nullptr;
        source->CopyFrom(layer, true, true);
    }
    return source;
}

std::shared_ptr<CRaster> CEffectRunner::Compute(const Job& job, const CRaster& layer) {
    auto result = std::make_shared<CRaster>();
    if (job.whole) {
        result->CopyFrom(layer, true, true);
        SeedEffectRandom(job.randomState);
    } else {
        if (!m_previewSource)
            m_previewSource = PreviewSource(job, layer, false);
        result->CopyFrom(*m_previewSource, true, true);
    }
    result->SetCancel(false);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_running = result.get();
        if (m_stop || m_job)
            result->SetCancel(true);
    }
    if (!result->IsEmpty() && !result->IsCancelled())
        job.operation(*result);
    bool cancelled;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_running = nullptr;
        cancelled = result->IsCancelled();
    }
    if (cancelled || result->IsEmpty())
        return nullptr;
    result->SetCancel(false);
    return result;
}

void CEffectRunner::WorkerLoop() {
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_wake.wait(hold, [this] { return m_stop || m_job; });
            if (m_stop)
                return;
            job = std::move(m_job);
        }
        if (!job->layer && !m_lift) {
            RunLiftingStep(*job);
            continue;
        }
        auto outcome = std::make_shared<Outcome>();
        outcome->step = job->step;
        outcome->whole = job->whole;
        const CRaster* layer = job->layer ? job->layer : m_liftedFloating;
        if (layer)
            outcome->result = Compute(*job, *layer);
        Post(*job, outcome);
    }
}

// Finishes the outcome on the worker (the screen pixels of what it made) and hands it over.
void CEffectRunner::Post(const Job& job, const std::shared_ptr<Outcome>& outcome) {
    if (outcome->result) {
        if (job.whole)
            outcome->levels = CDisplayCopy::MakeLevels(*outcome->result, job.zoom);
        else
            outcome->pixels = PreviewPixels(*outcome->result, job.shapeOnly);
    }
    QMetaObject::invokeMethod(
        this, [this, outcome] { Finished(outcome); }, Qt::QueuedConnection);
}

// The first step on a selection that is not lifted yet. Its preview is made straight from the
// selected part of the picture and handed over first; lifting copies the whole photo twice, a
// good part of a second that the user would otherwise wait for the first preview. The lift
// follows in its own message, and the screen copies of the lifted layers after it.
void CEffectRunner::RunLiftingStep(const Job& job) {
    bool previewed = false;
    if (!job.whole && job.picture && job.picture->Selection()) {
        m_previewSource = PreviewSource(job, *job.picture, true);
        if (m_previewSource) {
            auto outcome = std::make_shared<Outcome>();
            outcome->step = job.step;
            outcome->liftFollows = true;
            outcome->result = Compute(job, *m_previewSource);
            Post(job, outcome);
            previewed = true;
        }
    }
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_stop)
            return;  // the dialog closed: nothing is lifted, the window need not wait for it
    }
    bool lifted = false;
    const CRaster* layer = LiftedLayer(job, lifted);
    auto outcome = std::make_shared<Outcome>();
    outcome->step = job.step;
    outcome->whole = job.whole;
    outcome->lift = m_lift;
    outcome->liftOnly = previewed;
    if (layer && !previewed)
        outcome->result = Compute(job, *layer);
    Post(job, outcome);
    if (!lifted)
        return;
    // Meanwhile the window shows the picture from its old screen copy (the floating selection
    // covers all that differs) and the floating selection by its preview.
    std::vector<ScreenCopy> copies;
    copies.push_back({m_liftedPicture, CDisplayCopy::MakeLevels(*m_liftedPicture, job.zoom)});
    copies.push_back({m_liftedFloating, CDisplayCopy::MakeLevels(*m_liftedFloating, job.zoom)});
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (ScreenCopy& copy : copies) m_readyCopies.push_back(std::move(copy));
    }
    QMetaObject::invokeMethod(
        this, [this] { CopiesReady(); }, Qt::QueuedConnection);
}

void CEffectRunner::Finished(const std::shared_ptr<Outcome>& outcome) {
    // A step that lifts the selection is done when the lift is placed.
    if (m_pendingSteps > 0 && !outcome->liftFollows)
        --m_pendingSteps;
    if (outcome->lift && m_liftPending)
        PlaceLift(*outcome->lift);
    emit StepFinished();
    if (outcome->liftOnly) {
        // The preview shown over the picture moves onto the floating layer that now holds it.
        if (m_target && m_operation && !m_shownPixels.isNull())
            ShowResult(m_shownSize, m_shownPixels);
        else if (!m_target && m_show)
            m_show(nullptr);
        return;
    }
    if (outcome->whole) {
        m_committed = outcome->result;
        m_committedLevels = std::move(outcome->levels);
        m_commitFailed = !outcome->result;
        return;
    }
    if (outcome->step != m_step || !outcome->result || !(m_target || m_liftPending)) {
        ++m_discarded;
        return;
    }
    ShowResult(QSize(outcome->result->Width(), outcome->result->Height()), outcome->pixels);
    emit PreviewShown(outcome->step);
}

void CEffectRunner::PlaceLift(Lift& lift) {
    m_liftPending = false;
    const CRaster* was = m_doc.m_workingImage.get();
    const CRaster* picture = lift.picture.get();
    // On failure the lifted copies stay with the runner: the worker may still be reading them.
    if (!picture || !m_doc.PlaceFloating(lift.picture, lift.floating)) {
        m_liftFailed = true;
        m_operation = nullptr;
        return;
    }
    m_target = m_doc.m_floating.get();
    const QRect box = m_doc.m_workingImage->Selection()->boundingRect();
    m_doc.SelectionRect = RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    if (m_layersChanged)
        m_layersChanged(LayerChange{was, picture, {}, true});
}

void CEffectRunner::CopiesReady() {
    std::vector<ScreenCopy> ready;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        ready.swap(m_readyCopies);
    }
    if (!ready.empty() && m_layersChanged)
        m_layersChanged(LayerChange{nullptr, nullptr, std::move(ready), false});
}

QRectF CEffectRunner::LayerPlace() const {
    const QRegion* selection = m_doc.m_workingImage ? m_doc.m_workingImage->Selection() : nullptr;
    if ((!m_target || m_kind == UNDO_FLOATING) && selection)
        return QRectF(selection->boundingRect());  // a selection, lifted or being lifted
    if (!m_target)
        return QRectF();
    if (m_kind == UNDO_PAGE_PHOTO || m_kind == UNDO_INNER_IMAGE)
        return RectOf(m_target->Placement());
    return QRectF(0, 0, m_target->Width(), m_target->Height());
}

void CEffectRunner::ShowResult(QSize size, const QImage& pixels) {
    m_shownSize = size;
    m_shownPixels = pixels;
    if (!m_show)
        return;
    EffectPreview preview;
    preview.layer = m_target;
    preview.lifting = !m_target;
    preview.moved = m_place != EffectPlace::kSame;
    preview.pixels = pixels;
    if (preview.moved || preview.lifting) {
        const QRectF was = LayerPlace();
        // The layer's own pixels against its place on the page (placed photos are stretched);
        // a selection being lifted is its own size.
        const double fx = m_target ? was.width() / m_target->Width() : 1.0;
        const double fy = m_target ? was.height() / m_target->Height() : 1.0;
        const double w = size.width() / m_scale * fx, h = size.height() / m_scale * fy;
        if (!preview.moved)
            preview.place = was;
        else if (m_kind == UNDO_WORKING_IMAGE)
            preview.place = QRectF(0, 0, w, h);
        else
            preview.place = QRectF(was.center().x() - w / 2, was.center().y() - h / 2, w, h);
    }
    m_show(&preview);
}

void CEffectRunner::WaitIdle() {
    while (m_pendingSteps > 0) {
        QEventLoop loop;
        connect(this, &CEffectRunner::StepFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

bool CEffectRunner::Commit() {
    if (!m_operation)
        return false;
    if (m_liftPending)
        WaitIdle();  // the selection is placed with the step that lifted it
    if (!m_operation || !m_target)
        return false;
    m_committed.reset();
    m_commitFailed = false;
    Job job;
    job.step = ++m_step;
    job.operation = m_operation;
    job.whole = true;
    job.layer = m_target;
    job.zoom = m_doc.ZoomFactor;
    job.randomState = AdvancedRandomState(1, m_drawsBefore);
    Submit(std::move(job));
    // The window keeps painting while the whole layer is computed.
    while (!m_committed && !m_commitFailed) {
        QEventLoop loop;
        connect(this, &CEffectRunner::StepFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (m_show)
        m_show(nullptr);
    m_shownPixels = QImage();
    if (!m_committed)
        return false;
    CRaster& layer = *m_target;
    const QSize before(layer.Width(), layer.Height());
    PushKeptStep(layer);
    // The result takes the layer's place: what belongs to the layer's place on the page stays.
    std::unique_ptr<CRaster> inner = layer.ReleaseInnerImage();
    const RECT placement = layer.Placement();
    const int32_t borderWidth = layer.BorderWidth();
    const COLORREF borderColor = layer.BorderColor();
    layer.TakeOver(*m_committed);
    layer.SetInnerImage(std::move(inner));
    layer.SetPlacement(placement);
    layer.SetBorder(borderWidth, borderColor);
    m_committed.reset();
    m_operation = nullptr;
    PlaceCommitted(m_place != EffectPlace::kSame || before != QSize(layer.Width(), layer.Height()));
    m_doc.SetModifiedFlag();
    m_doc.PageChanged = 1;
    if (m_layersChanged)
        m_layersChanged(LayerChange{nullptr, nullptr, {{&layer, std::move(m_committedLevels)}}, true});
    m_committedLevels.clear();
    return true;
}

// The undo step of OK. The layer's pixels are about to be replaced, so the step takes them
// over instead of copying them: a copy of a photo-sized layer would stall the window.
void CEffectRunner::PushKeptStep(CRaster& layer) {
    if (layer.InnerImage() || layer.IsEmpty()) {
        if (m_kind == UNDO_PAGE_PHOTO)
            m_doc.PushPhotoCopyStep();
        else
            m_doc.PushUndoStep(m_kind);
        return;
    }
    auto was = std::make_unique<CRaster>();
    was->TakeOver(layer);
    was->SetPlacement(layer.Placement());
    was->SetBorder(layer.BorderWidth(), layer.BorderColor());
    switch (m_kind) {
        case UNDO_PAGE_PHOTO: m_doc.PushPhotoStep(std::move(was)); break;
        case UNDO_WORKING_IMAGE: m_doc.PushImageStep(std::move(was), UNDO_WORKING_IMAGE); break;
        default: m_doc.PushLayerStep(std::move(was), m_kind); break;
    }
}

void CEffectRunner::PlaceCommitted(bool resized) {
    CRaster& layer = *m_target;
    switch (m_kind) {
        case UNDO_FLOATING:
            if (resized)
                m_doc.UpdateFloatingOutline();
            break;
        case UNDO_PAGE_PHOTO:
            if (resized)
                PlaceAroundRecordedCentre(m_doc, layer);
            m_doc.RebuildPhotoFrameRegion();
            break;
        case UNDO_INNER_IMAGE:
            if (resized)
                PlaceAroundRecordedCentre(m_doc, layer);
            break;
        default: break;
    }
}
