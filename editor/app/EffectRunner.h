#pragma once
// CEffectRunner: computes what an open effect dialog asks for, off the window's thread.
//
// The dialog stays on the GUI thread. One worker of the runner computes each step on a private
// copy: a preview on a copy of the changed layer scaled to about the size it shows at, the kept
// result on a copy of the whole layer. The finished picture comes back to the GUI thread, which
// alone shows it and alone changes the document. A newer step cancels the one still running;
// the runner's end cancels and joins its worker. So no document layer is ever written, freed or
// replaced while the window paints it, and no widget is touched by the worker.
//
// The layer the effect changes is chosen at the first step: a selection is lifted into the
// floating selection then (with its undo step). The worker makes that step's preview from the
// selected part of the picture, then the lifted layers as copies, and the GUI thread shows the
// preview over the picture at once and puts the copies in the document when they come. The
// worker also makes the screen copies of every layer it hands over, so the window never
// converts a whole photo on its own thread. Keeping the effect pushes one undo step that
// restores the layer as it was before the dialog.

#include <QImage>
#include <QObject>
#include <QRectF>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "editor/app/EffectPreview.h"

class CQivImagerDoc;
class CRaster;

// An effect's operation on the picture it is given (changed in place, or replaced).
using EffectOperation = std::function<void(CRaster&)>;

// How the result sits on the document when it changes the layer's size.
enum class EffectPlace {
    kSame,     // same size and place as the layer
    kCentred,  // around the layer's centre (rotation, resizing a selection)
};

class CEffectRunner : public QObject {
    Q_OBJECT
public:
    // `show` puts a preview on the screen, or takes it away (null); `layersChanged` tells the
    // view what the runner changed of the document's layers (lifting a selection, OK) and
    // hands it the screen copies made for them.
    using ShowPreview = std::function<void(const EffectPreview*)>;
    using LayersChanged = std::function<void(LayerChange)>;
    CEffectRunner(CQivImagerDoc& doc, ShowPreview show, LayersChanged layersChanged = {});
    ~CEffectRunner() override;
    CEffectRunner(const CEffectRunner&) = delete;
    CEffectRunner& operator=(const CEffectRunner&) = delete;

    // A preview of `operation`; any step still being computed is cancelled. `randomDraws` is
    // how many random values the operation takes per selected pixel of the layer, so that the
    // kept result replays the sequence a step-by-step run over the whole layer would have used.
    void Preview(EffectOperation operation, EffectPlace place = EffectPlace::kSame,
                 int randomDraws = 0);
    // The preview goes (Reset, Cancel); the document is unchanged.
    void Revert();
    // Computes the last previewed step on the whole layer (the window keeps painting) and puts
    // the result in the layer's place with one undo step. False, and nothing pushed, when there
    // was no preview or the computation failed.
    bool Commit();

    bool HasPreview() const { return m_operation != nullptr; }
    // The layer the steps change; null before the first step has come back.
    CRaster* Target() const { return m_target; }
    int TargetKind() const { return m_kind; }
    // Waits (handling events) until no step is being computed; for tests and benchmarks.
    void WaitIdle();
    // Steps finished but superseded by a newer step; for tests.
    int DiscardedResults() const { return m_discarded; }

    // Size limit of the preview copy, in pixels.
    static constexpr int64_t kPreviewPixels = int64_t{1} << 20;

signals:
    // A preview is on the screen (its step number counts from 1).
    void PreviewShown(uint64_t step);
    // A step came back from the worker, shown or not.
    void StepFinished();

private:
    // A selection lifted by the worker: the working image with the selection's place white,
    // and the selected pixels. The GUI thread moves both into the document.
    struct Lift {
        std::unique_ptr<CRaster> picture;
        std::unique_ptr<CRaster> floating;
    };
    struct Job {
        uint64_t step = 0;
        EffectOperation operation;
        bool whole = false;
        bool shapeOnly = false;  // the preview shows only its own outline
        uint32_t randomState = 1;
        const CRaster* layer = nullptr;    // null: the selection of `picture`, lifted first
        const CRaster* picture = nullptr;
        double scale = 1.0;  // of the preview copy
        double zoom = 1.0;   // the document's, for the screen copies
    };
    // What the worker hands back for a step.
    struct Outcome {
        uint64_t step = 0;
        bool whole = false;
        std::shared_ptr<CRaster> result;  // null when cancelled or failed
        QImage pixels;                    // a preview's, as the screen shows them
        std::vector<QImage> levels;       // the kept result's screen copy
        std::shared_ptr<Lift> lift;       // the lifted selection, while not yet placed
        bool liftFollows = false;         // a preview made before the lift, which comes on its own
        bool liftOnly = false;            // the lift after its step's preview
    };
    bool ResolveTarget();
    double PreviewScale(double width, double height) const;
    void WorkerLoop();
    const CRaster* LiftedLayer(const Job& job, bool& madeNow);
    std::unique_ptr<CRaster> PreviewSource(const Job& job, const CRaster& layer, bool selected);
    std::shared_ptr<CRaster> Compute(const Job& job, const CRaster& layer);
    void RunLiftingStep(const Job& job);
    void Post(const Job& job, const std::shared_ptr<Outcome>& outcome);
    void Submit(Job job);
    void Finished(const std::shared_ptr<Outcome>& outcome);
    void PlaceLift(Lift& lift);
    void CopiesReady();
    void ShowResult(QSize size, const QImage& pixels);
    QRectF LayerPlace() const;
    void PlaceCommitted(bool resized);
    void PushKeptStep(CRaster& layer);

    CQivImagerDoc& m_doc;
    ShowPreview m_show;
    LayersChanged m_layersChanged;
    CRaster* m_target = nullptr;
    int m_kind = 0;
    bool m_liftPending = false;  // the first step lifts the selection and has not come back
    bool m_liftFailed = false;
    double m_scale = 1.0;            // of the preview copy against the layer
    uint64_t m_selectedPixels = 0;   // of the layer, for the random sequence
    uint64_t m_drawsBefore = 0;      // random values the steps before the last one took
    uint64_t m_lastDraws = 0;
    EffectOperation m_operation;     // of the last step
    EffectPlace m_place = EffectPlace::kSame;
    uint64_t m_step = 0;             // newest step asked for
    uint64_t m_pendingSteps = 0;     // steps handed over and not yet come back
    int m_discarded = 0;
    std::shared_ptr<CRaster> m_committed;
    std::vector<QImage> m_committedLevels;
    QImage m_shownPixels;  // the preview on the screen, and the size of the result it shows
    QSize m_shownSize;
    bool m_commitFailed = false;

    // Shared with the worker under m_lock.
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::unique_ptr<Job> m_job;
    CRaster* m_running = nullptr;  // the worker's copy being computed, to cancel it
    bool m_stop = false;
    std::vector<ScreenCopy> m_readyCopies;  // screen copies of lifted layers, not yet handed on
    // The worker's own: the layer scaled to the preview size, made at its first preview, and
    // the selection it lifted (the layers stay where the lift put them while the runner lives).
    std::unique_ptr<CRaster> m_previewSource;
    std::shared_ptr<Lift> m_lift;
    const CRaster* m_liftedPicture = nullptr;
    const CRaster* m_liftedFloating = nullptr;
    std::thread m_worker;
};
