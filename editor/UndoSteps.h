#pragma once
// The undo steps the document records before it changes a layer. The document calls these
// through one object, so the bounded undo stack plugs in without the document knowing it;
// the default records nothing.

class CQivImagerDoc;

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
    // Copies of the layers of `kinds` (working image and/or floating selection) as they are now.
    virtual void PushUndoStep(CQivImagerDoc& /*doc*/, int /*kinds*/) {}
    virtual void ClearUndoStack(CQivImagerDoc& /*doc*/) {}
};
