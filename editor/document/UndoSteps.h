#pragma once
// The undo steps the document records before it changes a layer. The document calls these
// through one object, so the undo stack plugs in without the document knowing it; this base
// records nothing and has nothing to undo. The document's own stack is CUndoStack.

#include <memory>

class CQivImagerDoc;
class CRaster;

// What an undo step holds a copy of.
enum UndoKind : int {
    UNDO_WORKING_IMAGE = 1,
    UNDO_FLOATING = 2,
    UNDO_PAGE_PHOTO = 4,
    UNDO_INNER_IMAGE = 8,
};

class IUndoSteps {
public:
    virtual ~IUndoSteps() = default;
    // Copies of the layers of `kinds` as they are now: working image and/or floating selection
    // (with the floating selection's place); kind page photo or inner image alone.
    virtual void PushUndoStep(CQivImagerDoc& /*doc*/, int /*kinds*/) {}
    // The caller's copy of the working image (kind 1) or of the floating selection (kind 2)
    // becomes the saved state; the step owns it.
    virtual void PushImageStep(CQivImagerDoc& /*doc*/, std::unique_ptr<CRaster> /*image*/,
                               int /*kind*/) {}
    // The caller's copy of a layer (null: there was no such layer) saved under `kinds`.
    virtual void PushLayerStep(CQivImagerDoc& /*doc*/, std::unique_ptr<CRaster> /*image*/,
                               int /*kinds*/) {}
    virtual void PushPhotoStep(CQivImagerDoc& /*doc*/, std::unique_ptr<CRaster> /*image*/) {}
    // A selection was lifted into a new floating selection: `before` is the working image as
    // it was (the caller's, the step owns it), and there was no floating selection.
    virtual void PushLiftStep(CQivImagerDoc& /*doc*/, std::unique_ptr<CRaster> /*before*/) {}
    // The floating selection was pasted into a new working image, made elsewhere, which the
    // document holds now: `before` is the working image and `floating` the floating selection
    // as they were (the caller's, the step owns them).
    virtual void PushMergeStep(CQivImagerDoc& /*doc*/, std::unique_ptr<CRaster> /*before*/,
                               std::unique_ptr<CRaster> /*floating*/) {}
    // A copy of the page photo as it is now (none when there is none).
    virtual void PushPhotoCopyStep(CQivImagerDoc& /*doc*/) {}
    // Swap the layers of the step below / at the index; false when there is none.
    virtual bool Undo(CQivImagerDoc& /*doc*/) { return false; }
    virtual bool Redo(CQivImagerDoc& /*doc*/) { return false; }
    // How many steps can be undone; whether a step waits to be redone.
    virtual int UndoCount() const { return 0; }
    virtual bool HasRedoStep() const { return false; }
    virtual void ClearUndoStack(CQivImagerDoc& /*doc*/) {}
    // The state the document is in now is the one on disk (opened or saved): Undo and Redo
    // that come back to it leave nothing to save.
    virtual void MarkSaved() {}
    // The step just stored changed nothing on disk (a piece lifted, not yet moved): the state
    // after it is as saved when the one before it was.
    virtual void StepKeptSaved() {}
    virtual bool AtSaved() const { return false; }
    // Whether a step was stored since the last ask: a change without one cannot be undone, so
    // no undo comes back to the saved state after it (ForgetSaved).
    virtual bool TakeStoredStep() { return false; }
    virtual void ForgetSaved() {}
};
