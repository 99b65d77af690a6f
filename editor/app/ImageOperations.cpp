#include "editor/app/ImageOperations.h"

#include "core/ui/InputHold.h"
#include "editor/app/ChildFrame.h"
#include "editor/app/EffectRunner.h"
#include "editor/app/QivImagerView.h"
#include "editor/document/QivImagerDoc.h"

namespace imager {

void RunImageOperation(int id, CChildFrame& child) {
    CQivImagerDoc& doc = child.Document();
    if (!doc.ImageOperationAllowed())
        return;
    CQivImagerView& view = child.View();
    int kind = 0;
    {
        // A click meanwhile would act on layers about to be replaced.
        CInputHold hold;
        WaitCursor wait(child);
        // The view takes the screen copies the worker made; the layers keep their size and
        // place, so the view keeps its scroll position.
        CEffectRunner runner(doc, {}, [&view](LayerChange change) {
            change.placed = false;
            view.LayersPlaced(std::move(change));
        });
        runner.Preview([id](CRaster& layer) { CQivImagerDoc::ApplyImageOperation(id, layer); });
        if (!runner.Commit())
            return;  // no memory for the copies: the layers are as they were
        kind = runner.TargetKind();
    }
    doc.ImageOperationDone(id, kind);
    view.viewport()->update();
}

}  // namespace imager
